// The task board and the villagers: the board's buttons with and without a
// task, offers that fit the mana level (and a board that says so when none
// does), the same offer again within a visit and a new draw on the next,
// hand-ins with items missing or all there, a completion that cannot be
// found, the chat and the stroll, the task kept across days, and the
// villagers' talks.
#include "tests/screens/places_fixture.h"

#include <span>

#include "input/dik.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "story/event_store.h"

using namespace places_test;

namespace {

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

} // namespace

TEST(TaskBoard, ButtonsWithoutAndWithATask) {
    std::string dir = MakePlacesFolder();
    int greeting = -1, board = -1;
    AwaitStoryStep("DialogueStep", &greeting);
    Script(BoardGreeting());
    Mark(&board);
    Play(dir, [] { AtTheSpring(nullptr, 1); });
    EXPECT_EQ(Key(greeting, "running_event"), Q("歡迎"));
    EXPECT_EQ(Key(board, "screen"), "\"TaskFrame\"");
    EXPECT_EQ(Regions(board), "0 1 2 ");
}

TEST(TaskBoard, WithATaskTheBoardOffersTheHandIn) {
    std::string dir = MakePlacesFolder();
    int board = -1;
    Script(BoardGreeting());
    Mark(&board);
    Play(dir, [] { AtTheSpring("送露水", 1); });
    EXPECT_EQ(Regions(board), "1 2 3 ");
}

// At level 1 only "送露水" (from level 1) is offered, whatever the draw;
// at level 0 nothing fits: after one draw per event of the file the board
// says so and stays open, with nothing loaded.
TEST(TaskBoard, OffersFitTheManaLevelAndTheDrawIsBounded) {
    std::string dir = MakePlacesFolder();
    Play(dir, [] {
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
            EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"現在沒有適合你的任務。"});
        }
        SetScreen(EmptyScreenProc);
    });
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
    Play(dir, [seed] {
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
    });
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

    int offer = -1, question = -1, refusal = -1, same = -1, anew = -1;
    Script(BoardGreeting());
    ClickAt(TB_ACCEPT_X, TB_ACCEPT_Y); // 接受任務
    Await("running_event", Q(names[first]), &offer);
    Script(Page()); // the offer's page
    AwaitStep("YesNoStep", &question);
    ClickAt(NO_X, NO_Y); // 否
    Await("running_event", Q("不接"), &refusal);
    Script(Page());
    AwaitScreen("WherePrompt");
    Then([] { SetScreen(TaskBoardOpen); }); // back at the board, the same visit
    AwaitStep("TaskStep");
    ClickAt(TB_ACCEPT_X, TB_ACCEPT_Y);
    Await("running_event", Q(names[first]), &same);
    Then([] { SetScreen(EnterTaskBoard); }); // the next visit
    Script(BoardGreeting());
    ClickAt(TB_ACCEPT_X, TB_ACCEPT_Y);
    Await("running_event", Q(names[second]), &anew);
    Play(dir, [=] { AtTheSpring(nullptr, 4, seed); });

    EXPECT_EQ(Key(question, "screen"), "\"TaskFrame\"");
    EXPECT_EQ(Key(question, "draw"), "\"YesNoDraw\"");
    EXPECT_EQ(Key(refusal, "task"), "\"\"");
    EXPECT_GT(same, refusal) << "the same offer";
    EXPECT_GT(anew, same) << "drawn anew";
}

// Accepting: the task is the offer's name, and the acceptance talk ends the
// visit with two hours.
TEST(TaskBoard, AcceptingSetsTheTask) {
    std::string dir = MakePlacesFolder();
    int accepted = -1, map = -1;
    Script(BoardGreeting());
    ClickAt(TB_ACCEPT_X, TB_ACCEPT_Y);
    Script(Page());
    AwaitStep("YesNoStep");
    ClickAt(YES_X, YES_Y);
    Await("running_event", Q("接了"), &accepted);
    Script(Page());
    AwaitScreen("WherePrompt", &map);
    Play(dir, [] { AtTheSpring(nullptr, 1); });
    EXPECT_EQ(Key(accepted, "task"), Q("送露水"));
    EXPECT_EQ(Key(map, "hour"), "11");
}

// "送露水" needs 桃花露 and 蓮子; without 蓮子 the reply of taskno.sty
// runs, nothing is taken and the task stays. With D and G held the missing
// item is raised by one at the same time.
TEST(TaskBoard, AHandInWithAnItemMissing) {
    std::string dir = MakePlacesFolder();
    int reply = -1;
    Script(BoardGreeting());
    ClickAt(TB_HANDIN_X, TB_HANDIN_Y);
    AwaitStep("HandInTask");
    AwaitStep("TaskNotDone");
    AwaitStoryStep("DialogueStep", &reply);
    Play(dir, [] {
        AtTheSpring("送露水", 1);
        Named("桃花露")->Held = 1;
    });
    EXPECT_EQ(Key(reply, "running_event"), Q("送露水"));
    EXPECT_EQ(Key(reply, "dialogue"), Q("送露水"));
    EXPECT_EQ(Key(reply, "items"), "{\"桃花露\":1}");
    EXPECT_EQ(Key(reply, "task"), Q("送露水"));
}

TEST(TaskBoard, TheDebugKeysAddTheMissingItem) {
    std::string dir = MakePlacesFolder();
    int reply = -1;
    Script(BoardGreeting() + "hold D\nhold G\n" + ScriptClick(TB_HANDIN_X, TB_HANDIN_Y));
    AwaitStoryStep("DialogueStep", &reply);
    Script("release D\nrelease G\n");
    Play(dir, [] {
        AtTheSpring("送露水", 1);
        Named("桃花露")->Held = 1;
    });
    EXPECT_EQ(Key(reply, "running_event"), Q("送露水"));
    EXPECT_EQ(Key(reply, "items"), "{\"桃花露\":1,\"蓮子\":1}");
}

// With every item held one of each is taken, the task ends and the
// completion's reward comes with its event; then two hours pass.
TEST(TaskBoard, AHandInTakesOneOfEachAndEndsTheTask) {
    std::string dir = MakePlacesFolder();
    int done = -1, map = -1;
    Script(BoardGreeting());
    ClickAt(TB_HANDIN_X, TB_HANDIN_Y);
    AwaitStoryStep("DialogueStep", &done);
    Script(Page());
    AwaitScreen("WherePrompt", &map);
    Play(dir, [] {
        AtTheSpring("送露水", 1);
        Named("桃花露")->Held = 2;
        Named("蓮子")->Held = 1;
        GameState.Money = 10;
    });
    EXPECT_EQ(Key(done, "running_event"), Q("送露水"));
    EXPECT_EQ(Key(done, "dialogue"), Q("送露水完成"));
    EXPECT_EQ(Key(done, "items"), "{\"桃花露\":1}");
    EXPECT_EQ(Key(done, "task"), "\"\"");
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
    int board = -1;
    Script(BoardGreeting());
    ClickAt(TB_HANDIN_X, TB_HANDIN_Y);
    AwaitStep("TaskMenu");
    AwaitStep("TaskStep", &board);
    PlatformScriptAnswer(IDOK);
    size_t before = PlatformMessageLog().size();
    Play(dir, [] { AtTheSpring("龍鱗任務", 1); });
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"沒有這個結束任務"});
    EXPECT_EQ(Key(board, "screen"), "\"TaskFrame\"");
    EXPECT_EQ(Regions(board), "1 2 3 ");
    EXPECT_EQ(Key(board, "task"), Q("龍鱗任務"));
}

// "問候" chats and ends the visit; "來晃晃" ends it at once; both cost two
// hours.
TEST(TaskBoard, TheChatEndsTheVisit) {
    std::string dir = MakePlacesFolder();
    int map = -1;
    Script(BoardGreeting());
    ClickAt(TB_GREET_X, TB_GREET_Y);
    Await("running_event", Q("閒聊"));
    Script(Page());
    AwaitScreen("WherePrompt", &map);
    Play(dir, [] { AtTheSpring(nullptr, 1); });
    EXPECT_EQ(Key(map, "hour"), "11");
}

TEST(TaskBoard, TheStrollEndsTheVisit) {
    std::string dir = MakePlacesFolder();
    int map = -1;
    Script(BoardGreeting());
    ClickAt(TB_STROLL_X, TB_STROLL_Y);
    AwaitScreen("WherePrompt", &map);
    Play(dir, [] { AtTheSpring(nullptr, 1); });
    EXPECT_EQ(Key(map, "hour"), "11");
    EXPECT_EQ(Key(map, "place"), Q("碧喜溫泉"));
}

// The accepted task survives the end of the day and the next morning.
TEST(TaskBoard, TheTaskIsKeptAcrossDays) {
    std::string dir = MakePlacesFolder();
    int morning = -1;
    AwaitScreen("EndOfDayWait");
    ClickAt(10, 10);
    AwaitScreen("StartNewDay");
    AwaitScreen("EnterStoryClean", &morning);
    Play(dir, [] {
        SetTask("送露水");
        CurrentPlace = B5("碧喜溫泉");
        GameState.Hour = 19;
        SetScreen(ReturnToMap);
    });
    EXPECT_EQ(Key(morning, "day"), "2");
    EXPECT_EQ(Key(morning, "task"), Q("送露水"));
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
    static std::span<const Case> table;
    table = cases;
    Play(dir, [] {
        for (const Case& c : table) {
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
    });
}
