// Whole story flows: an event started in this process runs on the story
// screen through the headless main loop, with scripted clicks and keys that
// follow its milestones (a story step, a page, a screen); the state, the
// state JSON and the presented picture are checked at them.
#include "tests/story/story_plan.h"

#include "input/dik.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "screens/screens.h"
#include "story/gallery_pictures.h"
#include "story/story_screen.h"

using namespace story_test;

namespace {

// The screen passed to StartEvent to follow the event. It does nothing, so a test can tell that
// the story was left by comparing CurrentScreenProc with it.
int Returned() {
    return 0;
}

// A pixel of the presented picture as 0xRRGGBB.
uint32_t PixelOf(const std::vector<uint8_t>& rgba, int x, int y) {
    // Rows are 640 pixels of four bytes, red first: (10, 10) starts at byte (10 * 640 + 10) * 4 =
    // 25640. Nothing checks the range, so x must stay below 640 and y below 480.
    const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
// Fetches the whole picture for one pixel. Code that reads many pixels of a frame should fetch it
// once and use PixelOf, as GreenPixelsTopLeft does.
uint32_t Pixel(int x, int y) {
    return PixelOf(PlatformLastPictureRgba(), x, y);
}
// Counts pure green pixels in the 200 by 160 corner where the stats appear. The match is exact, so
// a blended shade of green is not counted.
int GreenPixelsTopLeft() {
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    int green = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            green += PixelOf(rgba, x, y) == 0x00FF00u;
    return green;
}

// Starts the event with the commands and installs the entry screen, as the
// screens do.
void Start(const std::vector<Cmd>& commands, ScreenProc entry = EnterStory) {
    // The last argument is the flag that decides whether the menu button comes back after the game
    // menu; the menu button test passes both values. On failure the ASSERT leaves before the
    // screen is installed.
    ASSERT_TRUE(StartEvent(MakeEvent("flow", commands), nullptr, Returned, 1));
    SetScreen(entry);
}

// Until the event has ended and its return screen runs.
void AwaitTheEnd(int* at = nullptr) {
    AwaitThat([] { return CurrentScreenProc == Returned; }, "the event's return screen", at);
}

// The text from the current page to the end, with its "[BN]" marks, or an empty string while there
// is no page. The engine keeps Big5, so it is converted to compare with the literals here.
std::string Page() {
    return DialoguePage ? Utf8FromBig5(DialoguePage) : "";
}

std::string Name(ScreenProc proc) {
    const char* name = ProcName(proc);
    return name ? name : "?";
}

// Picture takes blue, green, red, while PixelOf gives 0xRRGGBB: the bg made with 0x0A, 0x1E, 0xC8
// therefore reads back as 0xC81E0A.
constexpr uint32_t BG = 0xC81E0A, FOX = 0x00C800;

} // namespace

// The commands up to the text's wait all take effect in the frame that
// shows its page.
TEST(StoryFlow, PictureMoneyFlagAndTextTakeEffectInOneFrame) {
    std::string dir = MakeGameFolder(
        {Picture("bg", 640, 480, 0x0A, 0x1E, 0xC8), Picture("fox", 50, 50, 0, 0xC8, 0)});
    int talk = -1, next = -1;
    AwaitStoryStep("DialogueStep", &talk);
    Then([] {
        EXPECT_EQ(GameState.Money, 550);
        EXPECT_EQ(StoryFlags[5], 7);
        EXPECT_EQ(StoryFlags[6], 0);
        EXPECT_EQ(Pixel(10, 10), BG);
        EXPECT_EQ(Pixel(320, 120), FOX);
        // The dialogue box is blended over the picture.
        EXPECT_NE(Pixel(170, 350), BG);
    });
    ClickAt(200, 400);
    AwaitNextPage(&next);
    Then([] {
        EXPECT_EQ(StoryFlags[6], 1);
        EXPECT_EQ(Utf8FromBig5(DialogueBuffer), "再見");
        // A picture the archive lacks empties its layer.
        EXPECT_EQ(Pixel(320, 120), BG);
    });
    RunPlan(dir, [] {
        Start({{CMD_SET_PICTURE1, Text("bg")},
               {0x01100002, Text("fox")},
               {CMD_ADD_MONEY, Int(50)},
               SetFlag(5, 7),
               ShowText("你好"),
               SetFlag(6, 1),
               {0x01100002, Text("nothere")},
               ShowText("再見")});
    });
    EXPECT_EQ(Key(talk, "dialogue"), "\"你好\"");
    EXPECT_EQ(Key(talk, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(Key(next, "dialogue"), "\"再見\"");
}

// Under the original's rule (turn-page-anywhere 0) only a click on the text
// turns a page; the port's default turns it on a click beside the regions
// too.
TEST(StoryFlow, PagesTurnByClicksOnTheTextOnlyUnderTheOriginalsRule) {
    for (bool anywhere : {false, true}) {
        SCOPED_TRACE(anywhere ? "anywhere" : "the text only");
        std::string dir = MakeGameFolder({});
        static bool wanted;
        wanted = anywhere;
        int first = -1, beside = -1, turned = -1;
        AwaitStoryStep("DialogueStep", &first);
        if (anywhere) {
            ClickAt(10, 10); // beside the regions: the page turns
            AwaitNextPage(&turned);
        } else {
            ClickAt(10, 10);   // outside both regions
            ClickAt(600, 100); // outside as well
            Mark(&beside);
            ClickAt(130, 390); // the text box: the page turns
            AwaitNextPage(&turned);
            ClickAt(130, 390); // and the text ends
            AwaitTheEnd();
        }
        RunPlan(dir, [] {
            DialogueTurnAnywhere = wanted; // after the settings are read
            Start({ShowText("第一頁[BN]第二頁"), SetFlag(7, 1)});
        });
        DialogueTurnAnywhere = true;
        EXPECT_EQ(Key(first, "dialogue_page"), "\"第一頁[BN]第二頁\"");
        EXPECT_EQ(Key(turned, "dialogue_page"), "\"第二頁\"");
        if (!anywhere) {
            for (int f = first; f <= beside; ++f)
                EXPECT_EQ(Key(f, "dialogue_page"), "\"第一頁[BN]第二頁\"") << f;
            EXPECT_EQ(Key(beside, "pages_shown"), Key(first, "pages_shown"));
            EXPECT_EQ(StoryFlags[7], 1);
        }
    }
}

// Held, Left Shift passes a page in each frame the dialogue waits: the
// rhythm of frames is the subject, counted from the first page.
TEST(StoryFlow, LeftShiftTurnsAPageEachFrame) {
    std::string dir = MakeGameFolder({});
    static std::vector<std::string> steps;
    steps.clear();
    int first = -1;
    plan::EachFrame = [] { steps.push_back(Name(StoryStepProc) + ":" + Page()); };
    AwaitStoryStep("DialogueStep", &first);
    HoldKey(DIK_LSHIFT);
    Frames(6);
    ReleaseKey(DIK_LSHIFT);
    RunPlan(dir, [] {
        std::strcpy(GameState.FoxName, B5u("小白").c_str());
        Start({ShowText("一AAAAAAAA[BN]二"), ShowText("三AAAAAAAA"), SetFlag(8, 1)});
    });
    ASSERT_GE(first, 0);
    ASSERT_GE(steps.size(), size_t(first) + 5);
    EXPECT_EQ(steps[first], "DialogueStep:一小白[BN]二");
    EXPECT_EQ(steps[first + 1], "DialogueStep:二");
    EXPECT_EQ(steps[first + 2], "EventRunner:二");
    EXPECT_EQ(steps[first + 3], "DialogueStep:三小白");
    EXPECT_EQ(steps[first + 4], "EventRunner:三小白");
    EXPECT_EQ(StoryFlags[8], 1);
}

TEST(StoryFlow, ChoiceRowsAreClickedIntoTheirBranch) {
    std::string dir = MakeGameFolder({});
    int choice = -1, after = -1;
    AwaitStoryStep("ChoiceStep", &choice);
    ClickAt(150, 425); // the third row: 河邊
    AwaitNextPage(&after);
    Then([] {
        EXPECT_EQ(StoryFlags[10], 0);
        EXPECT_EQ(StoryFlags[11], 1);
    });
    RunPlan(dir, [] {
        Start({{CMD_SELECT, Text("去哪裡？")},
               {CMD_OPTION, Text("山上")},
               SetFlag(10, 1),
               {CMD_END_OPTION, {}},
               {CMD_OPTION, Text("河邊")},
               SetFlag(11, 1),
               {CMD_END_OPTION, {}},
               {CMD_END_SELECT, {}},
               ShowText("到了")});
    });
    EXPECT_EQ(Key(choice, "choices"), "[\"去哪裡？\",\"山上\",\"河邊\"]");
    EXPECT_EQ(Key(after, "dialogue"), "\"到了\"");
    EXPECT_EQ(Key(after, "choices"), "[]");
}

// A picture 1200 rows high whose red value tells the row: red = row / 5.
ImageArchiveImage TallPicture(const std::string& name) {
    // The last row gives 1199 / 5 = 239, which still fits a byte, so the red value never wraps.
    // Five rows share a value, so a pixel tells the row to within five; the tests compare
    // Source.top for the exact one.
    ImageArchiveImage img = Picture(name, 640, 1200, 0, 0, 0);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 640; ++x)
            img.Pixels[(size_t(y) * 640 + x) * 4 + 2] = static_cast<uint8_t>(y / 5);
    return img;
}

// The scroll follows the clock: n frames after the state that first shows
// the picture's step, n x 15 ms of it have run.
TEST(StoryFlow, LargePictureScrollsByTimeAndEndsOnAClick) {
    std::string dir = MakeGameFolder({TallPicture("EC001")});
    // A picture already seen stays seen.
    int32_t seen[GALLERY_SLOTS] = {};
    seen[3] = 77;
    ASSERT_TRUE(SetGameDirectory(dir));
    ASSERT_TRUE(WriteSeenPictures(seen));
    int after = -1;
    AwaitStoryStep("LargePictureStep");
    Frames(100);
    Then([] {
        EXPECT_EQ(StoryStepProc, LargePictureStep);
        EXPECT_EQ(LargePicture.Source.top, 360); // 720 * 1500 / 3000
        EXPECT_EQ(Pixel(0, 0) >> 16, 360u / 5);
        EXPECT_EQ(Pixel(0, 479) >> 16, (360u + 479) / 5);
    });
    Frames(128);
    Then([] {
        EXPECT_EQ(LargePicture.Source.top, 720);
        EXPECT_EQ(Pixel(0, 0) >> 16, 720u / 5);
        EXPECT_EQ(StoryStepProc, LargePictureStep);
    });
    ClickAt(300, 300);
    AwaitNextPage(&after);
    RunPlan(dir, [] { Start({{CMD_SHOW_LARGE_PICTURE, Text("EC001,1,3000,")}, ShowText("完")}); });
    EXPECT_EQ(Key(after, "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(Key(after, "dialogue"), "\"完\"");
    ASSERT_TRUE(SetGameDirectory(dir));
    ASSERT_TRUE(ReadSeenPictures(seen));
    EXPECT_NE(seen[0], 0);
    EXPECT_EQ(seen[3], 77);
    EXPECT_EQ(seen[1], 0);
}

TEST(StoryFlow, AClickDuringTheScrollEndsItAtOnce) {
    std::string dir = MakeGameFolder({TallPicture("big")});
    AwaitStoryStep("LargePictureStep");
    Frames(9);
    Then([] {
        // Scrolling up from row 720, 135 ms on.
        EXPECT_EQ(LargePicture.Source.top, 720 - 720 * 135 / 3000);
    });
    ClickAt(5, 5);
    AwaitTheEnd();
    RunPlan(dir, [] { Start({{CMD_SHOW_LARGE_PICTURE, Text("big,2,3000,")}, SetFlag(9, 1)}); });
    EXPECT_EQ(StoryFlags[9], 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "/image.see")) << "not a gallery picture";
}

TEST(StoryFlow, LargePicturePayloadsWithoutAModeComma) {
    for (const char* payload : {"big,5", "big", "big,0,"}) {
        std::string dir = MakeGameFolder({TallPicture("big")});
        static std::string p;
        p = payload;
        // A few frames on, the picture still stands at its top.
        AwaitStoryStep("LargePictureStep");
        Frames(3);
        Then([] {
            EXPECT_EQ(LargePicture.EndRow, 0) << p;
            EXPECT_EQ(LargePicture.Source.top, 0) << p;
            EXPECT_EQ(LargePicture.Source.right, 640) << p;
            EXPECT_EQ(StoryStepProc, LargePictureStep) << p;
            EXPECT_EQ(Pixel(0, 479) >> 16, 479u / 5) << p;
        });
        RunPlan(dir, [] { Start({{CMD_SHOW_LARGE_PICTURE, Text(p)}, SetFlag(9, 1)}); });
        EXPECT_EQ(LargePicture.Duration, p == "big,0," ? 0u : 1u) << p;
    }
}

TEST(StoryFlow, AMissingLargePictureIsReportedAndTheEventGoesOn) {
    std::string dir = MakeGameFolder({});
    size_t before = PlatformMessageLog().size();
    AwaitTheEnd();
    RunPlan(dir, [] { Start({{CMD_SHOW_LARGE_PICTURE, Text("nope,1,100,")}, SetFlag(9, 1)}); });
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"沒有nope這張圖"});
    EXPECT_EQ(StoryFlags[9], 1);
}

TEST(StoryFlow, AVideoThatCannotPlayLetsTheEventGoOn) {
    std::string dir = MakeGameFolder({});
    int finished = -1, resumed = -1, story = -1, talk = -1;
    AwaitScreen("StoryVideoFinished", &finished);
    AwaitScreen("ResumeEventRunner", &resumed);
    AwaitScreen("StoryScreen", &story);
    Await("dialogue", "\"後\"", &talk);
    RunPlan(dir, [] { Start({{CMD_PLAY_STORY_VIDEO, Text("a.avi")}, ShowText("後")}); });
    EXPECT_LT(finished, resumed);
    EXPECT_LT(resumed, story);
    EXPECT_EQ(Key(talk, "screen"), "\"StoryScreen\"");
    for (int f = finished; f <= talk; ++f)
        EXPECT_EQ(Key(f, "video"), "null") << f;
}

TEST(StoryFlow, EndWithEndingVideoSkipsTheRestAndLeavesTheStory) {
    std::string dir = MakeGameFolder({});
    int story = -1, ending = -1;
    AwaitScreen("StoryScreen", &story);
    AwaitScreen("PlayEndingVideo", &ending);
    RunPlan(dir, [] { Start({SetFlag(10, 1), {CMD_END_WITH_ENDING_VIDEO, {}}, SetFlag(11, 1)}); });
    EXPECT_LT(story, ending);
    EXPECT_EQ(StoryFlags[10], 1);
    EXPECT_EQ(StoryFlags[11], 0);
}

TEST(StoryFlow, HoldingFShowsTheStats) {
    std::string dir = MakeGameFolder({});
    AwaitStoryStep("DialogueStep");
    Then([] { EXPECT_EQ(GreenPixelsTopLeft(), 0); });
    HoldKey(DIK_F);
    AwaitThat([] { return GreenPixelsTopLeft() > 50; }, "the stats drawn");
    ReleaseKey(DIK_F);
    RunPlan(dir, [] {
        GameState.Money = 1234;
        Start({ShowText("看")});
    });
}

TEST(StoryFlow, EnterStoryCleanWithNothingRunningLeavesTheStory) {
    std::string dir = MakeGameFolder({});
    int mapped = -1;
    AwaitScreen("ShowPlaceMap", &mapped);
    RunPlan(dir, [] { SetScreen(EnterStoryClean); });
    EXPECT_GE(mapped, 0) << "the map of the fox's place";
}

// The tab while the pointer is elsewhere: the picture with the hints off, a
// faint tab over it with them on. Back from the game menu it is there in an
// event started without it only while menu-tab-stays is on.
TEST(StoryFlow, MenuButtonShowsFaintOrOnlyWhileHoveredAndComesBackByTheRules) {
    struct Case {
        int flag;
        bool hints, stays;
    } cases[] = {{0, false, false}, {1, false, false}, {0, true, true}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "flag " << c.flag << ", hints " << c.hints << ", stays " << c.stays);
        // A folder of its own for each run: a run keeps its folder's
        // one-copy lock.
        std::string dir = MakeGameFolder({Picture("bg", 640, 480, 0x0A, 0x1E, 0xC8)});
        static Case now;
        now = c;
        static const int x = MENU_BUTTON_X + 5, y = MENU_BUTTON_Y + 5;
        static const uint32_t button = 0x090909;
        int back = -1;
        AwaitStoryStep("DialogueStep");
        Then([] {
            // The dialogue registers the button whatever the flag.
            EXPECT_NE(HotRegionTable[1].Image, nullptr);
            uint32_t away = Pixel(x, y);
            if (now.hints) {
                EXPECT_NE(away, BG);
                EXPECT_NE(away, button);
                EXPECT_LT(away >> 16, BG >> 16) << "the button's colour, faint";
            } else {
                EXPECT_EQ(away, BG);
            }
        });
        MoveTo(x, y);
        Await("hover", "1");
        Then([] {
            EXPECT_EQ(Pixel(x, y), button) << "the button's own colour";
            // As the game menu closes back into the dialogue.
            SetScreen(ReturnFromMenu);
        });
        // Back on the story screen, whose first frame hit-tests the regions.
        AwaitScreen("StoryScreen");
        Frames(1);
        Mark(&back);
        RunPlan(dir, [] {
            // (The game's start has read the settings.)
            NewPlayerHints = now.hints;
            MenuTabStays = now.stays;
            ASSERT_TRUE(
                StartEvent(MakeEvent("menu", {{CMD_SET_PICTURE1, Text("bg")}, ShowText("看")}),
                           nullptr, Returned, now.flag));
            SetScreen(EnterStory);
        });
        bool tab = c.flag == 1 || c.stays;
        EXPECT_EQ(Key(back, "screen"), "\"StoryScreen\"");
        EXPECT_EQ(Key(back, "story_step"), "\"DialogueStep\"");
        EXPECT_EQ(Key(back, "dialogue"), "\"看\"");
        EXPECT_EQ(Key(back, "regions").find("{\"index\":1,") != std::string::npos, tab);
        EXPECT_EQ(Key(back, "hover"), tab ? "1" : "-1");
    }
    NewPlayerHints = MenuTabStays = true;
}

namespace {

// A second of 8-bit mono silence at 8000 Hz.
void WriteWave(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // WAVE numbers are little-endian, so the low byte goes first. The braces make a string of
    // exactly these characters, zero bytes included, where a C string would stop at the first
    // zero.
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Unsigned 8-bit samples have their middle at 128, so that value, not 0, is silence.
    std::string data(8000, char(128));
    // In order: PCM, one channel, 8000 samples a second, 8000 bytes a second, one byte per sample
    // frame, 8 bits per sample. The byte rate is the product 8000 * 1 * 1 and must follow if
    // another value changes.
    std::string fmt = u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
    std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(8000) + data;
    // The RIFF size leaves out its own 8 bytes of header: 12 + 16 + 8 + 8000 = 8036 for a file of
    // 8044 bytes.
    WriteTextFile(path, "RIFF" + u32(static_cast<uint32_t>(body.size())) + body);
}

} // namespace

TEST(StoryFlow, StoryMusicAndSoundsComeFromStorywav) {
    std::string dir = MakeGameFolder({});
    WriteWave(dir + "/storywav/m.wav");
    WriteWave(dir + "/storywav/s.wav");
    int talk = -1;
    AwaitStoryStep("DialogueStep", &talk);
    RunPlan(dir, [] {
        Start({{CMD_PLAY_STORY_MUSIC, Text("m.wav")},
               {CMD_PLAY_STORY_SOUND, Text("s.wav")},
               ShowText("聽")});
    });
    EXPECT_EQ(Key(talk, "music"), "\"storywav\\\\m.wav\"");
    EXPECT_EQ(Key(talk, "music_playing"), "true");
    EXPECT_EQ(Key(talk, "sounds_playing"), "[\"storywav\\\\s.wav\"]");
}

TEST(StoryFlow, LayersAreDrawnInTheOrderOneThreeFourTwo) {
    // Three opaque squares at one place: 3 the largest, then 4, then 2.
    std::string dir = MakeGameFolder(
        {Picture("bg", 640, 480, 0x0A, 0x1E, 0xC8), Picture("big", 100, 100, 0, 0, 0xFF),
         Picture("mid", 60, 60, 0, 0xFF, 0), Picture("small", 30, 30, 0xFF, 0, 0)});
    static uint32_t inner, middle, outer, beside;
    AwaitStoryStep("DialogueStep");
    Then([] {
        std::vector<uint8_t> rgba = PlatformLastPictureRgba();
        inner = PixelOf(rgba, 210, 110);
        middle = PixelOf(rgba, 250, 150);
        outer = PixelOf(rgba, 290, 190);
        beside = PixelOf(rgba, 310, 110);
    });
    RunPlan(dir, [] {
        for (int32_t* pos :
             {GameSettings.Picture2Pos, GameSettings.Picture3Pos, GameSettings.Picture4Pos}) {
            pos[0] = 200;
            pos[1] = 100;
        }
        // Set in the order 2, 4, 3, 1: the drawing order is fixed.
        Start({{0x01100002, Text("small")},
               {0x01100004, Text("mid")},
               {0x01100003, Text("big")},
               {CMD_SET_PICTURE1, Text("bg")},
               ShowText("層")});
    });
    EXPECT_EQ(inner, 0x0000FFu);  // layer 2 in front
    EXPECT_EQ(middle, 0x00FF00u); // then layer 4
    EXPECT_EQ(outer, 0xFF0000u);  // then layer 3
    EXPECT_EQ(beside, BG);        // layer 1 behind everything
}
