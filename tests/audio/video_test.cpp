// The video player on the headless platform: clips that the test makes in
// each codec a game of that era used, played on the virtual clock; the
// finish procedure, skips, the player's messages and bad files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "audio/video.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/start.h"
#include "platform/video.h"
#include "tests/audio/clip_fixtures.h"
#include "tests/support/support.h"
#include "tools/demo/video_writer.h"

namespace {

// These tests write small AVI clips into a temporary game directory, play them with PlayVideo on
// the headless platform and read the screen, the message log and two counters. The fixture starts
// platform, directory and sound in that order and undoes them in reverse. Frame moves the virtual
// clock on and hands the player's messages to VideoWindowProc, which is how a playing clip gets to
// its finish procedure. The procedures given to PlayVideo and StopVideo only count their calls in
// Finished and Skipped, so a test can tell which of them ran and how often.
int Finished = 0;
int Skipped = 0;
int Finish() {
    ++Finished;
    return 7;
}
// Returns a different number from Finish, so the value that StopVideo passes back shows whose
// procedure it called.
int Skip() {
    ++Skipped;
    return 9;
}

class Video : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        PlatformScriptAnswer(IDOK);
        ResetSound();
        ASSERT_EQ(InitSound(), 1);
        // The counters are globals and outlive a test, so they start again from zero here.
        Finished = Skipped = 0;
        // The log may already hold entries; Messages reports only those added after this mark.
        firstMessage = PlatformMessageLog().size();
    }
    void TearDown() override {
        // The clip is stopped while sound and platform still run, and the null procedure leaves
        // the counters alone.
        StopVideo(nullptr);
        ShutdownSound();
        PlatformStop();
    }
    std::string Host(const std::string& name) { return dir + "/" + name; }
    // Gives each new message as "text / caption". The text is turned from Big5 into UTF-8 so that
    // it compares equal to the literals in this file.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        const auto& log = PlatformMessageLog();
        for (size_t i = firstMessage; i < log.size(); ++i)
            out.push_back(Utf8FromBig5(log[i].text) + " / " + log[i].caption);
        return out;
    }
    // One frame of a screen that waits for the player's messages, as
    // VideoClickWait does: the frame's time passes, then one message is
    // taken and dispatched.
    void Frame() {
        PlatformFrameBoundary();
        while (PlatformPeekMessage())
            TakeMessage();
        // The loop above may have delivered the message that finishes the clip. The check keeps a
        // closed clip from being asked for one more.
        if (PlatformVideoOpen()) TakeMessage();
    }
    // Takes one message off the queue. Only the player's own kind goes on to VideoWindowProc;
    // another kind is dropped.
    void TakeMessage() {
        PlatformMessage m;
        if (PlatformGetMessage(&m) && m.message == VideoNotifyMessage)
            VideoWindowProc(m.message, m.wParam, m.lParam);
    }
    // Frames until the finish procedure ran (at most limit).
    int FramesToFinish(int limit = 400) {
        // Counting starts at 1, so the result is the number of frames played. Finished must be 0
        // beforehand, or the first frame already counts as the end. The -1 after the last frame
        // fails the callers' lower bounds.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (Finished) return i;
        }
        return -1;
    }
    // The last picture's pixel at (x, y) as RGB.
    std::vector<int> Pixel(int x, int y) {
        std::vector<uint8_t> rgba = PlatformLastPictureRgba();
        // Rows are 640 pixels of 4 bytes without padding: (320, 240) lies at (240 * 640 + 320) * 4
        // = 615680.
        size_t at = (static_cast<size_t>(y) * 640 + x) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }
    // Compares channel by channel, the tolerance included. Lossy codecs change the colours a
    // little, so clip pictures get 40, while black bars are compared with 0.
    static bool Near(const std::vector<int>& got, const uint8_t want[3], int tolerance) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > tolerance) return false;
        return true;
    }
    std::string dir;
    size_t firstMessage = 0;
};

// Names as PlatformHasVideoEncoder takes them; an empty audio name stands for a silent clip.
struct CodecCase {
    const char* video;
    const char* audio;
};

// The picture codecs of old AVI files with the sounds they came with.
const CodecCase Codecs[] = {
    {"mpeg4", "pcm_s16le"},  {"cinepak", "adpcm_ima_wav"}, {"msvideo1", "adpcm_ms"},
    {"mjpeg", "libmp3lame"}, {"rawvideo", "pcm_u8"},       {"mpeg4", ""},
};

TEST_F(Video, EveryCodecPlaysItsPicturesAndSoundAndFinishesOnce) {
    for (const CodecCase& c : Codecs) {
        SCOPED_TRACE(std::string(c.video) + "/" + c.audio);
        if (!HasVideoEncoder(c.video) || (*c.audio && !HasVideoEncoder(c.audio)))
            continue; // this FFmpeg cannot make such a clip
        Finished = 0;
        ASSERT_TRUE(WriteClip(Host("clip.avi"), c.video, c.audio, 8));
        ASSERT_EQ(PlayVideo("clip.avi", Finish, nullptr), 1);
        ASSERT_NE(PlayingVideoPath(), nullptr);
        EXPECT_STREQ(PlayingVideoPath(), "clip.avi");
        uint8_t first[3];
        ClipColour(0, first);
        EXPECT_TRUE(Near(Pixel(320, 240), first, 40)) << Pixel(320, 240)[0];
        // Picture 2 is due at 133 ms; frames last 15 ms.
        for (int i = 0; i < 10; ++i)
            Frame();
        uint8_t third[3];
        ClipColour(2, third);
        EXPECT_TRUE(Near(Pixel(320, 240), third, 40)) << Pixel(320, 240)[0];
        PlatformVideoCounters counters = PlatformVideoStats();
        EXPECT_EQ(counters.width, 64);
        if (*c.audio) {
            EXPECT_GT(counters.soundFrames, 0u);
        }
        int frames = FramesToFinish();
        // 8 pictures at 15 a second: 533 ms, about 36 frames in all.
        EXPECT_GT(frames, 15);
        EXPECT_LT(frames, 40);
        EXPECT_EQ(Finished, 1);
        EXPECT_EQ(PlayingVideoPath(), nullptr);
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_EQ(Finished, 1);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Video, ARepaintShowsTheClipsPictureAgain) {
    EXPECT_EQ(RepaintVideo(), 0) << "no clip";
    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "", 4));
    ASSERT_EQ(PlayVideo("clip.avi", Finish, nullptr), 1);
    // A black picture is presented over the clip's, so the colour found afterwards can only come
    // from RepaintVideo.
    PictureView black;
    std::vector<uint8_t> zeros(640 * 480 * 4, 0);
    black.pixels = zeros.data();
    black.pitch = 640 * 4;
    PlatformPresent(black);
    EXPECT_EQ(RepaintVideo(), 1);
    uint8_t first[3];
    ClipColour(0, first);
    EXPECT_TRUE(Near(Pixel(320, 240), first, 40));
}

TEST_F(Video, TheDecodersOfTheIndeoCodecsArePresent) {
    // No encoder exists for them; playing them rests on these decoders.
    EXPECT_TRUE(PlatformHasVideoDecoder("indeo3"));
    EXPECT_TRUE(PlatformHasVideoDecoder("indeo4"));
    EXPECT_TRUE(PlatformHasVideoDecoder("indeo5"));
    EXPECT_TRUE(PlatformHasVideoDecoder("mp3"));
}

TEST_F(Video, APictureOfAnotherShapeKeepsItAndTheRectIsHonoured) {
    ASSERT_TRUE(WriteClip(Host("wide.avi"), "mpeg4", "", 4, 64, 32));
    ASSERT_EQ(PlayVideo("wide.avi", Finish, nullptr), 1);
    uint8_t first[3];
    ClipColour(0, first);
    const uint8_t black[3] = {0, 0, 0};
    // 2:1 in 640 x 480: 640 x 320 in the middle, bars above and below.
    EXPECT_TRUE(Near(Pixel(320, 240), first, 40));
    // The picture takes rows 80 to 399, as (480 - 320) / 2 = 80. Rows 40 and 440 are the middles
    // of the two bars.
    EXPECT_TRUE(Near(Pixel(320, 40), black, 0));
    EXPECT_TRUE(Near(Pixel(320, 440), black, 0));
    StopVideo(nullptr);

    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "", 4));
    // The numbers are left, top, right and bottom, which puts the centre at (260, 220). Read as a
    // width and height, the last two would reach to (520, 440) and (500, 400) would not be black.
    VideoRect rect{100, 100, 420, 340};
    ASSERT_EQ(PlayVideo("clip.avi", Finish, &rect), 1);
    EXPECT_TRUE(Near(Pixel(260, 220), first, 40));
    EXPECT_TRUE(Near(Pixel(50, 50), black, 0));
    EXPECT_TRUE(Near(Pixel(500, 400), black, 0));
}

TEST_F(Video, SkippingRunsTheSkipsProcedureNotTheOneGivenToPlay) {
    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "pcm_s16le", 30));
    ASSERT_EQ(PlayVideo("clip.avi", Finish, nullptr), 1);
    // Five frames are 75 ms of a clip of two seconds, so it is still playing when it is stopped.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(StopVideo(Skip), 9);
    EXPECT_EQ(Skipped, 1);
    EXPECT_EQ(PlayingVideoPath(), nullptr);
    EXPECT_FALSE(PlatformVideoOpen());
    // Gives a message left over from the stopped clip time to turn up; it must run neither
    // procedure.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(Finished, 0);
    EXPECT_EQ(Skipped, 1);
}

TEST_F(Video, StopWithNothingPlayingOnlyCallsItsProcedure) {
    EXPECT_EQ(StopVideo(Skip), 9);
    EXPECT_EQ(Skipped, 1);
    EXPECT_EQ(StopVideo(nullptr), 0);
    EXPECT_TRUE(Messages().empty());
    // The player's message with no clip is not taken.
    EXPECT_EQ(VideoWindowProc(VideoNotifyMessage, 0, 0), 0);
}

TEST_F(Video, BadFilesGiveTheMessageAndTheCallerGoesOn) {
    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "pcm_s16le", 10));
    std::string whole = ReadTextFile(Host("clip.avi"));
    // 200 bytes end inside the AVI headers, before the first picture.
    WriteTextFile(Host("cut.avi"), whole.substr(0, 200));
    std::string noise(20000, '\0');
    // A fixed seed gives the same noise on every run. The product wraps at 32 bits, and bits 16 to
    // 23 are used because the lowest bits of such a generator repeat quickly.
    uint32_t state = 12345;
    for (char& ch : noise) {
        state = state * 214013 + 2531011;
        ch = static_cast<char>(state >> 16);
    }
    WriteTextFile(Host("noise.avi"), noise);
    WriteTextFile(Host("empty.avi"), "");
    const std::string open = "無法開啟 AVI 檔案 / DXAVI Error";
    for (const char* name : {"missing.avi", "cut.avi", "noise.avi", "empty.avi"}) {
        SCOPED_TRACE(name);
        // Moves the mark for each file, so that exactly one message is expected from each.
        firstMessage = PlatformMessageLog().size();
        EXPECT_EQ(PlayVideo(name, Finish, nullptr), 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{open});
        EXPECT_EQ(PlayingVideoPath(), nullptr);
        // What the failed start left is released by the next stop.
        EXPECT_EQ(StopVideo(nullptr), 0);
    }
    EXPECT_EQ(Finished, 0);
}

TEST_F(Video, AClipWhosePicturesDoNotDecodeDoesNotPlay) {
    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "", 3));
    std::string bytes = ReadTextFile(Host("clip.avi"));
    // Every picture's chunk ("00dc", its length, its data) filled with zeros.
    int chunks = 0;
    for (size_t at = bytes.find("00dc"); at != std::string::npos; at = bytes.find("00dc", at + 4)) {
        // The length is little-endian: bytes 2C 01 00 00 give 300. The casts to uint8_t matter
        // where char is signed, as a byte above 7F would otherwise set all higher bits.
        uint32_t length = uint8_t(bytes[at + 4]) | uint8_t(bytes[at + 5]) << 8 |
                          uint8_t(bytes[at + 6]) << 16 | uint32_t(uint8_t(bytes[at + 7])) << 24;
        // Keeps the fill inside the string when a match claims more bytes than are left.
        if (at + 8 + length > bytes.size()) continue;
        std::fill(bytes.begin() + long(at + 8), bytes.begin() + long(at + 8 + length), '\0');
        ++chunks;
    }
    // Without this, a search that found nothing would leave the clip intact and the checks below
    // would test the wrong thing.
    ASSERT_GE(chunks, 3);
    WriteTextFile(Host("zeros.avi"), bytes);
    EXPECT_EQ(PlayVideo("zeros.avi", Finish, nullptr), 0);
    // The headers are untouched, so the file opens and the message is the one for playing, not for
    // opening.
    EXPECT_EQ(Messages(), std::vector<std::string>{"無法撥放 AVI 檔案 / DXAVI Error"});
    EXPECT_EQ(PlayingVideoPath(), nullptr);
    EXPECT_EQ(Finished, 0);
}

TEST_F(Video, DataThatEndsInTheMiddleEndsTheClipAsIfItHadCompleted) {
    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "pcm_s16le", 40));
    std::string whole = ReadTextFile(Host("clip.avi"));
    WriteTextFile(Host("half.avi"), whole.substr(0, whole.size() / 2));
    ASSERT_EQ(PlayVideo("half.avi", Finish, nullptr), 1);
    int frames = FramesToFinish();
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 180); // 40 pictures would take 178 frames
    EXPECT_EQ(Finished, 1);
    // The headers survive the cut, so unlike cut.avi this file plays and its early end gives no
    // message.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Video, PicturesAreSkippedWhenFramesComeLate) {
    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "pcm_s16le", 30));
    ASSERT_EQ(PlayVideo("clip.avi", Finish, nullptr), 1);
    // Frames of 200 ms: three pictures fall in each, only the last is shown.
    PlatformSetFrameLength(200);
    for (int i = 0; i < 5; ++i)
        Frame();
    PlatformVideoCounters counters = PlatformVideoStats();
    // Five frames make one second, or 15 pictures. Skipped ones are decoded too, as later MPEG-4
    // pictures build on earlier ones. Shown are the first picture and about one for each frame.
    EXPECT_GE(counters.decoded, 15u);
    EXPECT_LE(counters.shown, 7u);
    FramesToFinish();
    // The fixture sets no frame length, so the usual 15 ms is put back here.
    PlatformSetFrameLength(15);
    EXPECT_EQ(Finished, 1);
}

// The sound header of a clip made with a 22,050 Hz tone, set to claim
// another rate (the stream header's byte rate along with it).
std::string WithSoundRate(std::string avi, uint32_t rate) {
    auto put = [&](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b)
            avi[at + b] = static_cast<char>(v >> (8 * b));
    };
    size_t auds = avi.find("auds"); // the sound's stream header data
    size_t strf = avi.find("strf", auds);
    if (auds == std::string::npos || strf == std::string::npos) return "";
    put(auds + 24, rate * 2);    // dwRate: bytes a second, dwScale being 2
    put(strf + 8 + 4, rate);     // nSamplesPerSec
    put(strf + 8 + 8, rate * 2); // nAvgBytesPerSec
    return avi;
}

// The pictures decide how long a clip lasts: a sound header that claims
// one sample a second leaves the sound out, and a sound that runs on long
// after the last picture is cut a few seconds after it.
TEST_F(Video, ASoundHeaderCannotKeepAClipRunning) {
    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "pcm_s16le", 30));
    std::string whole = ReadTextFile(Host("clip.avi"));
    std::string slow = WithSoundRate(whole, 1);
    ASSERT_FALSE(slow.empty());
    WriteTextFile(Host("slow.avi"), slow);
    ASSERT_EQ(PlayVideo("slow.avi", Finish, nullptr), 1);
    EXPECT_EQ(PlatformVideoStats().soundFrames, 0u);
    int frames = FramesToFinish();
    // 30 pictures at 15 a second: 2 s, 133 frames of 15 ms.
    EXPECT_GT(frames, 120);
    EXPECT_LT(frames, 150);

    // At 4,000 a second the 2 s of sound last 11 s; the clip ends 5 s after
    // its last picture.
    Finished = 0;
    WriteTextFile(Host("long.avi"), WithSoundRate(whole, 4000));
    ASSERT_EQ(PlayVideo("long.avi", Finish, nullptr), 1);
    Frame();
    EXPECT_GT(PlatformVideoStats().soundFrames, 0u);
    frames = 1 + FramesToFinish(1000);
    EXPECT_GT(frames, 420); // 7 s
    EXPECT_LT(frames, 500);
    EXPECT_EQ(Finished, 1);
    EXPECT_TRUE(Messages().empty());
}

// A clip is read as AVI only, through the game's own file handle: a
// playlist named like a clip plays nothing (its entries outside the game
// folder are never opened), nor does a FIFO, a link out or a refused name.
TEST_F(Video, OnlyAnAviInsideTheGameFolderPlays) {
    std::string outside = MakeTempDir();
    ASSERT_TRUE(WriteClip(outside + "/clip.avi", "mpeg4", "", 4));
    WriteTextFile(Host("open.avi"),
                  "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + outside +
                      "/clip.avi\n#EXT-X-ENDLIST\n");
    WriteTextFile(Host("list.avi"), "ffconcat version 1.0\nfile '" + outside + "/clip.avi'\n");
    ASSERT_EQ(symlink((outside + "/clip.avi").c_str(), Host("link.avi").c_str()), 0);
    ASSERT_EQ(mkfifo(Host("pipe.avi").c_str(), 0600), 0);
    const std::string open = "無法開啟 AVI 檔案 / DXAVI Error";
    for (const char* name : {"open.avi", "list.avi", "link.avi", "pipe.avi", "..\\clip.avi"}) {
        SCOPED_TRACE(name);
        firstMessage = PlatformMessageLog().size();
        EXPECT_EQ(PlayVideo(name, Finish, nullptr), 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{open});
        EXPECT_EQ(StopVideo(nullptr), 0);
    }
    // The same clip inside the folder plays.
    ASSERT_TRUE(WriteClip(Host("clip.avi"), "mpeg4", "", 4));
    EXPECT_EQ(PlayVideo("clip.avi", Finish, nullptr), 1);
}

TEST_F(Video, ASecondPlayReplacesTheFirstClip) {
    ASSERT_TRUE(WriteClip(Host("a.avi"), "mpeg4", "pcm_s16le", 30));
    ASSERT_TRUE(WriteClip(Host("b.avi"), "cinepak", "", 4));
    // The first clip gets Skip as its finish procedure, so that Skipped staying 0 proves a
    // replaced clip never runs its own.
    ASSERT_EQ(PlayVideo("a.avi", Skip, nullptr), 1);
    ASSERT_EQ(PlayVideo("b.avi", Finish, nullptr), 1);
    EXPECT_STREQ(PlayingVideoPath(), "b.avi");
    FramesToFinish();
    EXPECT_EQ(Finished, 1);
    EXPECT_EQ(Skipped, 0);
}

} // namespace
