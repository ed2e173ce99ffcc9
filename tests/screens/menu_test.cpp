// The game menu over the dialogue and its pages: the status screen, the
// heavenly book, the level-up notice, the system menu and the sound
// options, run through the headless main loop in this process.
#include "tests/screens/menu_fixture.h"

#include "platform/input.h"
#include "platform/message_box.h"

using namespace menu_test;

namespace {

// The tests here share one shape: a script of waits, mouse moves, clicks and pixel reads is queued
// first, then Play runs it from a start function that sets the globals and the first screen, and
// the results are compared afterwards. Waits and marks store a frame number through an int
// pointer, which Key and States later use to look up what the game recorded at that moment.
// Colours have to be read while the script runs, so they go into static variables. The order of
// the queued steps is therefore the order of play, and an expectation on a frame number or colour
// belongs after Play.
constexpr int EYE_X = MENU_BUTTON_X + 5, EYE_Y = MENU_BUTTON_Y + 5;

// The dialogue of "說話".
void StartDialogue() {
    // ASSERT_TRUE returns only from this function, so when the event does not start, EnterStory is
    // not set as the screen and the script has no dialogue to wait for.
    ASSERT_TRUE(StartEvent(nullptr, B5u("說話").c_str(), EmptyScreenProc, 1));
    SetScreen(EnterStory);
}

// A page opened from the menu, as the menu's buttons do.
void FromMenu(ScreenProc page) {
    // Both ways back are set before the page becomes the screen: the menu itself leaves through
    // MenuCaller on a right click, and the pages come back through MenuReturn, which is why the
    // tests wait for ReopenGameMenu.
    MenuCaller = ReturnFromMenu;
    MenuReturn = ReopenGameMenu;
    SetScreen(page);
}

// This is a plain substring test on the JSON text, used where other sounds or messages may stand
// beside the one looked for; tests that allow nothing else compare the whole array.
bool Has(const std::string& json, const std::string& part) {
    return json.find(part) != std::string::npos;
}

// Four pixels of the picture shown: where the sound switches are.
std::vector<std::vector<uint32_t>> Lit;
// Calling this only queues the reading. The row is appended to Lit when the script reaches the
// step, so the n-th call in a test fills Lit[n - 1], and a test has to clear Lit before it starts.
void LookAtTheSwitches() {
    Then([] {
        std::vector<uint32_t> row;
        for (int i = 0; i < 4; ++i)
            row.push_back(Shown(SWITCH_X[i], SWITCH_Y));
        Lit.push_back(row);
    });
}

} // namespace

TEST(GameMenu, OpensOverTheDialogueAndARightClickGoesBackToThePage) {
    std::string dir = MakeMenuFolder(3);
    // Static storage lets the lambdas below write these without capturing anything.
    static uint32_t before, after, panel, lit;
    int opening = -1, menu = -1, hovered = -1, back = -1, page = -1, turned = -1;
    AwaitStoryStep("DialogueStep");
    Frames(1);
    // Pixel (10, 10) is read before the click and again with the menu open; equal colours show
    // that the menu left this part of the dialogue's picture alone.
    Then([] { before = Shown(10, 10); });
    ClickAt(EYE_X, EYE_Y);
    AwaitScreen("GameMenu", &opening);
    AwaitScreen("GameMenuFrame", &menu);
    Frames(1);
    Then([] {
        after = Shown(10, 10);
        panel = Shown(560, 226);
    });
    // The pointer rests on the button for two frames before the colour is read, so that the hover
    // has been drawn by then.
    MoveTo(MENU_X, STATUS_Y);
    Frames(2);
    Then([] { lit = Shown(MENU_X, STATUS_Y); }, &hovered);
    // A left click beside the buttons and a right click in one frame.
    ClickButtonsAt(100, 100, {0, 1});
    AwaitScreen("ReturnFromMenu", &back);
    AwaitScreen("StoryScreen", &page);
    // The dialogue has to be live again, not merely visible: this click must turn the first page
    // to the second.
    ClickAt(300, 400);
    Await("dialogue_page", "\"第二頁\"", &turned);
    Play(dir, StartDialogue);

    // The whole array is compared, so the opening sound must be the only one playing in that
    // frame.
    EXPECT_EQ(Key(opening, "sounds_playing"), "[\"wav\\\\ES017.wav\"]");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(HasRegion(States[menu], i)) << i;
    EXPECT_EQ(after, before) << "the snapshot of the dialogue behind the menu";
    EXPECT_EQ(panel, Rgb(MENU_PANEL[0], MENU_PANEL[1], MENU_PANEL[2]));
    EXPECT_EQ(Key(hovered, "hover"), "0");
    EXPECT_EQ(lit, Rgb(200, 11, 30)) << "the hovered button";
    // Back in the dialogue on the same page, which a click then turns.
    EXPECT_TRUE(Has(Key(back, "sounds_playing"), "ES016")) << Key(back, "sounds_playing");
    EXPECT_EQ(Key(page, "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(Key(page, "dialogue_page"), "\"第一頁[BN]第二頁\"");
    // Frame numbers grow as the script plays, so this proves that the page turned after the
    // return; an unfilled -1 could not pass as later than a recorded frame.
    EXPECT_GT(turned, page);
}

TEST(GameMenu, ARightClickWithoutACallerDoesNothing) {
    std::string dir = MakeMenuFolder(3);
    // The right click is marked before the left one follows, so each has its own recorded frame
    // and a reaction to either is told apart.
    int right = -1, left = -1;
    AwaitScreen("GameMenuFrame");
    RightClickAt(100, 100);
    Mark(&right);
    ClickAt(100, 100);
    Mark(&left);
    // A fresh game's menu has no caller.
    Play(dir, [] { SetScreen(GameMenu); });
    // Both frames must still show the running menu and no sound at all, so neither click was even
    // acknowledged.
    for (int at : {right, left}) {
        EXPECT_EQ(Key(at, "screen"), "\"GameMenuFrame\"") << at;
        EXPECT_EQ(Key(at, "sounds_playing"), "[]") << at;
    }
}

// Each button opens its page with the button sound; each page leads back.
TEST(GameMenu, EachButtonOpensItsPageWithTheButtonSound) {
    std::string dir = MakeMenuFolder(3);
    struct Case {
        // The click on the menu uses MENU_X for all five buttons; only the height differs.
        int y;
        const char* page;  // the page's set-up
        const char* frame; // the screen that runs it
        // The last number is the mouse button that leaves the page: 0 clicks its leave button, 1
        // is a right click at a free spot, used for the system menu and the sound options.
        int leaveX, leaveY, button;
    };
    static const Case cases[] = {
        {STATUS_Y, "StatusOpen", "StatusFrame", STATUS_LEAVE_X, STATUS_LEAVE_Y, 0},
        {ITEMS_Y, "ItemListOpen", "ItemListFrame", PANEL_LEAVE_X, PANEL_LEAVE_Y, 0},
        {BOOK_Y, "OpenBook", "BookFrame1", BOOK_LEAVE_X, BOOK_LEAVE_Y, 0},
        {SYSTEM_Y, "SystemMenu", "SystemMenuFrame", 100, 100, 1},
        {SOUND_Y, "SoundOptions", "SoundOptionsFrame", 100, 100, 1}};
    int opened[5], back[5];
    // All five visits are queued into a single run. Each round ends on GameMenuFrame, which is
    // also what the next one waits for, so a page that does not lead back holds up the rounds
    // after it.
    for (int i = 0; i < 5; ++i) {
        AwaitScreen("GameMenuFrame");
        ClickAt(MENU_X, cases[i].y);
        AwaitScreen(cases[i].page, &opened[i]);
        AwaitScreen(cases[i].frame);
        ClickAt(cases[i].leaveX, cases[i].leaveY, cases[i].button);
        AwaitScreen("GameMenuFrame", &back[i]);
    }
    Play(dir, [] { FromMenu(GameMenu); });
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].page);
        EXPECT_TRUE(Has(Key(opened[i], "sounds_playing"), "bbb.wav"))
            << Key(opened[i], "sounds_playing");
        // The menu was already on screen before the page opened, so only a later frame number
        // shows that it came back.
        EXPECT_GT(back[i], opened[i]);
    }
}

TEST(Status, StopsTheMusicLoopsItsSoundAndRestartsTheMusicOnLeaving) {
    std::string dir = MakeMenuFolder(3);
    static uint32_t back, level, money, leave;
    int status = -1, reopen = -1;
    AwaitScreen("StatusFrame", &status);
    Frames(1);
    Then([] {
        back = Shown(200, 200);
        level = Shown(512, 100);
        money = Shown(485, 447);
    });
    MoveTo(STATUS_LEAVE_X, STATUS_LEAVE_Y);
    Frames(2);
    // The hovered colour has to be read before the click below, which takes the page away.
    Then([] { leave = Shown(STATUS_LEAVE_X, STATUS_LEAVE_Y); });
    ClickAt(STATUS_LEAVE_X, STATUS_LEAVE_Y);
    AwaitScreen("ReopenGameMenu", &reopen);
    AwaitScreen("GameMenuFrame");
    Play(dir, [] {
        // The music starts before the page opens, so that there is something to stop on entry and
        // to start again on leaving.
        PlayMusic("wav\\song.wav", 1);
        FromMenu(StatusOpen);
    });
    EXPECT_EQ(Key(status, "music"), "\"wav\\\\song.wav\"") << "stopped, still the current music";
    // The state keeps the name of the current music apart from whether it plays; the name must
    // survive here for the restart checked below.
    EXPECT_EQ(Key(status, "music_playing"), "false");
    EXPECT_EQ(Key(status, "sounds_playing"), "[\"wav\\\\effect.wav\"]");
    EXPECT_EQ(back, Rgb(STATUS_BACK[0], STATUS_BACK[1], STATUS_BACK[2]));
    EXPECT_EQ(level, Rgb(250, 250, 250)) << "ManaLevel 1 in the digit strip at y 94";
    EXPECT_EQ(money, Rgb(250, 250, 250)) << "Money 500 in three digits at y 442";
    EXPECT_EQ(leave, Rgb(200, 16, 30)) << "the hovered 離開";
    EXPECT_EQ(Key(reopen, "music_playing"), "true");
    EXPECT_EQ(Key(reopen, "sounds_playing"), "[\"wav\\\\ES016.wav\"]") << "effect.wav stopped";
}

TEST(Book, WithoutTheBookOnlyLeaveAndARightClickDoesNothing) {
    std::string dir = MakeMenuFolder(3);
    static uint32_t page;
    int first = -1, frame = -1, next = -1, right = -1, left = -1;
    AwaitScreen("BookPage1", &first);
    AwaitScreen("BookFrame1", &frame);
    Frames(1);
    Then([] { page = Shown(NEXT_X, NEXT_Y); });
    // With Book 0 there is no button here, so the click must leave BookFrame1 running, as the mark
    // after it records.
    ClickAt(NEXT_X, NEXT_Y);
    Mark(&next);
    RightClickAt(100, 100);
    Mark(&right);
    ClickAt(BOOK_LEAVE_X, BOOK_LEAVE_Y);
    AwaitScreen("ReopenGameMenu", &left);
    Play(dir, [] { FromMenu(OpenBook); });
    EXPECT_TRUE(Has(Key(first, "sounds_playing"), "ES022")) << Key(first, "sounds_playing");
    EXPECT_TRUE(HasRegion(States[frame], 0));
    // Region 0 is the leave button and region 1 the one to the next page.
    EXPECT_FALSE(HasRegion(States[frame], 1)) << "no next page with Book 0";
    // The spot where the button would be shows the bare page colour, so the button is missing from
    // the picture as well as from the regions.
    EXPECT_EQ(page, Rgb(FIRST_PAGE[0], FIRST_PAGE[1], FIRST_PAGE[2]));
    EXPECT_EQ(Key(next, "screen"), "\"BookFrame1\"");
    EXPECT_EQ(Key(right, "screen"), "\"BookFrame1\"");
    EXPECT_TRUE(Has(Key(left, "sounds_playing"), "ES016"));
}

TEST(Book, WithTheBookTheSecondStageHasTwoPages) {
    std::string dir = MakeMenuFolder(3);
    static uint32_t rest, lit, pages[4];
    int first = -1, second = -1, third = -1;
    AwaitScreen("BookFrame1", &first);
    Frames(1);
    Then([] { rest = Shown(NEXT_X, NEXT_Y); });
    MoveTo(NEXT_X, NEXT_Y);
    Frames(2);
    Then([] { lit = Shown(NEXT_X, NEXT_Y); });
    ClickAt(NEXT_X, NEXT_Y);
    // BookPage2 and BookPage3 both run under BookFrame2. Waiting for the set-up screen first is
    // what tells the two pages apart; BookFrame2 alone could still be the page being left.
    AwaitScreen("BookPage2");
    AwaitScreen("BookFrame2", &second);
    Frames(2);
    Then([] { pages[0] = Shown(100, 100); });
    ClickAt(PAGE_DOWN_X, PAGE_DOWN_Y);
    AwaitScreen("BookPage3");
    AwaitScreen("BookFrame2", &third);
    Frames(1);
    Then([] { pages[1] = Shown(100, 100); });
    ClickAt(PAGE_UP_X, PAGE_UP_Y);
    AwaitScreen("BookPage2");
    AwaitScreen("BookFrame2");
    Frames(1);
    Then([] { pages[2] = Shown(100, 100); });
    // Page up on the first page of this stage leads back through OpenBook to the opening page, not
    // to another page under BookFrame2.
    ClickAt(PAGE_UP_X, PAGE_UP_Y);
    AwaitScreen("OpenBook");
    AwaitScreen("BookFrame1");
    Frames(1);
    Then([] { pages[3] = Shown(100, 100); });
    ClickAt(BOOK_LEAVE_X, BOOK_LEAVE_Y);
    AwaitScreen("ReopenGameMenu");
    Play(dir, [] {
        // Book must be set before OpenBook runs, since the next-page button depends on it.
        GameState.Book = 1;
        FromMenu(OpenBook);
    });
    EXPECT_TRUE(HasRegion(States[first], 1));
    EXPECT_EQ(rest, Rgb(NEXT_REST[0], NEXT_REST[1], NEXT_REST[2])) << "copied into the page";
    EXPECT_EQ(lit, Rgb(NEXT_LIT[0], NEXT_LIT[1], NEXT_LIT[2])) << "hovered";
    EXPECT_TRUE(Has(Key(second, "sounds_playing"), "ES017"));
    // Region 2 is the next-page button of this stage: present on its first page, gone on its
    // second.
    EXPECT_TRUE(HasRegion(States[second], 2));
    EXPECT_EQ(pages[0], Rgb(30, 31, 32));
    EXPECT_FALSE(HasRegion(States[third], 2)) << "page 2 has no next page";
    EXPECT_EQ(pages[1], Rgb(40, 41, 42));
    EXPECT_EQ(pages[2], Rgb(30, 31, 32));
    EXPECT_EQ(pages[3], Rgb(FIRST_PAGE[0], FIRST_PAGE[1], FIRST_PAGE[2]));
}

TEST(LevelUp, OneLevelPerCallUntilAThresholdOfZeroOrLess) {
    std::string dir = MakeMenuFolder(3);
    static std::vector<std::pair<int, int32_t>> got;
    // A static vector keeps its contents when the test is repeated in one process, so old results
    // are dropped first.
    got.clear();
    static uint32_t notice, digit;
    int wait = -1, still = -1;
    AwaitScreen("LevelUpWait", &wait);
    Frames(1);
    Then([] {
        notice = Shown(200, 160);
        digit = Shown(400, 190);
    });
    Frames(2);
    Mark(&still);
    ClickAt(100, 100);
    AwaitScreen("ReopenGameMenu");
    Play(dir, [] {
        int32_t* t = GameSettings.LevelThresholds;
        // The entry at index n is the mana needed to leave level n. Levels 3 and 4 get 0 and -5,
        // which must block any rise however much mana there is.
        t[1] = 100;
        t[2] = 200;
        t[3] = 0;
        t[4] = -5;
        t[5] = 100;
        auto check = [](int32_t level, int32_t mana) {
            GameState.ManaLevel = level;
            GameState.Mana = mana;
            // A braced list is evaluated from left to right, so the level is read after
            // CheckManaLevelUp has had its chance to raise it.
            got.push_back({CheckManaLevelUp(EmptyScreenProc), GameState.ManaLevel});
        };
        check(1, 99);
        // Exactly 100 is enough, as the threshold is inclusive; the 99 before it is not.
        check(1, 100);
        // 10000 exceeds both 100 and 200, yet the level goes only from 1 to 2. The next line calls
        // again from 2 and reaches 3, and the one after stays at 3 because of the threshold 0.
        check(1, 10000);
        check(GameState.ManaLevel, 10000);
        check(GameState.ManaLevel, 10000);
        check(4, 10000);
        // Levels 256 and -1 must return 0 and stay as they are.
        check(256, 10000);
        check(-1, 10000);
        // The calls above moved the level about, so it is put back to 1 with just enough mana.
        // This last call is the one whose notice the script sees, with the level at 2.
        GameState.ManaLevel = 1;
        GameState.Mana = 100;
        MenuCaller = ReturnFromMenu;
        EXPECT_EQ(CheckManaLevelUp(ReopenGameMenu), 1);
    });
    const std::vector<std::pair<int, int32_t>> want = {{0, 1}, {1, 2}, {1, 2},   {1, 3},
                                                       {0, 3}, {0, 4}, {0, 256}, {0, -1}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(Key(wait, "mana_level"), "2");
    EXPECT_EQ(notice, Rgb(NOTICE[0], NOTICE[1], NOTICE[2]));
    EXPECT_EQ(digit, Rgb(250, 250, 250)) << "the level in the notice's digits";
    EXPECT_EQ(Key(still, "screen"), "\"LevelUpWait\"") << "until a click";
}

TEST(SoundOptions, SwitchesShowTheirStateAndARightClickGoesBack) {
    std::string dir = MakeMenuFolder(3);
    // Lit is shared by the whole file, and the indices below count from this test's first reading.
    Lit.clear();
    int start = -1, musicOff = -1, beside = -1, effectsOff = -1, musicOn = -1, effectsOn = -1;
    AwaitScreen("SoundOptionsFrame");
    Frames(1);
    LookAtTheSwitches();
    Mark(&start);
    // The switches come in pairs: 0 and 1 turn the music on and off, 2 and 3 do the same for the
    // effects.
    ClickAt(SWITCH_X[1], SWITCH_Y);
    Mark(&musicOff);
    LookAtTheSwitches();
    ClickAt(SWITCH_X[1], SWITCH_Y);
    ClickAt(100, 100);
    Mark(&beside);
    ClickAt(SWITCH_X[3], SWITCH_Y);
    Mark(&effectsOff);
    LookAtTheSwitches();
    ClickAt(SWITCH_X[0], SWITCH_Y);
    Mark(&musicOn);
    ClickAt(SWITCH_X[2], SWITCH_Y);
    Mark(&effectsOn);
    LookAtTheSwitches();
    RightClickAt(100, 100);
    AwaitScreen("ReopenGameMenu");
    Play(dir, [] {
        PlayMusic("wav\\song.wav", 1);
        // The effect is started before the switches are touched, so that turning the effects off
        // can be seen to leave a playing sound alone.
        PlaySoundFile("wav\\effect.wav", 1);
        FromMenu(SoundOptions);
    });
    auto on = [](int i) { return Rgb(SWITCH_LIT[i][0], SWITCH_LIT[i][1], SWITCH_LIT[i][2]); };
    const uint32_t off = Rgb(60, 60, 60);
    // This must be an ASSERT: with fewer than four rows, the indexing below would read past the
    // end of Lit.
    ASSERT_EQ(Lit.size(), 4u);
    EXPECT_EQ(Lit[0], (std::vector<uint32_t>{on(0), off, on(2), off}));
    EXPECT_EQ(Key(start, "music_on"), "true");
    EXPECT_EQ(Key(musicOff, "music_on"), "false");
    EXPECT_EQ(Key(musicOff, "music_playing"), "false");
    EXPECT_EQ(Lit[1], (std::vector<uint32_t>{off, on(1), on(2), off}));
    // Off again, and a click beside the buttons: nothing changes.
    EXPECT_EQ(Key(beside, "music_on"), "false");
    EXPECT_EQ(Key(beside, "screen"), "\"SoundOptionsFrame\"");
    // Effects off: the sound already playing goes on.
    EXPECT_EQ(Key(effectsOff, "effects_on"), "false");
    EXPECT_EQ(Key(effectsOff, "sounds_playing"), "[\"wav\\\\effect.wav\"]");
    EXPECT_EQ(Lit[2], (std::vector<uint32_t>{off, on(1), off, on(3)}));
    // Music on starts the current music again.
    EXPECT_EQ(Key(musicOn, "music_on"), "true");
    EXPECT_EQ(Key(musicOn, "music_playing"), "true");
    EXPECT_EQ(Key(effectsOn, "effects_on"), "true");
    EXPECT_EQ(Lit[3], (std::vector<uint32_t>{on(0), off, on(2), off}));
}

// The save and load screens come back to the system menu by their exit.
TEST(SystemMenu, SaveAndLoadOpenTheirScreensQuitGoesToTheTitleAtOnce) {
    std::string dir = MakeMenuFolder(3);
    // This point is the exit of both the save and the load screen.
    constexpr int EXIT_X = 546, EXIT_Y = 439;
    int title = -1;
    AwaitScreen("SystemMenuFrame");
    ClickAt(SAVE_X, SAVE_Y);
    AwaitScreen("OpenSaveScreen");
    AwaitScreen("SaveScreenStep");
    ClickAt(EXIT_X, EXIT_Y);
    AwaitScreen("SystemMenuFrame");
    // The load button stands in the same row as the save button, hence SAVE_Y.
    ClickAt(LOAD_X, SAVE_Y);
    AwaitScreen("OpenLoadScreen");
    AwaitScreen("LoadScreenStep");
    ClickAt(EXIT_X, EXIT_Y);
    AwaitScreen("SystemMenuFrame"); // an event runs: back to the menu
    RightClickAt(100, 100);
    AwaitScreen("ReopenGameMenu");
    AwaitScreen("GameMenuFrame");
    ClickAt(MENU_X, SYSTEM_Y);
    AwaitScreen("SystemMenuFrame");
    ClickAt(QUIT_GAME_X, QUIT_GAME_Y);
    AwaitScreen("ShowTitle");
    AwaitScreen("FrameProc", &title);
    // The message log may already hold entries from earlier tests in this process, so its length
    // is noted at the start and only what is added later counts.
    static size_t before;
    Play(dir, [] {
        before = PlatformMessageLog().size();
        // The event is started although the dialogue is not shown: leaving the load screen returns
        // to the system menu here because an event is running.
        ASSERT_TRUE(StartEvent(nullptr, B5u("說話").c_str(), EmptyScreenProc, 1));
        FromMenu(SystemMenu);
    });
    EXPECT_EQ(Key(title, "music"), "\"wav\\\\start.wav\"");
    // No message was logged during the whole run, so quitting asked nothing on its way to the
    // title.
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{});
}

// Without any of the menu's pictures the menu has no buttons, and every
// page can still be left: by its leave button's place or by a right click.
TEST(GameMenu, WithoutItsPicturesEveryPageCanStillBeLeft) {
    std::string dir = MakeMenuFolder(3, false);
    int noButtons = -1, back = -1;
    AwaitStoryStep("DialogueStep");
    ClickAt(EYE_X, EYE_Y);
    AwaitScreen("GameMenuFrame");
    // This is where the status button would be; the mark after it must still find GameMenuFrame.
    ClickAt(MENU_X, STATUS_Y);
    Mark(&noButtons);
    // With no buttons to click, the pages are put up directly with SetScreen from here on.
    Then([] { SetScreen(StatusOpen); });
    AwaitScreen("StatusFrame");
    ClickAt(STATUS_LEAVE_X, STATUS_LEAVE_Y);
    AwaitScreen("ReopenGameMenu");
    Then([] { SetScreen(ItemListOpen); });
    AwaitScreen("ItemListFrame");
    ClickAt(PANEL_LEAVE_X, PANEL_LEAVE_Y);
    AwaitScreen("GameMenu"); // the panel calls its exit itself
    Then([] { SetScreen(OpenBook); });
    AwaitScreen("BookFrame1");
    ClickAt(BOOK_LEAVE_X, BOOK_LEAVE_Y);
    AwaitScreen("ReopenGameMenu");
    Then([] { SetScreen(SoundOptions); });
    AwaitScreen("SoundOptionsFrame");
    RightClickAt(100, 100);
    AwaitScreen("ReopenGameMenu");
    Then([] { SetScreen(SystemMenu); });
    AwaitScreen("SystemMenuFrame");
    RightClickAt(100, 100);
    AwaitScreen("ReopenGameMenu");
    Then([] {
        // With the threshold of 1 set in the start function, 5 mana is enough for the level-up
        // notice to appear.
        GameState.Mana = 5;
        CheckManaLevelUp(ReopenGameMenu);
    });
    AwaitScreen("LevelUpWait");
    ClickAt(100, 100);
    AwaitScreen("ReopenGameMenu");
    AwaitScreen("GameMenuFrame");
    RightClickAt(100, 100);
    AwaitScreen("StoryScreen", &back);
    Play(dir, [] {
        GameSettings.LevelThresholds[1] = 1;
        StartDialogue();
    });
    EXPECT_EQ(Key(noButtons, "screen"), "\"GameMenuFrame\"") << "no buttons";
    // After all those pages the dialogue is still on its first page, so none of the clicks reached
    // it.
    EXPECT_EQ(Key(back, "dialogue_page"), "\"第一頁[BN]第二頁\"");
    EXPECT_TRUE(Has(Key(back, "messages"), "img\\\\gameenum.im4檔案不存在"));
}
