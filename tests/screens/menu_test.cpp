// The game menu over the dialogue and its pages: the status screen, the
// heavenly book, the level-up notice, the system menu and the sound
// options, run through the headless main loop in this process.
#include "tests/screens/menu_fixture.h"

#include "platform/input.h"
#include "platform/message_box.h"

using namespace menu_test;

namespace {

constexpr int EYE_X = MENU_BUTTON_X + 5, EYE_Y = MENU_BUTTON_Y + 5;

// The dialogue of "說話": frame 0 EnterStory, frame 1 the runner shows the
// text, from frame 2 on DialogueStep waits.
void StartDialogue() {
    ASSERT_TRUE(StartEvent(nullptr, B5u("說話").c_str(), EmptyScreenProc, 1));
    SetScreen(EnterStory);
}

// A page opened from the menu, as the menu's buttons do.
void FromMenu(ScreenProc page) {
    MenuCaller = ReturnFromMenu;
    MenuReturn = ReopenGameMenu;
    SetScreen(page);
}

bool Has(const std::string& json, const std::string& part) {
    return json.find(part) != std::string::npos;
}

} // namespace

TEST(GameMenu, OpensOverTheDialogueAndARightClickGoesBackToThePage) {
    std::string dir = MakeMenuFolder(3);
    static uint32_t before, after, panel, lit;
    At(3, [] {
        before = Shown(10, 10);
        PlatformScriptMouse(EYE_X, EYE_Y);
        PlatformScriptButton(0, true);
    });
    At(4, [] { PlatformScriptButton(0, false); });
    At(7, [] {
        after = Shown(10, 10);
        panel = Shown(560, 226);
        PlatformScriptMouse(MENU_X, STATUS_Y);
    });
    At(9, [] { lit = Shown(MENU_X, STATUS_Y); });
    // A left click beside the buttons and a right click in one frame.
    At(10, [] {
        PlatformScriptMouse(100, 100);
        PlatformScriptButton(0, true);
        PlatformScriptButton(1, true);
    });
    At(11, [] {
        PlatformScriptButton(0, false);
        PlatformScriptButton(1, false);
    });
    Click(13, 300, 400);
    RunScreens(dir, StartDialogue, 16);

    EXPECT_EQ(Key(3, "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(Key(4, "screen"), "\"GameMenu\"");
    EXPECT_EQ(Key(4, "sounds_playing"), "[\"wav\\\\ES017.wav\"]");
    EXPECT_EQ(Key(5, "screen"), "\"GameMenuFrame\"");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(HasRegion(States[5], i)) << i;
    EXPECT_EQ(after, before) << "the snapshot of the dialogue behind the menu";
    EXPECT_EQ(panel, Rgb(MENU_PANEL[0], MENU_PANEL[1], MENU_PANEL[2]));
    EXPECT_EQ(Key(8, "hover"), "0");
    EXPECT_EQ(lit, Rgb(200, 11, 30)) << "the hovered button";
    // Back in the dialogue on the same page, which a click then turns.
    EXPECT_EQ(Key(11, "screen"), "\"ReturnFromMenu\"");
    EXPECT_TRUE(Has(Key(11, "sounds_playing"), "ES016")) << Key(11, "sounds_playing");
    EXPECT_EQ(Key(12, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(Key(12, "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(Key(12, "dialogue_page"), "\"第一頁[BN]第二頁\"");
    EXPECT_EQ(Key(15, "dialogue_page"), "\"第二頁\"");
}

TEST(GameMenu, ARightClickWithoutACallerDoesNothing) {
    std::string dir = MakeMenuFolder(3);
    Click(3, 100, 100, 1);
    Click(5, 100, 100);
    RunScreens(
        dir,
        [] {
            MenuCaller = nullptr;
            SetScreen(GameMenu);
        },
        8);
    for (int f = 2; f < 8; ++f) {
        EXPECT_EQ(Key(f, "screen"), "\"GameMenuFrame\"") << f;
        EXPECT_EQ(Key(f, "sounds_playing"), "[]") << f;
    }
}

// Each button opens its page with the button sound; each page leads back.
TEST(GameMenu, EachButtonOpensItsPageWithTheButtonSound) {
    std::string dir = MakeMenuFolder(3);
    const struct {
        int y;
        const char* page;
        int leaveX, leaveY, button;
    } cases[] = {{STATUS_Y, "StatusOpen", STATUS_LEAVE_X, STATUS_LEAVE_Y, 0},
                 {ITEMS_Y, "ItemListOpen", PANEL_LEAVE_X, PANEL_LEAVE_Y, 0},
                 {BOOK_Y, "OpenBook", BOOK_LEAVE_X, BOOK_LEAVE_Y, 0},
                 {SYSTEM_Y, "SystemMenu", 100, 100, 1},
                 {SOUND_Y, "SoundOptions", 100, 100, 1}};
    // Frame 0 GameMenu; a page every 10 frames from frame 2.
    for (int i = 0; i < 5; ++i) {
        Click(2 + 10 * i, MENU_X, cases[i].y);
        Click(7 + 10 * i, cases[i].leaveX, cases[i].leaveY, cases[i].button);
    }
    RunScreens(
        dir, [] { FromMenu(GameMenu); }, 52);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].page);
        EXPECT_EQ(Key(3 + 10 * i, "screen"), std::string("\"") + cases[i].page + "\"");
        EXPECT_TRUE(Has(Key(3 + 10 * i, "sounds_playing"), "bbb.wav"))
            << Key(3 + 10 * i, "sounds_playing");
        EXPECT_EQ(Key(11 + 10 * i, "screen"), "\"GameMenuFrame\"");
    }
}

TEST(Status, StopsTheMusicLoopsItsSoundAndRestartsTheMusicOnLeaving) {
    std::string dir = MakeMenuFolder(3);
    static uint32_t back, level, money, leave;
    At(3, [] {
        back = Shown(200, 200);
        level = Shown(512, 100);
        money = Shown(485, 447);
        PlatformScriptMouse(STATUS_LEAVE_X, STATUS_LEAVE_Y);
    });
    At(5, [] { leave = Shown(STATUS_LEAVE_X, STATUS_LEAVE_Y); });
    Click(6, STATUS_LEAVE_X, STATUS_LEAVE_Y);
    RunScreens(
        dir,
        [] {
            PlayMusic("wav\\song.wav", 1);
            FromMenu(StatusOpen);
        },
        10);
    EXPECT_EQ(Key(2, "screen"), "\"StatusFrame\"");
    EXPECT_EQ(Key(2, "music"), "\"wav\\\\song.wav\"") << "stopped, still the current music";
    EXPECT_EQ(Key(2, "music_playing"), "false");
    EXPECT_EQ(Key(2, "sounds_playing"), "[\"wav\\\\effect.wav\"]");
    EXPECT_EQ(back, Rgb(STATUS_BACK[0], STATUS_BACK[1], STATUS_BACK[2]));
    EXPECT_EQ(level, Rgb(250, 250, 250)) << "ManaLevel 1 in the digit strip at y 94";
    EXPECT_EQ(money, Rgb(250, 250, 250)) << "Money 500 in three digits at y 442";
    EXPECT_EQ(leave, Rgb(200, 16, 30)) << "the hovered 離開";
    EXPECT_EQ(Key(7, "screen"), "\"ReopenGameMenu\"");
    EXPECT_EQ(Key(7, "music_playing"), "true");
    EXPECT_EQ(Key(7, "sounds_playing"), "[\"wav\\\\ES016.wav\"]") << "effect.wav stopped";
    EXPECT_EQ(Key(9, "screen"), "\"GameMenuFrame\"");
}

TEST(Book, WithoutTheBookOnlyLeaveAndARightClickDoesNothing) {
    std::string dir = MakeMenuFolder(3);
    static uint32_t page;
    At(3, [] { page = Shown(NEXT_X, NEXT_Y); });
    Click(4, NEXT_X, NEXT_Y);
    Click(7, 100, 100, 1);
    Click(10, BOOK_LEAVE_X, BOOK_LEAVE_Y);
    RunScreens(
        dir, [] { FromMenu(OpenBook); }, 13);
    EXPECT_EQ(Key(1, "screen"), "\"BookPage1\"");
    EXPECT_TRUE(Has(Key(1, "sounds_playing"), "ES022")) << Key(1, "sounds_playing");
    EXPECT_EQ(Key(3, "screen"), "\"BookFrame1\"");
    EXPECT_TRUE(HasRegion(States[3], 0));
    EXPECT_FALSE(HasRegion(States[3], 1)) << "no next page with Book 0";
    EXPECT_EQ(page, Rgb(FIRST_PAGE[0], FIRST_PAGE[1], FIRST_PAGE[2]));
    for (int f = 5; f <= 10; ++f)
        EXPECT_EQ(Key(f, "screen"), "\"BookFrame1\"") << f;
    EXPECT_EQ(Key(11, "screen"), "\"ReopenGameMenu\"");
    EXPECT_TRUE(Has(Key(11, "sounds_playing"), "ES016"));
}

TEST(Book, WithTheBookTheSecondStageHasTwoPages) {
    std::string dir = MakeMenuFolder(3);
    static uint32_t rest, lit, pages[4];
    At(3, [] {
        rest = Shown(NEXT_X, NEXT_Y);
        PlatformScriptMouse(NEXT_X, NEXT_Y);
    });
    At(5, [] { lit = Shown(NEXT_X, NEXT_Y); });
    Click(6, NEXT_X, NEXT_Y);
    At(10, [] { pages[0] = Shown(100, 100); });
    Click(11, PAGE_DOWN_X, PAGE_DOWN_Y);
    At(14, [] { pages[1] = Shown(100, 100); });
    Click(15, PAGE_UP_X, PAGE_UP_Y);
    At(18, [] { pages[2] = Shown(100, 100); });
    Click(19, PAGE_UP_X, PAGE_UP_Y);
    At(23, [] { pages[3] = Shown(100, 100); });
    Click(24, BOOK_LEAVE_X, BOOK_LEAVE_Y);
    RunScreens(
        dir,
        [] {
            GameState.Book = 1;
            FromMenu(OpenBook);
        },
        27);
    EXPECT_TRUE(HasRegion(States[3], 1));
    EXPECT_EQ(rest, Rgb(NEXT_REST[0], NEXT_REST[1], NEXT_REST[2])) << "copied into the page";
    EXPECT_EQ(lit, Rgb(NEXT_LIT[0], NEXT_LIT[1], NEXT_LIT[2])) << "hovered";
    EXPECT_EQ(Key(7, "screen"), "\"BookPage2\"");
    EXPECT_EQ(Key(8, "screen"), "\"BookFrame2\"");
    EXPECT_TRUE(Has(Key(8, "sounds_playing"), "ES017"));
    EXPECT_TRUE(HasRegion(States[8], 2));
    EXPECT_EQ(pages[0], Rgb(30, 31, 32));
    EXPECT_EQ(Key(12, "screen"), "\"BookPage3\"");
    EXPECT_EQ(Key(13, "screen"), "\"BookFrame2\"");
    EXPECT_FALSE(HasRegion(States[13], 2)) << "page 2 has no next page";
    EXPECT_EQ(pages[1], Rgb(40, 41, 42));
    EXPECT_EQ(Key(16, "screen"), "\"BookPage2\"");
    EXPECT_EQ(pages[2], Rgb(30, 31, 32));
    EXPECT_EQ(Key(20, "screen"), "\"OpenBook\"");
    EXPECT_EQ(Key(22, "screen"), "\"BookFrame1\"");
    EXPECT_EQ(pages[3], Rgb(FIRST_PAGE[0], FIRST_PAGE[1], FIRST_PAGE[2]));
    EXPECT_EQ(Key(25, "screen"), "\"ReopenGameMenu\"");
}

TEST(LevelUp, OneLevelPerCallUntilAThresholdOfZeroOrLess) {
    std::string dir = MakeMenuFolder(3);
    static std::vector<std::pair<int, int32_t>> got;
    got.clear();
    static uint32_t notice, digit;
    At(2, [] {
        notice = Shown(200, 160);
        digit = Shown(400, 190);
    });
    Click(4, 100, 100);
    RunScreens(
        dir,
        [] {
            int32_t* t = GameSettings.LevelThresholds;
            t[1] = 100;
            t[2] = 200;
            t[3] = 0;
            t[4] = -5;
            t[5] = 100;
            auto check = [](int32_t level, int32_t mana) {
                GameState.ManaLevel = level;
                GameState.Mana = mana;
                got.push_back({CheckManaLevelUp(EmptyScreenProc), GameState.ManaLevel});
            };
            check(1, 99);
            check(1, 100);
            check(1, 10000);
            check(GameState.ManaLevel, 10000);
            check(GameState.ManaLevel, 10000);
            check(4, 10000);
            check(256, 10000);
            check(-1, 10000);
            GameState.ManaLevel = 1;
            GameState.Mana = 100;
            MenuCaller = ReturnFromMenu;
            EXPECT_EQ(CheckManaLevelUp(ReopenGameMenu), 1);
        },
        7);
    const std::vector<std::pair<int, int32_t>> want = {{0, 1}, {1, 2}, {1, 2},   {1, 3},
                                                       {0, 3}, {0, 4}, {0, 256}, {0, -1}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(Key(1, "screen"), "\"LevelUpWait\"");
    EXPECT_EQ(Key(1, "mana_level"), "2");
    EXPECT_EQ(notice, Rgb(NOTICE[0], NOTICE[1], NOTICE[2]));
    EXPECT_EQ(digit, Rgb(250, 250, 250)) << "the level in the notice's digits";
    EXPECT_EQ(Key(4, "screen"), "\"LevelUpWait\"") << "until a click";
    EXPECT_EQ(Key(5, "screen"), "\"ReopenGameMenu\"");
}

TEST(SoundOptions, SwitchesShowTheirStateAndARightClickGoesBack) {
    std::string dir = MakeMenuFolder(3);
    static std::vector<std::vector<uint32_t>> lit;
    lit.clear();
    auto look = [](int frame) {
        At(frame, [] {
            std::vector<uint32_t> row;
            for (int i = 0; i < 4; ++i)
                row.push_back(Shown(SWITCH_X[i], SWITCH_Y));
            lit.push_back(row);
        });
    };
    look(2);
    Click(3, SWITCH_X[1], SWITCH_Y);
    look(5);
    Click(6, SWITCH_X[1], SWITCH_Y);
    Click(8, 100, 100);
    Click(10, SWITCH_X[3], SWITCH_Y);
    look(12);
    Click(13, SWITCH_X[0], SWITCH_Y);
    Click(15, SWITCH_X[2], SWITCH_Y);
    look(17);
    Click(18, 100, 100, 1);
    RunScreens(
        dir,
        [] {
            PlayMusic("wav\\song.wav", 1);
            PlaySoundFile("wav\\effect.wav", 1);
            FromMenu(SoundOptions);
        },
        21);
    auto on = [](int i) { return Rgb(SWITCH_LIT[i][0], SWITCH_LIT[i][1], SWITCH_LIT[i][2]); };
    const uint32_t off = Rgb(60, 60, 60);
    ASSERT_EQ(lit.size(), 4u);
    EXPECT_EQ(lit[0], (std::vector<uint32_t>{on(0), off, on(2), off}));
    EXPECT_EQ(Key(2, "music_on"), "true");
    EXPECT_EQ(Key(5, "music_on"), "false");
    EXPECT_EQ(Key(5, "music_playing"), "false");
    EXPECT_EQ(lit[1], (std::vector<uint32_t>{off, on(1), on(2), off}));
    // Off again, and a click beside the buttons: nothing changes.
    for (int f = 7; f <= 10; ++f) {
        EXPECT_EQ(Key(f, "music_on"), "false") << f;
        EXPECT_EQ(Key(f, "screen"), "\"SoundOptionsFrame\"") << f;
    }
    // Effects off: the sound already playing goes on.
    EXPECT_EQ(Key(12, "effects_on"), "false");
    EXPECT_EQ(Key(12, "sounds_playing"), "[\"wav\\\\effect.wav\"]");
    EXPECT_EQ(lit[2], (std::vector<uint32_t>{off, on(1), off, on(3)}));
    // Music on starts the current music again.
    EXPECT_EQ(Key(15, "music_on"), "true");
    EXPECT_EQ(Key(15, "music_playing"), "true");
    EXPECT_EQ(Key(17, "effects_on"), "true");
    EXPECT_EQ(lit[3], (std::vector<uint32_t>{on(0), off, on(2), off}));
    EXPECT_EQ(Key(19, "screen"), "\"ReopenGameMenu\"");
}

// The save and load screens come back to the system menu by their exit.
TEST(SystemMenu, SaveAndLoadOpenTheirScreensQuitGoesToTheTitleAtOnce) {
    std::string dir = MakeMenuFolder(3);
    constexpr int EXIT_X = 546, EXIT_Y = 439;
    Click(2, SAVE_X, SAVE_Y);
    Click(5, EXIT_X, EXIT_Y);
    Click(8, LOAD_X, SAVE_Y);
    Click(11, EXIT_X, EXIT_Y);
    Click(14, 100, 100, 1);
    Click(18, MENU_X, SYSTEM_Y);
    Click(21, QUIT_GAME_X, QUIT_GAME_Y);
    static size_t before;
    RunScreens(
        dir,
        [] {
            before = PlatformMessageLog().size();
            ASSERT_TRUE(StartEvent(nullptr, B5u("說話").c_str(), EmptyScreenProc, 1));
            FromMenu(SystemMenu);
        },
        25);
    EXPECT_EQ(Key(2, "screen"), "\"SystemMenuFrame\"");
    EXPECT_EQ(Key(3, "screen"), "\"OpenSaveScreen\"");
    EXPECT_EQ(Key(4, "screen"), "\"SaveScreenStep\"");
    EXPECT_EQ(Key(7, "screen"), "\"SystemMenuFrame\"");
    EXPECT_EQ(Key(9, "screen"), "\"OpenLoadScreen\"");
    EXPECT_EQ(Key(10, "screen"), "\"LoadScreenStep\"");
    EXPECT_EQ(Key(13, "screen"), "\"SystemMenuFrame\"") << "an event runs: back to the menu";
    EXPECT_EQ(Key(15, "screen"), "\"ReopenGameMenu\"");
    EXPECT_EQ(Key(20, "screen"), "\"SystemMenuFrame\"");
    EXPECT_EQ(Key(22, "screen"), "\"ShowTitle\"");
    EXPECT_EQ(Key(23, "screen"), "\"FrameProc\"");
    EXPECT_EQ(Key(23, "music"), "\"wav\\\\start.wav\"");
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{});
}

// Without any of the menu's pictures the menu has no buttons, and every
// page can still be left: by its leave button's place or by a right click.
TEST(GameMenu, WithoutItsPicturesEveryPageCanStillBeLeft) {
    std::string dir = MakeMenuFolder(3, false);
    Click(3, EYE_X, EYE_Y);
    Click(6, MENU_X, STATUS_Y);
    At(9, [] { SetScreen(StatusOpen); });
    Click(11, STATUS_LEAVE_X, STATUS_LEAVE_Y);
    At(15, [] { SetScreen(ItemListOpen); });
    Click(17, PANEL_LEAVE_X, PANEL_LEAVE_Y);
    At(21, [] { SetScreen(OpenBook); });
    Click(24, BOOK_LEAVE_X, BOOK_LEAVE_Y);
    At(27, [] { SetScreen(SoundOptions); });
    Click(29, 100, 100, 1);
    At(32, [] { SetScreen(SystemMenu); });
    Click(34, 100, 100, 1);
    At(37, [] {
        GameState.Mana = 5;
        CheckManaLevelUp(ReopenGameMenu);
    });
    Click(39, 100, 100);
    Click(42, 100, 100, 1);
    RunScreens(
        dir,
        [] {
            GameSettings.LevelThresholds[1] = 1;
            StartDialogue();
        },
        46);
    EXPECT_EQ(Key(5, "screen"), "\"GameMenuFrame\"");
    EXPECT_EQ(Key(8, "screen"), "\"GameMenuFrame\"") << "no buttons";
    EXPECT_EQ(Key(12, "screen"), "\"ReopenGameMenu\"");
    EXPECT_EQ(Key(18, "screen"), "\"GameMenu\"") << "the panel calls its exit itself";
    EXPECT_EQ(Key(25, "screen"), "\"ReopenGameMenu\"");
    EXPECT_EQ(Key(30, "screen"), "\"ReopenGameMenu\"");
    EXPECT_EQ(Key(35, "screen"), "\"ReopenGameMenu\"");
    EXPECT_EQ(Key(38, "screen"), "\"LevelUpWait\"");
    EXPECT_EQ(Key(40, "screen"), "\"ReopenGameMenu\"");
    EXPECT_EQ(Key(44, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(Key(44, "dialogue_page"), "\"第一頁[BN]第二頁\"");
    EXPECT_TRUE(Has(Key(44, "messages"), "img\\\\gameenum.im4檔案不存在"));
}
