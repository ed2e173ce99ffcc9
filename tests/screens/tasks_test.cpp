// The task board and the villagers: the board's buttons with and without a
// task, offers that fit the mana level (and a board that says so when none
// does), the same offer again within a visit and a new draw on the next,
// hand-ins with items missing or all there, a completion that cannot be
// found, the chat and the stroll, the task kept across days, and the
// villagers' talks.
#include "tests/screens/places_fixture.h"

#include "input/dik.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "story/event_store.h"

using namespace places_test;

namespace {

int FirstFrame(const std::string& key, const std::string& value, int from = 1) {
    for (int i = from; i < static_cast<int>(States.size()); ++i)
        if (Key(i, key) == value) return i;
    return -1;
}

void SetTask(const char* utf8) {
    std::snprintf(GameState.TaskName, sizeof GameState.TaskName, "%s", utf8 ? B5(utf8) : "");
}

// At the hot spring on day 12 with a task (or none) and a mana level.
void AtTheSpring(const char* task, int level, uint32_t seed = 1) {
    CurrentPlace = B5("碧喜溫泉");
    GameState.Hour = 9;
    GameState.DayCount = GameState.Day = 12;
    GameState.ManaLevel = level;
    SetTask(task);
    SeedRandom(seed);
    SetScreen(EnterTaskBoard);
}

// The greeting's one page is clicked away at frame 6; the board is up by 10.
constexpr int BOARD = 10;

} // namespace

TEST(TaskBoard, ButtonsWithoutAndWithATask) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    RunScreens(
        dir, [] { AtTheSpring(nullptr, 1); }, BOARD + 2);
    EXPECT_EQ(Key(3, "running_event"), Q("歡迎"));
    EXPECT_EQ(Key(BOARD, "screen"), "\"TaskFrame\"");
    EXPECT_EQ(Key(BOARD, "step"), "\"TaskStep\"");
    EXPECT_EQ(Regions(BOARD), "0 1 2 ");
}

TEST(TaskBoard, WithATaskTheBoardOffersTheHandIn) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    RunScreens(
        dir, [] { AtTheSpring("送露水", 1); }, BOARD + 2);
    EXPECT_EQ(Regions(BOARD), "1 2 3 ");
}

// At level 1 only "送露水" (from level 1) is offered, whatever the draw;
// at level 0 nothing fits: after one draw per event of the file the board
// says so and stays open, with nothing loaded.
TEST(TaskBoard, OffersFitTheManaLevelAndTheDrawIsBounded) {
    std::string dir = MakePlacesFolder();
    RunScreens(
        dir,
        [] {
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                PopAllRunnerFrames();
                FreeLoadedEvents();
                SeedRandom(seed);
                GameState.ManaLevel = 1;
                AcceptTask();
                const StoryEvent* offer = FindLoadedEvent(nullptr, 2);
                ASSERT_NE(offer, nullptr);
                EXPECT_EQ(offer->Name, B5u("送露水")) << "seed " << seed;
                ASSERT_NE(RunningEvent(), nullptr);
                EXPECT_EQ(RunningEvent()->Return, AfterTaskOffer);
            }
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                PopAllRunnerFrames();
                FreeLoadedEvents();
                PlatformScriptAnswer(IDOK);
                size_t before = PlatformMessageLog().size();
                SeedRandom(seed);
                GameState.ManaLevel = 0;
                StepProc = AcceptTask;
                AcceptTask();
                int after = NextRandom();
                SeedRandom(seed);
                NextRandom();
                NextRandom();
                EXPECT_EQ(after, NextRandom()) << "one draw per event of the file";
                EXPECT_EQ(FindLoadedEvent(nullptr, 2), nullptr);
                EXPECT_EQ(RunningEvent(), nullptr);
                EXPECT_EQ(StepProc, TaskMenu);
                EXPECT_EQ(MessagesSince(before),
                          std::vector<std::string>{"現在沒有適合你的任務。"});
            }
            SetScreen(EmptyScreenProc);
        },
        1);
}

// When every one of the draws (one per event of the file) gives a task
// above the level, the file's first task that fits is offered.
TEST(TaskBoard, AfterUnluckyDrawsTheFirstFittingTaskIsOffered) {
    std::string dir = MakePlacesFolder();
    uint32_t seed = 1;
    for (;; ++seed) {
        SeedRandom(seed);
        if (NextRandom() % 2 == 1 && NextRandom() % 2 == 1) break;
    }
    RunScreens(
        dir,
        [seed] {
            SeedRandom(seed);
            GameState.ManaLevel = 1;
            AcceptTask();
            const StoryEvent* offer = FindLoadedEvent(nullptr, 2);
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->Name, B5u("送露水"));
            int after = NextRandom();
            SeedRandom(seed);
            NextRandom();
            NextRandom();
            EXPECT_EQ(after, NextRandom()) << "two draws, then the walk";
            PopAllRunnerFrames();
            SetScreen(EmptyScreenProc);
        },
        1);
}

// Level 4: both tasks fit. The offer is declined; asked again within the
// visit, the same one comes; the next visit draws anew, as the seed says.
TEST(TaskBoard, TheSameOfferAfterDecliningAndANewDrawOnTheNextVisit) {
    std::string dir = MakePlacesFolder();
    const uint32_t seed = 77;
    SeedRandom(seed);
    NextRandom(); // the greeting
    int first = NextRandom() % 2;
    NextRandom(); // the refusal's reply
    NextRandom(); // the second visit's greeting
    int second = NextRandom() % 2;
    const char* names[2] = {"送露水", "找靈芝"};

    Click(6, TALK_X, TALK_Y);                 // the greeting
    Click(12, TB_ACCEPT_X, TB_ACCEPT_Y);      // 接受任務
    Click(20, TALK_X, TALK_Y);                // the offer's page
    Click(28, NO_X, NO_Y);                    // 否
    Click(34, TALK_X, TALK_Y);                // the refusal's page
    At(40, [] { SetScreen(TaskBoardOpen); }); // back at the board, the same visit
    Click(44, TB_ACCEPT_X, TB_ACCEPT_Y);
    At(52, [] { SetScreen(EnterTaskBoard); }); // the next visit
    Click(58, TALK_X, TALK_Y);
    Click(64, TB_ACCEPT_X, TB_ACCEPT_Y);
    RunScreens(
        dir, [=] { AtTheSpring(nullptr, 4, seed); }, 70);

    EXPECT_EQ(Key(18, "running_event"), Q(names[first]));
    int yesNo = FirstFrame("step", "\"YesNoStep\"");
    ASSERT_GT(yesNo, 20);
    EXPECT_EQ(Key(yesNo, "screen"), "\"TaskFrame\"");
    EXPECT_EQ(Key(yesNo, "draw"), "\"YesNoDraw\"");
    EXPECT_EQ(Key(32, "running_event"), Q("不接"));
    EXPECT_EQ(Key(32, "task"), "\"\"");
    EXPECT_EQ(Key(50, "running_event"), Q(names[first])) << "the same offer";
    EXPECT_EQ(Key(69, "running_event"), Q(names[second])) << "drawn anew";
}

// Accepting: the task is the offer's name, and the acceptance talk ends the
// visit with two hours.
TEST(TaskBoard, AcceptingSetsTheTask) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    Click(12, TB_ACCEPT_X, TB_ACCEPT_Y);
    Click(20, TALK_X, TALK_Y);
    Click(28, YES_X, YES_Y);
    Click(34, TALK_X, TALK_Y);
    RunScreens(
        dir, [] { AtTheSpring(nullptr, 1); }, 42);
    EXPECT_EQ(Key(32, "running_event"), Q("接了"));
    EXPECT_EQ(Key(32, "task"), Q("送露水"));
    int map = FirstFrame("screen", "\"WherePrompt\"");
    ASSERT_GT(map, 34);
    EXPECT_EQ(Key(map, "hour"), "11");
}

// "送露水" needs 桃花露 and 蓮子; without 蓮子 the reply of taskno.sty
// runs, nothing is taken and the task stays. With D and G held the missing
// item is raised by one at the same time.
TEST(TaskBoard, AHandInWithAnItemMissing) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    Click(12, TB_HANDIN_X, TB_HANDIN_Y);
    RunScreens(
        dir,
        [] {
            AtTheSpring("送露水", 1);
            Named("桃花露")->Held = 1;
        },
        20);
    EXPECT_EQ(Key(13, "step"), "\"HandInTask\"");
    EXPECT_EQ(Key(14, "step"), "\"TaskNotDone\"");
    EXPECT_EQ(Key(17, "running_event"), Q("送露水"));
    EXPECT_EQ(Key(17, "dialogue"), Q("送露水"));
    EXPECT_EQ(Key(17, "items"), "{\"桃花露\":1}");
    EXPECT_EQ(Key(17, "task"), Q("送露水"));
}

TEST(TaskBoard, TheDebugKeysAddTheMissingItem) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    At(11, [] {
        PlatformScriptKey(DIK_D, true);
        PlatformScriptKey(DIK_G, true);
    });
    Click(12, TB_HANDIN_X, TB_HANDIN_Y);
    RunScreens(
        dir,
        [] {
            AtTheSpring("送露水", 1);
            Named("桃花露")->Held = 1;
        },
        20);
    PlatformScriptKey(DIK_D, false);
    PlatformScriptKey(DIK_G, false);
    EXPECT_EQ(Key(17, "running_event"), Q("送露水"));
    EXPECT_EQ(Key(17, "items"), "{\"桃花露\":1,\"蓮子\":1}");
}

// With every item held one of each is taken, the task ends and the
// completion's reward comes with its event; then two hours pass.
TEST(TaskBoard, AHandInTakesOneOfEachAndEndsTheTask) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    Click(12, TB_HANDIN_X, TB_HANDIN_Y);
    Click(20, TALK_X, TALK_Y);
    RunScreens(
        dir,
        [] {
            AtTheSpring("送露水", 1);
            Named("桃花露")->Held = 2;
            Named("蓮子")->Held = 1;
            GameState.Money = 10;
        },
        30);
    EXPECT_EQ(Key(17, "running_event"), Q("送露水"));
    EXPECT_EQ(Key(17, "dialogue"), Q("送露水完成"));
    EXPECT_EQ(Key(17, "items"), "{\"桃花露\":1}");
    EXPECT_EQ(Key(17, "task"), "\"\"");
    int map = FirstFrame("screen", "\"WherePrompt\"");
    ASSERT_GT(map, 20);
    EXPECT_EQ(Key(map, "money"), "310");
    EXPECT_EQ(Key(map, "fame"), "5");
    EXPECT_EQ(Key(map, "hour"), "11");
}

// A completion that names an item the table lacks: "沒有這個結束任務",
// and the board stays open with the task.
TEST(TaskBoard, ACompletionThatCannotBeFoundLeavesTheBoardOpen) {
    std::string dir = MakePlacesFolder();
    CompileStoryFile(dir, "taskok", R"(header 0
event "龍鱗任務"
  items "龍鱗,"
  ShowText "不會出現"
end
event "送露水"
  items "桃花露,蓮子,"
  ShowText "送露水完成"
end
)");
    Click(6, TALK_X, TALK_Y);
    Click(12, TB_HANDIN_X, TB_HANDIN_Y);
    PlatformScriptAnswer(IDOK);
    size_t before = PlatformMessageLog().size();
    RunScreens(
        dir, [] { AtTheSpring("龍鱗任務", 1); }, 18);
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"沒有這個結束任務"});
    EXPECT_EQ(Key(14, "step"), "\"TaskMenu\"");
    EXPECT_EQ(Key(16, "step"), "\"TaskStep\"");
    EXPECT_EQ(Key(16, "screen"), "\"TaskFrame\"");
    EXPECT_EQ(Regions(16), "1 2 3 ");
    EXPECT_EQ(Key(16, "task"), Q("龍鱗任務"));
}

// "問候" chats and ends the visit; "來晃晃" ends it at once; both cost two
// hours.
TEST(TaskBoard, TheChatEndsTheVisit) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    Click(12, TB_GREET_X, TB_GREET_Y);
    Click(20, TALK_X, TALK_Y);
    RunScreens(
        dir, [] { AtTheSpring(nullptr, 1); }, 30);
    EXPECT_EQ(Key(17, "running_event"), Q("閒聊"));
    int map = FirstFrame("screen", "\"WherePrompt\"");
    ASSERT_GT(map, 20);
    EXPECT_EQ(Key(map, "hour"), "11");
}

TEST(TaskBoard, TheStrollEndsTheVisit) {
    std::string dir = MakePlacesFolder();
    Click(6, TALK_X, TALK_Y);
    Click(12, TB_STROLL_X, TB_STROLL_Y);
    RunScreens(
        dir, [] { AtTheSpring(nullptr, 1); }, 20);
    int map = FirstFrame("screen", "\"WherePrompt\"");
    ASSERT_GT(map, 12);
    EXPECT_EQ(Key(map, "hour"), "11");
    EXPECT_EQ(Key(map, "place"), Q("碧喜溫泉"));
}

// The accepted task survives the end of the day and the next morning.
TEST(TaskBoard, TheTaskIsKeptAcrossDays) {
    std::string dir = MakePlacesFolder();
    Click(4, 10, 10);
    RunScreens(
        dir,
        [] {
            SetTask("送露水");
            CurrentPlace = B5("碧喜溫泉");
            GameState.Hour = 19;
            SetScreen(ReturnToMap);
        },
        12);
    EXPECT_EQ(Key(2, "screen"), "\"EndOfDayWait\"");
    EXPECT_EQ(Key(11, "day"), "2");
    EXPECT_EQ(Key(11, "task"), Q("送露水"));
}

// 玲瓏塔 runs villager 7 without the book and villager 3 with it; the work
// list is emptied; a villager without a file falls back on "系統對話".
TEST(Villagers, TheTowerTalksByTheBookAndAMissingFileFallsBack) {
    std::string dir = MakePlacesFolder();
    struct Case {
        const char* place;
        int book;
        const char* talk;
    } cases[] = {{"玲瓏塔", 0, "守門人說話"}, {"玲瓏塔", 1, "塔靈說話"}, {"市集", 0, "系統對話"}};
    PlatformScriptAnswer(IDOK);
    RunScreens(
        dir,
        [&] {
            for (const Case& c : cases) {
                PopAllRunnerFrames();
                CurrentPlace = B5(c.place);
                GameState.Book = c.book;
                WorkList[0] = FirstItem();
                size_t before = PlatformMessageLog().size();
                ArriveAtPlace();
                ASSERT_NE(RunningEvent(), nullptr) << c.place;
                EXPECT_EQ(Utf8FromBig5(RunningEvent()->Name), c.talk) << c.place << c.book;
                EXPECT_EQ(RunningEvent()->Return, ReturnToMap);
                EXPECT_EQ(MenuButtonAllowed, 0);
                EXPECT_EQ(WorkList[0], nullptr);
                if (std::string(c.place) == "市集") {
                    EXPECT_EQ(MessagesSince(before),
                              std::vector<std::string>{"story\\role1.sty檔案不存在"});
                }
            }
            SetScreen(EmptyScreenProc);
        },
        1);
}
