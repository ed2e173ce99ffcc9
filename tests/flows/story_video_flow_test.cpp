// The story's videos through the headless main loop: the video command
// plays "story\NAME" and the event goes on after it (at its end, after a
// right click, or at once when it cannot play), and an ending event's last
// command leads to "end.avi" and then the title.
#include "tests/story/story_harness.h"

#include "app/state_json.h"
#include "audio/video.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "screens/screens.h"
#include "tests/audio/clip_fixtures.h"

using namespace story_test;

namespace {

constexpr uint32_t PLAY_STORY_VIDEO = 0x03100004;
constexpr uint32_t END_WITH_ENDING_VIDEO = 0x03000003;

int Returned() {
    return 0;
}

void Start(const std::vector<Cmd>& commands) {
    ASSERT_TRUE(StartEvent(MakeEvent("video", commands), nullptr, Returned, 1));
    SetScreen(EnterStory);
}

std::string Screen() {
    return JsonKey(StateJson(), "screen");
}

std::string VideoFolder() {
    std::string dir = MakeGameFolder({});
    std::filesystem::create_directories(dir + "/story");
    // 10 pictures at 15 a second with sound: 667 ms, 45 frames.
    EXPECT_TRUE(WriteClip(dir + "/story/clip.avi", "cinepak", "adpcm_ima_wav", 10));
    EXPECT_TRUE(WriteClip(dir + "/end.avi", "mpeg4", "pcm_s16le", 10));
    return dir;
}

} // namespace

// Frame 0 runs EnterStory, whose runner starts the video.
TEST(StoryVideo, TheEventGoesOnWhenTheVideoHasEnded) {
    std::string dir = VideoFolder();
    static std::vector<std::string> screens;
    static size_t before;
    screens.clear();
    RunStory(dir,
             {[] {
                  before = PlatformMessageLog().size();
                  Start({{PLAY_STORY_VIDEO, Text("clip.avi")}, SetFlag(7, 1), ShowText("後來")});
              },
              [](int frame) {
                  screens.push_back(Screen());
                  if (frame == 5) {
                      EXPECT_EQ(JsonKey(StateJson(), "video"), "\"story\\\\clip.avi\"");
                      EXPECT_EQ(StoryFlags[7], 0) << "the event waits for the video";
                  }
              },
              70});
    EXPECT_EQ(screens[2], "\"StoryVideoWait\"");
    EXPECT_EQ(screens[40], "\"StoryVideoWait\"");
    EXPECT_EQ(screens[69], "\"StoryScreen\"");
    EXPECT_EQ(StoryFlags[7], 1);
    EXPECT_EQ(Utf8FromBig5(DialogueBuffer), "後來");
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{});
}

TEST(StoryVideo, ARightClickSkipsTheVideo) {
    std::string dir = VideoFolder();
    RunStory(dir,
             {[] {
                  Start({{PLAY_STORY_VIDEO, Text("clip.avi")}, SetFlag(7, 1), ShowText("後來")});
              },
              [](int frame) {
                  if (frame == 4) {
                      // A left click does not skip a story video.
                      PlatformScriptButton(0, true);
                  }
                  if (frame == 5) PlatformScriptButton(0, false);
                  if (frame == 7) {
                      EXPECT_EQ(Screen(), "\"StoryVideoWait\"");
                      PlatformScriptButton(1, true);
                  }
                  if (frame == 8) PlatformScriptButton(1, false);
                  if (frame == 11) {
                      EXPECT_EQ(StoryFlags[7], 1);
                      EXPECT_EQ(JsonKey(StateJson(), "video"), "null");
                  }
              },
              12});
}

TEST(StoryVideo, AVideoThatCannotPlayGivesItsMessageAndTheEventGoesOn) {
    std::string dir = MakeGameFolder({});
    static size_t before;
    RunStory(dir, {[] {
                       before = PlatformMessageLog().size();
                       Start({{PLAY_STORY_VIDEO, Text("none.avi")}, SetFlag(7, 1)});
                   },
                   [](int frame) {
                       if (frame == 6) {
                           EXPECT_EQ(StoryFlags[7], 1);
                       }
                   },
                   7});
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"無法開啟 AVI 檔案"});
    EXPECT_EQ(PlatformMessageLog().back().caption, "DXAVI Error");
}

TEST(StoryVideo, TheEndingCommandPlaysTheEndingVideoAndAClickLeadsToTheTitle) {
    std::string dir = VideoFolder();
    static std::vector<std::string> screens;
    screens.clear();
    RunStory(dir, {[] {
                       Start({SetFlag(7, 1), {END_WITH_ENDING_VIDEO, {}}});
                   },
                   [](int frame) {
                       screens.push_back(Screen());
                       if (frame == 6) {
                           EXPECT_EQ(JsonKey(StateJson(), "video"), "\"end.avi\"");
                           PlatformScriptButton(0, true);
                       }
                       if (frame == 7) PlatformScriptButton(0, false);
                   },
                   12});
    EXPECT_EQ(screens[5], "\"VideoClickWait\"");
    EXPECT_EQ(screens[11], "\"FrameProc\"") << "the title";
    EXPECT_EQ(StoryFlags[7], 1);
}
