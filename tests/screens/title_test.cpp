// The title, the name entry, the quit dialog and a new game, run through the
// headless main loop in this process.
#include "tests/screens/screens_harness.h"

#include "platform/input.h"
#include "platform/message_box.h"

using namespace screens_test;

namespace {

// The first event is set elsewhere, so a new game at home has to pass over it. The second fits
// only the home on month 3, day 1, from hour 9, which makes the earlier tries come up empty. The
// eight letters A are where the typed name goes: with 阿白 the line reads "阿白起床了".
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

TEST(Title, ButtonsLeadToTheNameEntryWhoseOkNeedsAName) {
    std::string dir = MakeTitleFolder(MORNING_AT_NINE);
    // Each of these receives the index of a recorded state while Play runs the script queued
    // below, so they can be read only after Play. One still at -1 was not reached.
    int frameProc = -1, titleStep = -1, beside = -1, nameEntry = -1, nameStep = -1, emptyLine = -1,
        afterOk = -1, back = -1, again = -1;
    AwaitScreen("FrameProc", &frameProc);
    AwaitStep("TitleStep", &titleStep);
    MoveTo(10, 10);
    Frames(1);
    Mark(&beside);
    ClickAt(NEW_GAME_X, NEW_GAME_Y);
    AwaitStep("NameEntry", &nameEntry);
    AwaitStep("NameStep", &nameStep);
    // The name entry: OK is not usable with an empty line.
    MoveTo(OK_X, OK_Y);
    Frames(1);
    Mark(&emptyLine);
    ClickAt(OK_X, OK_Y);
    Mark(&afterOk);
    TypeText("小");
    // The mouse has rested on OK since before the typing, so the change of hover from -1 to 0
    // comes from the name alone.
    Await("hover", "0");
    // A right click goes back to the four buttons; the line starts empty
    // when the entry opens again.
    RightClickAt(5, 5);
    AwaitStep("TitleMenu", &back);
    AwaitStep("TitleStep");
    ClickAt(NEW_GAME_X, NEW_GAME_Y);
    AwaitStep("NameStep");
    MoveTo(OK_X, OK_Y);
    // The mouse is back on OK with nothing typed; had 小 been kept, hover would be 0 here.
    Frames(2);
    Mark(&again);
    Play(dir, [] { SetScreen(ShowTitle); });

    EXPECT_EQ(Key(frameProc, "music"), "\"wav\\\\start.wav\"");
    EXPECT_EQ(Key(titleStep, "draw"), "\"TitleDraw\"");
    EXPECT_EQ(Key(beside, "hover"), "-1") << "no button under (10, 10)";
    EXPECT_EQ(Key(nameEntry, "sounds_playing"), "[\"wav\\\\ES017.wav\"]");
    EXPECT_EQ(Key(nameStep, "draw"), "\"NameDraw\"");
    EXPECT_EQ(Key(emptyLine, "hover"), "-1");
    EXPECT_EQ(Key(afterOk, "screen"), "\"FrameProc\"") << "OK with an empty name does nothing";
    EXPECT_EQ(Key(afterOk, "step"), "\"NameStep\"");
    // The menu state must come after the refused OK, which ties it to the right click and not to
    // the title's first opening.
    EXPECT_GT(back, afterOk);
    EXPECT_EQ(Key(again, "hover"), "-1") << "the line is empty again";
    EXPECT_EQ(Key(again, "music"), "\"wav\\\\start.wav\"");
    EXPECT_EQ(Key(again, "music_playing"), "true");
}

TEST(Title, ContinueOpensTheLoadScreen) {
    std::string dir = MakeTitleFolder(MORNING_AT_NINE);
    int beside = -1, open = -1;
    AwaitStep("TitleStep");
    // This click misses the buttons and must leave step and sounds alone, so the sound checked
    // later belongs to the click on the button.
    ClickAt(600, 400);
    Frames(1);
    Mark(&beside);
    ClickAt(300, 215);
    AwaitStep("OpenLoadScreen", &open);
    AwaitScreen("LoadScreenStep");
    Play(dir, [] { SetScreen(ShowTitle); });
    EXPECT_EQ(Key(beside, "step"), "\"TitleStep\"") << "a click beside the buttons";
    EXPECT_EQ(Key(beside, "sounds_playing"), "[]");
    EXPECT_EQ(Key(open, "sounds_playing"), "[\"wav\\\\ES017.wav\"]");
}

TEST(Title, QuitDialogNoReturnsWithTheMusicAndYesClosesWithoutAsking) {
    std::string dir = MakeTitleFolder(MORNING_AT_NINE);
    // Static because the lambda given to Then captures nothing. It is filled once the title is up,
    // so messages logged earlier do not count.
    static size_t before;
    int dialog = -1, no = -1, back = -1, quit = -1;
    AwaitStep("TitleStep");
    Then([] { before = PlatformMessageLog().size(); });
    ClickAt(QUIT_X, QUIT_Y);
    AwaitStep("QuitConfirm");
    AwaitStep("YesNoStep", &dialog);
    ClickAt(NO_X, NO_Y);
    AwaitStep("TitleMenu", &no);
    AwaitStep("TitleStep");
    Frames(1);
    Mark(&back);
    ClickAt(QUIT_X, QUIT_Y);
    AwaitStep("YesNoStep");
    ClickAt(YES_X, YES_Y);
    AwaitStep("Quit", &quit);
    // Asks for more frames than a closed window can deliver. With quit at 40, a run that went on
    // would record about 60 states, while the check allows at most 44.
    Frames(20);
    Play(dir, [] { SetScreen(ShowTitle); });
    EXPECT_EQ(Key(dialog, "draw"), "\"YesNoDraw\"");
    EXPECT_EQ(Key(no, "sounds_playing"), "[\"wav\\\\ES017.wav\"]") << "the dialog plays nothing";
    EXPECT_EQ(Key(back, "music"), "\"wav\\\\start.wav\"");
    EXPECT_EQ(Key(back, "music_playing"), "true");
    // Stops the test before the cast below: a quit of -1 would wrap to a limit of 4 and give a
    // misleading failure.
    ASSERT_GE(quit, 0);
    EXPECT_LT(States.size(), size_t(quit) + 5) << "是 closed the window";
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{}) << "no Quit? question";
}

TEST(NewGame, StartsOnDayOneAtHomeAndTriesTheHoursUntilAnEventRuns) {
    static std::string dir;
    dir = MakeTitleFolder(MORNING_AT_NINE);
    static Item* herb;
    int started = -1, talk = -1;
    AwaitScreen("EnterStoryClean", &started);
    Await("dialogue", "\"阿白起床了\"", &talk);
    Play(dir, [] {
        LoadTestItems(dir, {{"藥草", 0}});
        herb = ItemNamed("藥草");
        // These leftovers all differ from a new game's values (3 herbs, flag 7 at 9, money 77,
        // month 5), so the checks below pass only if StartNewGame resets them.
        herb->Held = 3;
        StoryFlags[7] = 9;
        GameState.Money = 77;
        GameState.Month = 5;
        // The name goes into the entry line byte by byte in Big5, two bytes a character, and must
        // be there before StartNewGame runs.
        BeginTextEntry(9, 500);
        for (unsigned char c : B5u("阿白"))
            TextEntryChar(c);
        SetScreen(StartNewGame);
    });
    EXPECT_EQ(Key(started, "fox_name"), "\"阿白\"");
    EXPECT_EQ(Key(started, "month"), "3");
    EXPECT_EQ(Key(started, "day"), "1");
    EXPECT_EQ(Key(started, "day_count"), "1");
    EXPECT_EQ(Key(started, "money"), "500");
    EXPECT_EQ(Key(started, "mana_level"), "1");
    EXPECT_EQ(Key(started, "items"), "{}");
    // Eighteen characters are the bracket, nine zeros and eight commas, that is flags 0 to 8,
    // which takes in flag 7 set above.
    EXPECT_EQ(Key(started, "flags").substr(0, 18), "[0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Key(started, "place"), "\"長老家內\"");
    // Hours 5 and 7 have no event at home; 9 has.
    EXPECT_EQ(Key(started, "hour"), "9");
    EXPECT_EQ(Key(started, "running_event"), "\"九點\"");
    EXPECT_EQ(Key(talk, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(TextEntry.Active, 0) << "the entry line is off";
}

TEST(NewGame, WithoutAFirstEventTheMessageIsShownAndTheDayGoesOnFromItsMorning) {
    // A story file without events, so no hour of the first day can find one.
    std::string dir = MakeTitleFolder("header 0\n");
    static size_t before;
    static std::vector<std::string> messages;
    int map = -1;
    // The story screen with nothing to run opens the map.
    AwaitScreen("EnterStoryClean");
    AwaitScreen("ShowPlaceMap");
    AwaitScreen("OpenMap1", &map);
    // The messages are copied when the map opens, so those of later frames stay out of the
    // comparison.
    Then([] { messages = MessagesSince(before); });
    Play(dir, [] {
        before = PlatformMessageLog().size();
        BeginTextEntry(9, 500);
        TextEntryChar('A');
        SetScreen(StartNewGame);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"找不到第1天第一個資料"});
    // The hours tried in vain are not spent: the day is back at hour 5.
    EXPECT_EQ(Key(map, "hour"), "5");
}
