// The title, the name entry, the quit dialog and a new game, run through the
// headless main loop in this process.
#include "tests/screens/screens_harness.h"

#include "platform/input.h"
#include "platform/message_box.h"

using namespace screens_test;

namespace {

const char* const MORNING_AT_NINE = R"(header 0
event "別處"
  place "蹇山"
  ShowText "不在家"
end
event "九點"
  place "長老家內"
  month 3
  day 1
  hours 9 11
  ShowText "AAAAAAAA起床了"
end
)";

} // namespace

// Frame 0 ShowTitle, 1 TitleMenu, from 2 on TitleStep.
TEST(Title, ButtonsLeadToTheNameEntryWhoseOkNeedsAName) {
    std::string dir = MakeTitleFolder(MORNING_AT_NINE);
    At(2, [] { PlatformScriptMouse(10, 10); });
    Click(3, NEW_GAME_X, NEW_GAME_Y);
    // The name entry: OK is not usable with an empty line.
    At(6, [] { PlatformScriptMouse(OK_X, OK_Y); });
    Click(7, OK_X, OK_Y);
    Type(9, "小");
    // A right click goes back to the four buttons; the line starts empty
    // when the entry opens again.
    Click(12, 5, 5, 1);
    Click(16, NEW_GAME_X, NEW_GAME_Y);
    At(19, [] { PlatformScriptMouse(OK_X, OK_Y); });
    RunScreens(
        dir, [] { SetScreen(ShowTitle); }, 22);

    EXPECT_EQ(Key(1, "screen"), "\"FrameProc\"");
    EXPECT_EQ(Key(1, "music"), "\"wav\\\\start.wav\"");
    EXPECT_EQ(Key(2, "step"), "\"TitleStep\"");
    EXPECT_EQ(Key(2, "draw"), "\"TitleDraw\"");
    EXPECT_EQ(Key(3, "hover"), "-1") << "no button under (10, 10)";
    EXPECT_EQ(Key(4, "step"), "\"NameEntry\"");
    EXPECT_EQ(Key(4, "sounds_playing"), "[\"wav\\\\ES017.wav\"]");
    EXPECT_EQ(Key(5, "step"), "\"NameStep\"");
    EXPECT_EQ(Key(5, "draw"), "\"NameDraw\"");
    EXPECT_EQ(Key(8, "hover"), "-1");
    EXPECT_EQ(Key(9, "screen"), "\"FrameProc\"") << "OK with an empty name does nothing";
    EXPECT_EQ(Key(11, "hover"), "0") << "one character makes OK usable";
    EXPECT_EQ(Key(13, "step"), "\"TitleMenu\"");
    EXPECT_EQ(Key(14, "step"), "\"TitleStep\"");
    EXPECT_EQ(Key(18, "step"), "\"NameStep\"");
    EXPECT_EQ(Key(21, "hover"), "-1") << "the line is empty again";
    EXPECT_EQ(Key(21, "music"), "\"wav\\\\start.wav\"");
    EXPECT_EQ(Key(21, "music_playing"), "true");
}

TEST(Title, ContinueOpensTheLoadScreen) {
    std::string dir = MakeTitleFolder(MORNING_AT_NINE);
    Click(3, 600, 400);
    Click(6, 300, 215);
    RunScreens(
        dir, [] { SetScreen(ShowTitle); }, 10);
    for (int f = 4; f < 7; ++f) {
        EXPECT_EQ(Key(f, "step"), "\"TitleStep\"") << f << ": a click beside the buttons";
        EXPECT_EQ(Key(f, "sounds_playing"), "[]") << f;
    }
    EXPECT_EQ(Key(7, "step"), "\"OpenLoadScreen\"");
    EXPECT_EQ(Key(7, "sounds_playing"), "[\"wav\\\\ES017.wav\"]");
    EXPECT_EQ(Key(8, "screen"), "\"LoadScreenStep\"");
}

TEST(Title, QuitDialogNoReturnsWithTheMusicAndYesClosesWithoutAsking) {
    std::string dir = MakeTitleFolder(MORNING_AT_NINE);
    static size_t before;
    At(0, [] { before = PlatformMessageLog().size(); });
    Click(3, QUIT_X, QUIT_Y);
    Click(7, NO_X, NO_Y);
    Click(11, QUIT_X, QUIT_Y);
    Click(15, YES_X, YES_Y);
    RunScreens(
        dir, [] { SetScreen(ShowTitle); }, 40);
    EXPECT_EQ(Key(4, "step"), "\"QuitConfirm\"");
    EXPECT_EQ(Key(5, "step"), "\"YesNoStep\"");
    EXPECT_EQ(Key(5, "draw"), "\"YesNoDraw\"");
    EXPECT_EQ(Key(8, "step"), "\"TitleMenu\"") << "否";
    EXPECT_EQ(Key(8, "sounds_playing"), "[\"wav\\\\ES017.wav\"]") << "the dialog plays nothing";
    EXPECT_EQ(Key(10, "music"), "\"wav\\\\start.wav\"");
    EXPECT_EQ(Key(10, "music_playing"), "true");
    EXPECT_EQ(Key(16, "step"), "\"Quit\"");
    EXPECT_LT(States.size(), 20u) << "是 closed the window";
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{}) << "no Quit? question";
}

TEST(NewGame, StartsOnDayOneAtHomeAndTriesTheHoursUntilAnEventRuns) {
    static std::string dir;
    dir = MakeTitleFolder(MORNING_AT_NINE);
    static Item* herb;
    RunScreens(
        dir,
        [] {
            LoadTestItems(dir, {{"藥草", 0}});
            herb = ItemNamed("藥草");
            herb->Held = 3;
            StoryFlags[7] = 9;
            GameState.Money = 77;
            GameState.Month = 5;
            BeginTextEntry(9, 500);
            for (unsigned char c : B5u("阿白"))
                TextEntryChar(c);
            SetScreen(StartNewGame);
        },
        6);
    EXPECT_EQ(Key(1, "fox_name"), "\"阿白\"");
    EXPECT_EQ(Key(1, "month"), "3");
    EXPECT_EQ(Key(1, "day"), "1");
    EXPECT_EQ(Key(1, "day_count"), "1");
    EXPECT_EQ(Key(1, "money"), "500");
    EXPECT_EQ(Key(1, "mana_level"), "1");
    EXPECT_EQ(Key(1, "items"), "{}");
    EXPECT_EQ(Key(1, "flags").substr(0, 18), "[0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Key(1, "place"), "\"長老家內\"");
    // Hours 5 and 7 have no event at home; 9 has.
    EXPECT_EQ(Key(1, "hour"), "9");
    EXPECT_EQ(Key(1, "running_event"), "\"九點\"");
    EXPECT_EQ(Key(1, "screen"), "\"EnterStoryClean\"");
    EXPECT_EQ(Key(5, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(Key(5, "dialogue"), "\"阿白起床了\"");
    EXPECT_EQ(TextEntry.Active, 0) << "the entry line is off";
}

TEST(NewGame, WithoutAFirstEventTheMessageIsShownAndTheDayGoesOnFromItsMorning) {
    std::string dir = MakeTitleFolder("header 0\n");
    static size_t before;
    static int mapHour, mapFrames;
    mapHour = mapFrames = 0;
    RunScreens(
        dir,
        [] {
            before = PlatformMessageLog().size();
            MapOpenScreens[0] = [] {
                mapHour = GameState.Hour;
                ++mapFrames;
                SetScreen(EmptyScreenProc);
                return 0;
            };
            BeginTextEntry(9, 500);
            TextEntryChar('A');
            SetScreen(StartNewGame);
        },
        6);
    MapOpenScreens[0] = nullptr;
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"找不到第1天第一個資料"});
    EXPECT_EQ(mapFrames, 1) << "the story screen with nothing to run opens the map";
    EXPECT_EQ(mapHour, 5);
}
