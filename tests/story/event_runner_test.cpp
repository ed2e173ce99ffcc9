// The EventRunner on events built in memory: the command table, stats and
// items, the branch walks, Select rows, the end of events.
#include "tests/story/story_harness.h"

#include "input/input.h"
#include "platform/message_box.h"
#include "platform/start.h"
#include "screens/screens.h"

using namespace story_test;

namespace {

// Returned and ReturnedBelow are return screens that do nothing. The tests compare
// CurrentScreenProc with their addresses to learn that an event has ended and which frame's return
// was installed, so they must stay two separate functions although their bodies are equal.
int Returned() {
    return 0;
}
int ReturnedBelow() {
    return 0;
}

// Fixture for tests that work on the engine's global state: flags, stats, the runner stack, the
// step and screen procs. SetUp resets it for each test, but nothing resets it between two Run
// calls inside one test, so loops over cases clear the flags themselves.
class Runner : public ::testing::Test {
  protected:
    // The game directory is a fresh temporary one, into which tests may load items. The message
    // count is taken last, so that Messages leaves out whatever the setup itself logged. If an
    // ASSERT fails here, the test body is skipped but TearDown still runs.
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        PlatformScriptAnswer(IDOK);
        dir = MakeTempDir();
        ASSERT_TRUE(SetGameDirectory(dir));
        ResetStoryEngine();
        SetTestLayout();
        ResetGame();
        SetScreen(EmptyScreenProc);
        firstMessage = PlatformMessageLog().size();
    }
    void TearDown() override {
        ResetStoryEngine();
        FreeItemTable();
        PlatformStop();
    }
    // Starts the event and runs the runner once, as the story screen's first
    // frame does.
    void Run(const std::vector<Cmd>& commands) {
        // Drops frames left by an earlier Run, such as one still waiting at a choice, so that the
        // new event is the only one on the stack.
        PopAllRunnerFrames();
        // A failing ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(StartEvent(MakeEvent("test", commands), nullptr, Returned, 1));
        StoryStepProc = EventRunner;
        StoryStepProc();
    }
    // The story screen's steps after a wait is over, as its frames would run
    // them, until the event waits for the player again or has ended.
    void RunOn() {
        // The limit of 100 calls turns an event that never ends into a failed expectation instead
        // of a hang.
        for (int call = 0; call < 100 && RunningEvent() && StoryStepProc != ChoiceStep &&
                           StoryStepProc != DialogueStep;
             ++call)
            StoryStepProc();
    }
    std::vector<std::string> Messages() { return MessagesSince(firstMessage); }
    // The flags 10..19 that are set, as a list of numbers.
    std::vector<int> Marks() {
        std::vector<int> out;
        for (int n = 10; n < 20; ++n)
            if (StoryFlags[n]) out.push_back(n);
        return out;
    }
    std::string dir;
    size_t firstMessage = 0;
};

// A trace point: after a run, Marks lists which of these commands were executed. Use numbers 10 to
// 19, the range Marks reads and the case loops clear.
Cmd Mark(uint16_t n) {
    return SetFlag(n, 1);
}

} // namespace

// Added stats stay between 0 and the largest int32: 500 - 800 gives 0, not -300, and 2147483000 +
// 1000 gives 2147483647 instead of overflowing. Book is assigned as it is, so -3 replaces 9
// without a clamp.
TEST_F(Runner, StatCommandsAddClampAndSetBookAssigns) {
    struct Case {
        uint32_t code;
        // A pointer to member lets one loop set and check a different stat for each row.
        int32_t GameStateRecord::*stat;
        int32_t start, value, expected;
    };
    const Case cases[] = {
        {CMD_ADD_MONEY, &GameStateRecord::Money, 500, -800, 0},
        {CMD_ADD_MONEY, &GameStateRecord::Money, 500, 25, 525},
        {CMD_ADD_FAME, &GameStateRecord::Fame, 3, 4, 7},
        {CMD_ADD_FAME2, &GameStateRecord::Fame, 3, -4, 0},
        {CMD_ADD_MANA, &GameStateRecord::Mana, 10, -10, 0},
        {CMD_ADD_CHARM, &GameStateRecord::Charm, 1, 2, 3},
        {CMD_ADD_SIN, &GameStateRecord::Sin, 5, -6, 0},
        {CMD_ADD_MONEY, &GameStateRecord::Money, 2147483000, 1000, 2147483647},
        {CMD_SET_BOOK, &GameStateRecord::Book, 9, -3, -3},
    };
    for (const Case& c : cases) {
        GameState.*c.stat = c.start;
        Run({{c.code, Int(c.value)}});
        EXPECT_EQ(GameState.*c.stat, c.expected)
            << std::hex << c.code << " " << std::dec << c.value;
    }
}

TEST_F(Runner, ShortPayloadsReadAsZeroAndUnknownCodesDoNothing) {
    GameState.Money = 100;
    StoryFlags[3] = 9;
    // The two-byte money payload counts as 0, so Money stays 100. Flag 3 drops from 9 to 0, which
    // makes IfFlag(3, 0, 0) true and lets Mark(10) run. Flag 119 is the last valid one and takes
    // its value; 120 is ignored without ending the event.
    Run({{CMD_ADD_MONEY, {0xFF, 0xFF}},   // too short for an i32
         {CMD_SET_FLAG, Words({3})},      // no value word: flag 3 := 0
         {0x04200099, Int(5)},            // unlisted stat code
         {0x06300002, Words({12, 1})},    // unlisted flag code
         {CMD_SET_FLAG, Words({120, 5})}, // past the last flag: ignored
         {CMD_SET_FLAG, Words({119, 4})},
         IfFlag(3, 0, 0),
         Mark(10),
         EndIf()});
    EXPECT_EQ(GameState.Money, 100);
    EXPECT_EQ(StoryFlags[3], 0);
    EXPECT_EQ(StoryFlags[12], 0);
    EXPECT_EQ(StoryFlags[119], 4);
    EXPECT_EQ(Marks(), std::vector<int>{10});
    EXPECT_EQ(CurrentScreenProc, Returned);
}

TEST_F(Runner, ItemsAreGainedLostAndTested) {
    LoadTestItems(dir, {{"靈芝", 2}, {"石頭", 0}});
    GameState.Mana = 0;
    // Three 靈芝 are gained, so the test for 3 holds and the test for 4 fails. Losing 5 of 3 leaves
    // 0, not -2, after which the test without a count is false. The three gains of 石頭, each
    // written differently, must add up to 3; only the sum is checked.
    Run({{CMD_GAIN_ITEM, Text("靈芝,3")},
         {CMD_GAIN_ITEM, Text("石頭")},
         {CMD_GAIN_ITEM, Text("石頭, 2x")},
         {CMD_GAIN_ITEM, Text("石頭,abc")},
         {0x05100007, Text("石頭")}, // other class-0x05 codes change nothing
         {CMD_IF_ITEM, Text("靈芝,3")},
         Mark(10),
         EndIf(),
         {CMD_IF_ITEM, Text("靈芝,4")},
         Mark(11),
         EndIf(),
         {CMD_LOSE_ITEM, Text("靈芝,5")},
         {CMD_IF_ITEM, Text("靈芝")},
         Mark(12),
         EndIf()});
    EXPECT_EQ(ItemNamed("靈芝")->Held, 0);
    EXPECT_EQ(ItemNamed("石頭")->Held, 3);
    // Gaining three 靈芝 at 2 each made Mana 6, and losing them takes nothing back.
    EXPECT_EQ(GameState.Mana, 6) << "LoseItem leaves the stats alone";
    EXPECT_EQ(Marks(), std::vector<int>{10});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Runner, UnknownItemsAreReportedAndChangeNothing) {
    LoadTestItems(dir, {{"靈芝", 2}});
    PlatformScriptAnswer(IDOK);
    Run({{CMD_GAIN_ITEM, Text("沒這個,2")},
         {CMD_LOSE_ITEM, Text("沒這個")},
         {CMD_IF_ITEM, Text("沒這個")},
         Mark(10),
         Else(),
         Mark(11),
         EndIf()});
    // One message per command, in command order. The failed test then counts as false, so the Else
    // branch sets 11.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"找不到這個道具", "找不到這個道具", "沒有這個道具"}));
    EXPECT_EQ(Marks(), std::vector<int>{11});
}

TEST_F(Runner, IfValueComparesEachSubject) {
    struct Case {
        uint32_t code;
        uint16_t op, operand;
        bool expected;
    };
    // The first two rows of the table fit Mana plus Fame, 60 + 41 = 101: above 100 but not above
    // 101. The other rows each compare a single value.
    GameState.Mana = 60;
    GameState.Fame = 41;
    GameState.DayCount = 7;
    GameState.Book = 2;
    GameState.Charm = 5;
    GameState.Sin = 0;
    GameState.Money = 300;
    StoryFlags[4] = 65535;
    // Operator 0 is equal, 1 is greater and 2 is less, both strict: Fame 41 is not less than 41.
    // The last row's code performs no comparison, so its branch runs whatever the operand.
    const Case cases[] = {
        {0x82500006, 1, 100, true},  {0x82500006, 1, 101, false},  {0x82500005, 0, 7, true},
        {0x82500007, 2, 3, true},    {0x82500008, 0, 60, true},    {0x82500009, 2, 41, false},
        {0x8250000A, 1, 4, true},    {0x8250000B, 0, 0, true},     {0x8250000C, 1, 299, true},
        {0x8250000C, 3, 300, false}, {0x82500004, 0, 12345, true}, // not a test: runs as true
    };
    for (const Case& c : cases) {
        // Run keeps the flags, so a mark from the previous row would otherwise make a false test
        // look true.
        StoryFlags[10] = 0;
        Run({{c.code, Words({0, 4, c.op, c.operand})}, Mark(10), EndIf()});
        EXPECT_EQ(StoryFlags[10] != 0, c.expected) << std::hex << c.code;
    }
    StoryFlags[10] = 0;
    // Both sides must be read as unsigned 16-bit values: if only one were sign-extended, 65535
    // would become -1 there and the test would fail.
    Run({IfFlag(4, 0, 65535), Mark(10), EndIf()});
    EXPECT_EQ(StoryFlags[10], 1);
}

TEST_F(Runner, BranchWalks) {
    // Flag 1 is 0 throughout, since the marks only touch 10 and up. So "equals 1" is false and
    // "equals 0" is true.
    const Cmd no = IfFlag(1, 0, 1), yes = IfFlag(1, 0, 0);
    const Cmd other = {0x82999999, {}}; // an IF that is never evaluated
    struct Case {
        const char* what;
        std::vector<Cmd> commands;
        std::vector<int> marks;
        std::vector<std::string> messages;
    };
    // Two walks count levels differently. An executed Else that jumps to its EndIf counts an IF
    // directly behind it, so in {yes, 10, Else, yes, 11, EndIf, 12, EndIf, 13} the first EndIf
    // closes the inner IF and only 10 and 13 run. A false IF skipping forward does not count an IF
    // directly behind a nested Else: the inner "yes" raises the depth to 2, the IF after its Else
    // adds nothing, the first EndIf returns to 1 and the second ends the skip, leaving 13.
    // Counting it would leave the walk one EndIf short.
    const std::vector<Case> cases = {
        {"false IF runs the Else branch",
         {no, Mark(10), Else(), Mark(11), EndIf(), Mark(12)},
         {11, 12},
         {}},
        {"true IF skips the Else branch",
         {yes, Mark(10), Else(), Mark(11), EndIf(), Mark(12)},
         {10, 12},
         {}},
        {"false IF without Else", {no, Mark(10), EndIf(), Mark(11)}, {11}, {}},
        {"nested, outer false",
         {no, yes, Mark(10), Else(), Mark(11), EndIf(), Mark(12), Else(), Mark(13), EndIf(),
          Mark(14)},
         {13, 14},
         {}},
        {"nested, outer true and inner false",
         {yes, no, Mark(10), Else(), Mark(11), EndIf(), Mark(12), Else(), Mark(13), EndIf(),
          Mark(14)},
         {11, 12, 14},
         {}},
        {"an IF right after an Else opens a level when the Else executes",
         {yes, Mark(10), Else(), yes, Mark(11), EndIf(), Mark(12), EndIf(), Mark(13)},
         {10, 13},
         {}},
        {"an IF right after an Else is stepped over when skipping at depth 1",
         {no, yes, Mark(10), Else(), yes, Mark(11), EndIf(), Mark(12), EndIf(), Mark(13)},
         {13},
         {}},
        {"an unevaluated IF runs as true and still opens a level",
         {no, other, Mark(10), EndIf(), Mark(11), EndIf(), Mark(12)},
         {12},
         {}},
        {"a false IF without Else or EndIf runs on",
         {no, Mark(10), Mark(11)},
         {10, 11},
         {"找不到ELSE或ENDIF"}},
        {"an Else without EndIf runs on",
         {yes, Mark(10), Else(), Mark(11)},
         {10, 11},
         {"這個事件沒有結尾"}},
        {"an Else whose jump runs out of commands",
         {yes, Mark(10), Else(), yes},
         {10},
         {"這個事件沒有結尾"}},
    };
    for (const Case& c : cases) {
        for (int n = 10; n < 20; ++n)
            StoryFlags[n] = 0;
        // Messages pile up over the whole test, so each case compares only those logged after this
        // point.
        size_t before = PlatformMessageLog().size();
        Run(c.commands);
        EXPECT_EQ(Marks(), c.marks) << c.what;
        EXPECT_EQ(MessagesSince(before), c.messages) << c.what;
        EXPECT_EQ(RunningEvent(), nullptr) << c.what;
    }
}

// A question takes row 0 and pushes the options down by one; an empty question takes no row. Rows
// are 20 high from Y 380 and span X 120 to 520. Each option row keeps the command at which its
// branch starts, which is where a click makes the event continue.
TEST_F(Runner, SelectRegistersRowsAndAClickRunsTheBranch) {
    const int32_t width = 400;
    struct Case {
        const char* question;
        int firstOptionRow;
    };
    for (Case c : {Case{"問題", 1}, Case{"", 0}}) {
        for (int n = 10; n < 20; ++n)
            StoryFlags[n] = 0;
        Run({{CMD_SELECT, Text(c.question)},
             {CMD_OPTION, Text("甲")},
             Mark(10),
             {CMD_END_OPTION, {}},
             {CMD_OPTION, Text("乙")},
             Mark(11),
             {CMD_END_OPTION, {}},
             {CMD_END_SELECT, {}},
             Mark(12)});
        // Fatal, because the checks below read tables that are only meaningful while the choice is
        // waiting.
        ASSERT_EQ(StoryStepProc, ChoiceStep);
        EXPECT_EQ(StoryDrawProc, ChoiceDraw);
        int r = c.firstOptionRow;
        if (r == 1) {
            EXPECT_EQ(ChoiceTexts[0], B5u("問題"));
            EXPECT_EQ(HotRegionTable[0].Bottom, HotRegionTable[0].Y)
                << "the question's box is empty";
            // No command belongs to the question, and its box of zero height cannot be hit, so it
            // cannot be chosen.
            EXPECT_EQ(ChoiceCommands[0], nullptr);
        }
        for (int i = 0; i < 2; ++i) {
            const HotRegion& h = HotRegionTable[r + i];
            EXPECT_EQ(h.X, 120);
            EXPECT_EQ(h.Y, 380 + (r + i) * 20);
            EXPECT_EQ(h.Right - h.X, width);
            EXPECT_EQ(h.Bottom - h.Y, 20);
            EXPECT_NE(ChoiceCommands[r + i], nullptr);
        }
        // The row after the last option has no image, which also shows that nothing was left over
        // from the previous case.
        EXPECT_EQ(HotRegionTable[r + 2].Image, nullptr);
        EXPECT_EQ(Marks(), std::vector<int>{});

        // A click on the second option's row.
        MousePos = {130, 380 + (r + 1) * 20 + 5};
        MouseLeftClick = 1;
        ChoiceStep();
        MouseLeftClick = 0;
        EXPECT_NE(StoryStepProc, ChoiceStep) << "the choice is made";
        // ChoiceStep only settles the choice; the branch itself runs in later steps. At its end
        // option the event jumps past the remaining options to the end of the Select, so 12
        // follows 11.
        RunOn();
        EXPECT_EQ(Marks(), (std::vector<int>{11, 12}));
        EXPECT_EQ(CurrentScreenProc, Returned);
    }
}

TEST_F(Runner, ABranchWithoutEndOptionRunsIntoTheNext) {
    // An option command reached while running is passed over like any other, so choosing the first
    // branch also runs the second until an end option stops it.
    Run({{CMD_SELECT, Text("")},
         {CMD_OPTION, Text("甲")},
         Mark(10),
         {CMD_OPTION, Text("乙")},
         Mark(11),
         {CMD_END_OPTION, {}},
         {CMD_END_SELECT, {}},
         Mark(12)});
    ASSERT_EQ(StoryStepProc, ChoiceStep);
    // One pixel inside the first row, which starts at 120, 380 because the question is empty.
    MousePos = {121, 381};
    MouseLeftClick = 1;
    ChoiceStep();
    MouseLeftClick = 0;
    RunOn();
    EXPECT_EQ(Marks(), (std::vector<int>{10, 11, 12}));
}

TEST_F(Runner, ClicksOffTheRowsAndOnTheQuestionDoNothing) {
    Run({{CMD_SELECT, Text("問題")}, {CMD_OPTION, Text("甲")}, Mark(10), {CMD_END_SELECT, {}}});
    // The first point lies on the question's row, the second far from the list, and the third at
    // the option's height (400 to 420) but right of its edge at 520.
    for (MousePoint p : {MousePoint{130, 380}, MousePoint{10, 10}, MousePoint{530, 405}}) {
        MousePos = p;
        MouseLeftClick = 1;
        ChoiceStep();
        EXPECT_EQ(StoryStepProc, ChoiceStep);
    }
    MouseLeftClick = 0;
}

// A faulty Select is reported and dropped, and the event carries on with the commands behind it,
// so Mark(10) runs although nobody chose its option. In the first case those commands include the
// second Select, which is valid on its own and waits.
TEST_F(Runner, SelectAuthoringErrorsAbandonTheChoice) {
    struct Case {
        std::vector<Cmd> commands;
        const char* message;
        std::vector<int> marks;
        bool waits; // the commands after the Select reach a Select that waits
    };
    const std::vector<Case> cases = {
        {{{CMD_SELECT, Text("")},
          {CMD_OPTION, Text("甲")},
          Mark(10),
          {CMD_SELECT, Text("")},
          {CMD_END_SELECT, {}}},
         "重複選項",
         {10},
         true},
        {{{CMD_SELECT, Text("問")}, {CMD_OPTION, {}}, Mark(10), {CMD_END_SELECT, {}}},
         "沒定義文字",
         {10},
         false},
        {{{CMD_SELECT, Text("問")}, {CMD_OPTION, Text("甲")}, Mark(10)},
         "沒有Select選項尾",
         {10},
         false},
    };
    for (const Case& c : cases) {
        for (int n = 10; n < 20; ++n)
            StoryFlags[n] = 0;
        size_t before = PlatformMessageLog().size();
        Run(c.commands);
        // Checks the first message only; at() throws when none was logged, so a missing report
        // fails the test.
        EXPECT_EQ(MessagesSince(before).at(0), c.message);
        EXPECT_EQ(Marks(), c.marks) << c.message;
        if (c.waits) {
            EXPECT_EQ(StoryStepProc, ChoiceStep);
        } else {
            // The rows registered before the error stay.
            EXPECT_EQ(HotRegionTable[0].Image, ChoiceTexts[0].c_str()) << c.message;
            EXPECT_EQ(CurrentScreenProc, Returned);
        }
    }
}

TEST_F(Runner, EndOptionWithoutEndSelectStays) {
    // With no end of a Select to jump to, the event simply goes on with the next command.
    Run({{CMD_END_OPTION, {}}, Mark(10)});
    EXPECT_EQ(Marks(), std::vector<int>{10});
}

TEST_F(Runner, EndWithEndingVideoEndsTheEventOneFrameLater) {
    // The command stops the runner at once, so 11 is never set, yet the event is still running and
    // the screen unchanged. The next step removes the event and installs PlayEndingVideo in place
    // of the return screen given to StartEvent.
    Run({Mark(10), {CMD_END_WITH_ENDING_VIDEO, {}}, Mark(11)});
    EXPECT_EQ(Marks(), std::vector<int>{10});
    EXPECT_NE(RunningEvent(), nullptr);
    EXPECT_EQ(CurrentScreenProc, EmptyScreenProc);
    StoryStepProc();
    EXPECT_EQ(Marks(), std::vector<int>{10});
    EXPECT_EQ(RunningEvent(), nullptr);
    EXPECT_EQ(CurrentScreenProc, PlayEndingVideo);
}

TEST_F(Runner, AFinishedFrameOverAnotherIsPoppedWithoutItsReturn) {
    // Frames are started directly because Run would pop the lower one. Each EventRunner call here
    // finishes the top frame. While another lies beneath, the screen stays as it was; only the
    // last frame out installs its return screen.
    ASSERT_TRUE(StartEvent(MakeEvent("below", {Mark(11)}), nullptr, ReturnedBelow, 0));
    ASSERT_TRUE(StartEvent(MakeEvent("above", {Mark(10)}), nullptr, Returned, 1));
    EventRunner();
    EXPECT_EQ(Marks(), std::vector<int>{10});
    EXPECT_EQ(RunnerStack.size(), 1u);
    EXPECT_EQ(CurrentScreenProc, EmptyScreenProc);
    EventRunner();
    EXPECT_EQ(Marks(), (std::vector<int>{10, 11}));
    EXPECT_EQ(CurrentScreenProc, ReturnedBelow);
    EXPECT_TRUE(RunnerStack.empty());
}

TEST_F(Runner, AnEventWithoutCommandsEndsOnTheFirstCall) {
    Run({});
    EXPECT_EQ(CurrentScreenProc, Returned);
    EXPECT_EQ(RunningEvent(), nullptr);
    // The call must be harmless with an empty stack, and must not install a screen again.
    EventRunner(); // nothing running: nothing happens
    EXPECT_EQ(CurrentScreenProc, Returned);
}

TEST_F(Runner, ShowTextWaitsWithTheNameFilledIn) {
    std::strcpy(GameState.FoxName, B5u("小白").c_str());
    // Each run of eight A's stands for the name and is replaced at every occurrence, even by a
    // name of a different length. Mark(11) waits behind the dialogue.
    Run({Mark(10), ShowText("AAAAAAAA，我是AAAAAAAA。"), Mark(11)});
    EXPECT_EQ(StoryStepProc, DialogueStep);
    EXPECT_EQ(std::string(DialogueBuffer), B5u("小白，我是小白。"));
    EXPECT_EQ(Marks(), std::vector<int>{10});
    EXPECT_EQ(HotRegionTable[0].X, 120);
    EXPECT_EQ(HotRegionTable[0].Bottom, 440);
}

TEST_F(Runner, ALongDialogueIsCutAtACharacterBoundary) {
    std::memset(GameState.FoxName, 0, sizeof GameState.FoxName);
    std::strcpy(GameState.FoxName, B5u("狐狸狐狸").c_str()); // 8 bytes for 8
    // 1015 bytes of text, then the name twice: the result would pass 1024.
    std::string text(1, 'x');
    // One 'x' and 507 two-byte characters make 1015 bytes, which puts every lead byte at an odd
    // offset.
    for (int i = 0; i < 507; ++i)
        text += "狐";
    text += "AAAAAAAAAAAAAAAA";
    std::string big5 = Big5FromUtf8(text, nullptr);
    // Beyond the end of the name field there is no zero byte.
    std::memset(GameState.FoxName, 'z', sizeof GameState.FoxName);
    // The payload is passed raw, without a closing zero byte, so its end must come from its
    // length.
    Run({{0x07000001, std::vector<uint8_t>(big5.begin(), big5.end())}});
    size_t n = std::strlen(DialogueBuffer);
    // 1023 characters and the closing zero fill the 1024 bytes. The first name takes offsets 1015
    // to 1022, so the second has no room left.
    EXPECT_LE(n, 1023u);
    // Every lead byte has its second byte: the cut fell between characters.
    for (size_t i = 1; i < n;) {
        if (static_cast<unsigned char>(DialogueBuffer[i]) >= 0x80) {
            ASSERT_LT(i + 1, n);
            i += 2;
        } else {
            ++i;
        }
    }
    EXPECT_EQ(std::string(DialogueBuffer + 1015, 8), std::string(8, 'z'));
}

// Events of random commands with random payloads (empty, short, without a
// zero byte) run to their end without reading past a payload or hanging.
TEST_F(Runner, RandomCommandsNeverReadPastTheirPayloads) {
    LoadTestItems(dir, {{"a", 1}});
    const uint32_t codes[] = {CMD_ADD_FAME,  CMD_SET_BOOK, CMD_ADD_MONEY,  CMD_GAIN_ITEM,
                              CMD_LOSE_ITEM, 0x05100003,   CMD_SET_FLAG,   0x07000000,
                              CMD_SELECT,    CMD_OPTION,   CMD_END_OPTION, CMD_END_SELECT,
                              CMD_IF_ITEM,   CMD_IF_FLAG,  0x82500006,     CMD_ELSE,
                              CMD_END_IF,    0x82123456,   0x81999999,     0x09000001};
    // A fixed seed gives the same events on each run, so a failure can be repeated. Adding a code
    // or another call to next changes the whole sequence after it.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 214013 + 2531011;
        return (seed >> 16) % n;
    };
    for (int event = 0; event < 300; ++event) {
        std::vector<Cmd> commands;
        for (int i = 0; i < 25; ++i) {
            Cmd c{codes[next(std::size(codes))], {}};
            // Lengths run from 0 to 8, which covers payloads shorter than a word or an i32 as well
            // as longer ones.
            c.payload.resize(next(9));
            // A quarter of the bytes are commas, the rest a, b or c. That yields item lists,
            // sometimes naming the loaded item "a", and never a zero byte.
            for (uint8_t& b : c.payload)
                b = static_cast<uint8_t>(next(4) == 0 ? ',' : 'a' + next(3));
            commands.push_back(c);
        }
        Run(commands);
        // Every wait is passed at once, as the player would: a choice by its
        // first row when it has one.
        for (int call = 0; call < 200 && RunningEvent(); ++call) {
            // With a question in row 0 there is no command here, so the cursor stays and the event
            // goes on from where it waits.
            if (StoryStepProc == ChoiceStep && ChoiceCommands[0])
                RunningEvent()->Cursor = ChoiceCommands[0];
            // Puts the runner back in place of a waiting choice or dialogue step, so no input is
            // needed.
            StoryStepProc = EventRunner;
            EventRunner();
        }
        // Clears the flags between events; stats and items carry over.
        for (int n = 0; n < STORY_FLAG_COUNT; ++n)
            StoryFlags[n] = 0;
    }
    // Four payload bytes such as 0x61616161 add 1633771873 to Money, so two such adds pass the
    // int32 range and would turn negative without the upper limit.
    EXPECT_GE(GameState.Money, 0);
}

TEST(AutoAdvance, APageWaitsForItsCharactersAtTheChosenSpeed) {
    // Nine characters read: 1500 + 9 x 80 ms at the normal speed; the page
    // break, spaces and line breaks are not read.
    const char* page = "ab cd[BN]\nefghi";
    AutoAdvanceSpeed = AUTO_ADVANCE_NORMAL;
    EXPECT_EQ(AutoAdvanceDelay(page, nullptr), 1500u + 9 * 80);
    // The normal speed's 1500 + 720 = 2220 ms is the third entry. The others are that delay times
    // 2, 1.5, 0.7 and 0.5.
    const uint32_t expected[AUTO_ADVANCE_SPEEDS] = {4440, 3330, 2220, 1554, 1110};
    for (int speed = 1; speed <= AUTO_ADVANCE_SPEEDS; ++speed) {
        AutoAdvanceSpeed = speed;
        EXPECT_EQ(AutoAdvanceDelay(page, nullptr), expected[speed - 1]) << speed;
    }
    // A long page waits at most 12 s at the normal speed.
    AutoAdvanceSpeed = AUTO_ADVANCE_NORMAL;
    // Uncapped, 400 characters would take 1500 + 32000 = 33500 ms.
    EXPECT_EQ(AutoAdvanceDelay(std::string(400, 'x').c_str(), nullptr), 12000u);
    AutoAdvanceSpeed = 1;
    // The cap scales with the speed: the slowest doubles 12000 to 24000, so the factor must not be
    // applied before a fixed limit of 12 s.
    EXPECT_EQ(AutoAdvanceDelay(std::string(400, 'x').c_str(), nullptr), 24000u);
    // The speed is a global outside the fixture, so it is put back for later tests.
    AutoAdvanceSpeed = AUTO_ADVANCE_NORMAL;
}
