// The story's videos through the headless main loop: the video command
// plays "story\NAME" and the event goes on after it (at its end, after a
// right click, or at once when it cannot play), and an ending event's last
// command leads to "end.avi" and then the title.
#include "tests/story/story_plan.h"

#include "audio/video.h"
#include "platform/message_box.h"
#include "screens/screens.h"
#include "tests/audio/clip_fixtures.h"

using namespace story_test;

namespace {

// Command codes put first in a Cmd. The tests give this one the file name as its argument and the
// ending command below an empty argument list.
constexpr uint32_t PLAY_STORY_VIDEO = 0x03100004;
constexpr uint32_t END_WITH_ENDING_VIDEO = 0x03000003;

int Returned() {
    return 0;
}

// Builds the event in memory and passes it with a null name, so no compiled story file is needed.
// SetScreen comes after StartEvent, so EnterStory finds an event already started.
void Start(const std::vector<Cmd>& commands) {
    ASSERT_TRUE(StartEvent(MakeEvent("video", commands), nullptr, Returned, 1));
    SetScreen(EnterStory);
}

// The story clip goes into "story" and the ending clip into the root, matching the paths the tests
// expect in the state JSON.
std::string VideoFolder() {
    std::string dir = MakeGameFolder({});
    std::filesystem::create_directories(dir + "/story");
    // 10 pictures at 15 a second with sound: 667 ms, 45 frames.
    EXPECT_TRUE(WriteClip(dir + "/story/clip.avi", "cinepak", "adpcm_ima_wav", 10));
    EXPECT_TRUE(WriteClip(dir + "/end.avi", "mpeg4", "pcm_s16le", 10));
    return dir;
}

} // namespace

// The video plays on the virtual clock: its 45 frames, counted from its
// first, pass before the event goes on.
TEST(StoryVideo, TheEventGoesOnWhenTheVideoHasEnded) {
    std::string dir = VideoFolder();
    static size_t before;
    int playing = -1, after = -1;
    AwaitScreen("StoryVideoWait", &playing);
    Frames(3);
    Then([] { EXPECT_EQ(StoryFlags[7], 0) << "the event waits for the video"; });
    AwaitNextPage(&after);
    RunPlan(dir, [] {
        before = PlatformMessageLog().size();
        Start({{PLAY_STORY_VIDEO, Text("clip.avi")}, SetFlag(7, 1), ShowText("後來")});
    });
    EXPECT_EQ(Key(playing + 3, "video"), "\"story\\\\clip.avi\"");
    EXPECT_EQ(Key(playing + 38, "screen"), "\"StoryVideoWait\"");
    EXPECT_EQ(Key(after, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(StoryFlags[7], 1);
    EXPECT_EQ(Utf8FromBig5(DialogueBuffer), "後來");
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{});
}

TEST(StoryVideo, ARightClickSkipsTheVideo) {
    std::string dir = VideoFolder();
    int left = -1, after = -1;
    AwaitScreen("StoryVideoWait");
    // A left click does not skip a story video.
    ClickAt(320, 240);
    Mark(&left);
    RightClickAt(320, 240);
    AwaitNextPage(&after);
    RunPlan(dir, [] {
        Start({{PLAY_STORY_VIDEO, Text("clip.avi")}, SetFlag(7, 1), ShowText("後來")});
    });
    EXPECT_EQ(Key(left, "screen"), "\"StoryVideoWait\"");
    EXPECT_EQ(Key(left, "flags"), Key(0, "flags"));
    EXPECT_EQ(StoryFlags[7], 1);
    EXPECT_EQ(Key(after, "video"), "null");
}

TEST(StoryVideo, AVideoThatCannotPlayGivesItsMessageAndTheEventGoesOn) {
    std::string dir = MakeGameFolder({});
    static size_t before;
    AwaitThat([] { return CurrentScreenProc == Returned; }, "the event's return screen");
    RunPlan(dir, [] {
        before = PlatformMessageLog().size();
        Start({{PLAY_STORY_VIDEO, Text("none.avi")}, SetFlag(7, 1)});
    });
    EXPECT_EQ(StoryFlags[7], 1);
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"無法開啟 AVI 檔案"});
    EXPECT_EQ(PlatformMessageLog().back().caption, "DXAVI Error");
}

TEST(StoryVideo, TheEndingCommandPlaysTheEndingVideoAndAClickLeadsToTheTitle) {
    std::string dir = VideoFolder();
    int playing = -1, title = -1;
    AwaitScreen("VideoClickWait", &playing);
    ClickAt(320, 240);
    AwaitScreen("FrameProc", &title);
    RunPlan(dir, [] { Start({SetFlag(7, 1), {END_WITH_ENDING_VIDEO, {}}}); });
    EXPECT_EQ(Key(playing, "video"), "\"end.avi\"");
    EXPECT_EQ(Key(title, "video"), "null") << "the title";
    EXPECT_EQ(StoryFlags[7], 1);
}
