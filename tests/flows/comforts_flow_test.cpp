// The port's comforts through the game binary, headless, on the demo game:
// the dialogue history (its pages and choices, its limit, scrolling and
// closing back onto the page), quick save and quick load, the screenshot
// key, auto-advance on the virtual clock, the switches in the port's
// settings and the hot keys that win over the comforts' keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "config/engine_config.h"
#include "config/port_settings.h"
#include "input/dik.h"
#include "platform/files.h"
#include "platform/png.h"
#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

// Each test has a copy of the demo and a home of its own for the per-game
// folders, so that the port's settings start from their defaults.
class ComfortsFlow : public DemoCopy {};

// The number of entries of the state's history, and entry i's text.
size_t HistorySize(const std::string& state) {
    std::string h = JsonKey(state, "history");
    size_t n = 0;
    for (size_t at = h.find("\"text\""); at != std::string::npos; at = h.find("\"text\"", at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(ComfortsFlow, TheHistoryListsTheDaysPagesAndTheChoiceAndClosesOntoThePage) {
    std::string shots = MakeTempDir();
    std::string script = NewGame + FirstMorning + "state -\n";
    // The wheel up opens it at its end; further up than its top stays at
    // the top; down as far goes back to its end, and once more down closes
    // it. A right click closes it too; the page then goes on.
    script += "wheel 1\nuntil HistoryScreen\nframes 1\nstate -\nshot " + shots + "/history.png\n";
    script += "wheel 20\nframes 2\nstate -\nwheel -20\nframes 2\nstate -\n";
    script += "wheel -1\nuntil StoryScreen\nstate -\n";
    script += "wheel 2\nuntil HistoryScreen\nrclick 100 100\nuntil StoryScreen\nstate -\n" +
              TurnPage + "state -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 7u) << err;

    std::string page = JsonKey(s[0], "dialogue_page");
    EXPECT_NE(page.find("草葉上的露水"), std::string::npos) << s[0];
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"HistoryScreen\"");
    EXPECT_EQ(JsonKey(s[1], "history_first"), JsonKey(s[1], "history_last_first"));
    // The pages as they were shown, the name filled in, the choice as one.
    std::string h = JsonKey(s[1], "history");
    EXPECT_EQ(HistorySize(s[1]), 15u) << h;
    EXPECT_EQ(h.rfind("[{\"text\":\"天還沒亮透，爐裡的炭火還紅著。", 0), 0u) << h;
    EXPECT_NE(h.find("你就叫做小白吧。」\",\"choice\":false}"), std::string::npos) << h;
    EXPECT_NE(h.find("{\"text\":\"小白：「小白……"), std::string::npos) << h;
    EXPECT_NE(h.find("{\"text\":\"◆到屋外收集露水\",\"choice\":true}"), std::string::npos) << h;
    EXPECT_NE(h.find("最有靈氣。」\",\"choice\":false}]"), std::string::npos) << h;
    int w = 0, hh = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(ReadPngRgba(shots + "/history.png", 640, &w, &hh, &rgba, &error)) << error;
    EXPECT_EQ(JsonKey(s[2], "history_first"), "0");
    EXPECT_EQ(JsonKey(s[3], "screen"), "\"HistoryScreen\"");
    EXPECT_EQ(JsonKey(s[3], "history_first"), JsonKey(s[1], "history_last_first"));
    // Closed by the wheel: the same page, waiting as before.
    EXPECT_EQ(JsonKey(s[4], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[4], "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(JsonKey(s[4], "dialogue_page"), page);
    EXPECT_EQ(JsonKey(s[5], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[5], "dialogue_page"), page);
    EXPECT_EQ(HistorySize(s[5]), 15u) << "opening and closing records nothing";
    EXPECT_NE(JsonKey(s[6], "dialogue_page").find("巳時以後"), std::string::npos) << s[6];
    EXPECT_EQ(HistorySize(s[6]), 16u);
    EXPECT_EQ(JsonKey(s[6], "messages"), "[]") << err;
}

TEST_F(ComfortsFlow, TheHistoryKeepsTheLastThreeHundredEntriesAndScrollsByWheelAndBar) {
    // A first morning of 320 short pages, then a choice.
    std::string source = "header 0x00000000\nevent \"第一天早上\"\n  id 1\n  place \"長老家內\"\n"
                         "  month 3\n  day 1\n  hours 5 7\n  priority 10\n"
                         "  SetPicture1 \"長老家內景\"\n";
    for (int i = 1; i <= 320; ++i)
        source += "  ShowText \"第" + std::to_string(i) + "頁\"\n";
    source += "  Select \"要選哪一個？\"\n    Option \"甲\"\n      ShowText \"選了甲\"\n"
              "      EndOption\n    Option \"乙\"\n      ShowText \"選了乙\"\n      EndOption\n"
              "  EndSelect\n  ShowText \"最後一頁\"\nend\n";
    std::string text = MakeTempDir() + "/story.txt";
    WriteTextFile(text, source);
    RunResult built = RunProgram(ToolBinary(), {"sty", "compile", text, game + "/story/story.sty"});
    ASSERT_EQ(built.exitCode, 0) << built.err;

    // Left Shift turns a page every other frame (the game's own key).
    std::string script = Title + NamedFox + "until-page\n" +
                         "hold LSHIFT\nuntil-story-step ChoiceStep\nrelease LSHIFT\n" +
                         "state -\n" + FirstOption + "state -\n";
    script += "wheel 1\nuntil HistoryScreen\nstate -\nwheel 3\nframes 2\nstate -\n";
    // The scroll bar's top end takes it to the first entry, the bottom end to
    // the last panel-full; Esc is a hot key (quit) and so does not close it.
    script += "click 584 41\nframes 2\nstate -\nclick 584 439\nframes 2\nstate -\n";
    script += "answer cancel\n" + Press("ESC") + "state -\nwheel -1\nuntil StoryScreen\nstate -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 8u) << err;

    EXPECT_EQ(JsonKey(s[0], "choices"), "[\"要選哪一個？\",\"甲\",\"乙\"]") << s[0];
    EXPECT_EQ(JsonKey(s[1], "dialogue_page"), "\"選了甲\"");
    std::string h = JsonKey(s[1], "history");
    EXPECT_EQ(HistorySize(s[1]), 300u);
    // 320 pages, the choice and its page: the 22 oldest are gone.
    EXPECT_EQ(h.rfind("[{\"text\":\"第23頁\",\"choice\":false}", 0), 0u) << h.substr(0, 200);
    EXPECT_NE(h.find("{\"text\":\"第320頁\",\"choice\":false},{\"text\":\"甲\",\"choice\":true},"
                     "{\"text\":\"選了甲\",\"choice\":false}]"),
              std::string::npos);
    int last = std::atoi(JsonKey(s[2], "history_last_first").c_str());
    EXPECT_GT(last, 250);
    EXPECT_LT(last, 299);
    EXPECT_EQ(JsonKey(s[2], "history_first"), std::to_string(last));
    EXPECT_EQ(JsonKey(s[3], "history_first"), std::to_string(last - 3));
    EXPECT_EQ(JsonKey(s[4], "history_first"), "0");
    EXPECT_EQ(JsonKey(s[5], "history_first"), std::to_string(last));
    EXPECT_EQ(JsonKey(s[6], "screen"), "\"HistoryScreen\"");
    EXPECT_EQ(JsonKey(s[7], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[7], "dialogue_page"), "\"選了甲\"");
}

TEST_F(ComfortsFlow, QuickSaveAndQuickLoadGoThroughTheSlotsCodeAndTouchNoSlot) {
    // F2 on the third page; the game goes on to the choice; F3, "否" goes
    // back to the page; F3, "是" loads: the morning starts again as saved,
    // its opening picture first.
    std::string script =
        NewGame + Repeat(TurnPage, 2) + Press("F2") + "state -\n" + Repeat(TurnPage, 10) +
        TurnToTheChoice + FirstOption + "state -\n" + Press("F3") +
        "until-step YesNoStep\nstate -\n" + "click 355 186\nuntil StoryScreen\nstate -\n" +
        Press("F3") + "until-step YesNoStep\nclick 231 186\nuntil-story-step LargePictureStep\n" +
        "click 320 240\nuntil-page\nstate -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 5u) << err;

    EXPECT_EQ(JsonKey(s[0], "notice"), "\"快速存檔完成\"");
    EXPECT_EQ(JsonKey(s[0], "screen"), "\"StoryScreen\"");
    EXPECT_NE(JsonKey(s[0], "dialogue_page").find("醒啦？"), std::string::npos) << s[0];
    ASSERT_TRUE(fs::exists(game + "/quick.sav"));
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_FALSE(fs::exists(game + "/f0" + std::to_string(slot) + ".sav")) << slot;
    // The quick save is a slot file like any other.
    RunResult dump = RunProgram(ToolBinary(), {"save", "dump", game + "/quick.sav"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("第一天早上"), std::string::npos) << dump.out;

    std::string page = JsonKey(s[1], "dialogue_page");
    EXPECT_EQ(JsonKey(s[1], "items"), "{\"清泉水\":2}");
    EXPECT_EQ(JsonKey(s[2], "screen"), "\"FrameProc\"");
    EXPECT_EQ(JsonKey(s[2], "step"), "\"YesNoStep\"");
    EXPECT_EQ(JsonKey(s[2], "draw"), "\"QuickLoadDraw\"");
    EXPECT_EQ(JsonKey(s[3], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[3], "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(JsonKey(s[3], "dialogue_page"), page);
    EXPECT_EQ(JsonKey(s[3], "regions"), JsonKey(s[1], "regions"));
    // Loaded: the saved event from its start, without the water given since;
    // the history starts again with the page now shown.
    EXPECT_EQ(JsonKey(s[4], "running_event"), "\"第一天早上\"");
    EXPECT_EQ(JsonKey(s[4], "items"), "{}");
    EXPECT_NE(JsonKey(s[4], "dialogue_page").find("天還沒亮透"), std::string::npos) << s[4];
    EXPECT_EQ(HistorySize(s[4]), 1u);
    EXPECT_EQ(JsonKey(s[4], "messages"), "[]") << err;
}

TEST_F(ComfortsFlow, QuickLoadWithoutAQuickSaveSaysSoAndAsksNothing) {
    std::vector<std::string> s = Run(NewGame + Press("F3") + "state -\n");
    ASSERT_EQ(s.size(), 1u) << err;
    EXPECT_EQ(JsonKey(s[0], "notice"), "\"沒有快速存檔\"");
    EXPECT_EQ(JsonKey(s[0], "screen"), "\"StoryScreen\"");
}

TEST_F(ComfortsFlow, F12WritesThePictureAsShownIntoScreenshots) {
    std::string shots = MakeTempDir();
    // Not on the name entry, nor while a key of the game's own (F) is held.
    std::string script = Title + "click 300 180\nuntil-step NameStep\n" + Press("F12") +
                         "type 小白\nclick 450 185\nuntil-story-step LargePictureStep\n" +
                         "click 320 240\nuntil-page\nhold F\nframes 1\n" + Press("F12") +
                         "release F\nframes 3\n" + "shot " + shots + "/before.png\n" +
                         Press("F12") + "state -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 1u) << err;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(game + "/screenshots"))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::string name = files[0].filename().string();
    EXPECT_EQ(JsonKey(s[0], "screenshot"), "\"screenshots\\\\" + name + "\"");
    EXPECT_NE(JsonKey(s[0], "notice").find(name), std::string::npos);
    EXPECT_EQ(name.size(), std::string("20261218-190511.png").size()) << name;
    int w = 0, h = 0, bw = 0, bh = 0;
    std::vector<uint8_t> shot, before;
    std::string error;
    ASSERT_TRUE(ReadPngRgba(files[0].string(), 640, &w, &h, &shot, &error)) << error;
    ASSERT_TRUE(ReadPngRgba(shots + "/before.png", 640, &bw, &bh, &before, &error)) << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The still dialogue page, without the notice over it.
    EXPECT_TRUE(shot == before);
}

// Every F12 saves a picture, the second and third of one second under
// names of their own; a "screenshots" that is a link out of the game folder
// takes none of them.
TEST_F(ComfortsFlow, F12SavesEveryTimeAndNeverThroughALinkOut) {
    std::vector<std::string> s =
        Run(NewGame + Press("F12") + Press("F12") + Press("F12") + "state -\n");
    ASSERT_EQ(s.size(), 1u) << err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(game + "/screenshots"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u) << err;
    EXPECT_EQ(err.find("無法儲存截圖"), std::string::npos) << err;
    for (const std::string& name : names)
        EXPECT_EQ(ReadTextFile(game + "/screenshots/" + name).substr(1, 3), "PNG") << name;
    EXPECT_NE(JsonKey(s[0], "notice").find(names.back().substr(0, 15)), std::string::npos);

    std::string outside = MakeTempDir();
    fs::remove_all(game + "/screenshots");
    fs::create_symlink(outside, game + "/screenshots");
    s = Run(NewGame + Press("F12") + "state -\n");
    ASSERT_EQ(s.size(), 1u) << err;
    EXPECT_EQ(JsonKey(s[0], "notice"), "\"無法儲存截圖\"");
    EXPECT_TRUE(fs::is_empty(outside));
}

// The auto-advance switch that cannot be kept (the per-game folder cannot
// be made) says so, in the shown language.
TEST_F(ComfortsFlow, AnAutoAdvanceSwitchThatCannotBeKeptSaysSo) {
    std::string home = MakeTempDir();
    WriteTextFile(home + "/yunmira", "a file where the folders go");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    struct Case {
        const char* language;
        const char* notice;
    } cases[] = {
        {"", "\"自動翻頁：開（無法儲存設定）\""},
        {"en", "\"Auto-advance: on (the setting could not be saved)\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> s =
            Run(NewGame + Press("A") + "state -\n", {"--seed", "7", "--lang", c.language});
        ASSERT_EQ(s.size(), 1u) << err;
        EXPECT_EQ(JsonKey(s[0], "notice"), c.notice) << c.language;
    }
}

TEST_F(ComfortsFlow, AutoAdvanceTurnsThePageOnTheVirtualClockUntilAClickStopsIt) {
    // Page 1 has 37 characters: 1500 + 37 x 80 = 4460 ms, the 298th frame.
    std::string script = NewGame + "state -\nhold A\nframes 1\nrelease A\n" +
                         "frames 295\nstate -\nframes 3\nstate -\n" +
                         "click 50 50\nframes 2\nstate -\nframes 600\nstate -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 5u) << err;
    std::string first = JsonKey(s[0], "dialogue_page");
    EXPECT_EQ(JsonKey(s[0], "auto_advance"), "false");
    EXPECT_EQ(JsonKey(s[1], "auto_advance"), "true");
    EXPECT_EQ(JsonKey(s[1], "dialogue_page"), first);
    EXPECT_NE(JsonKey(s[2], "dialogue_page"), first);
    EXPECT_NE(JsonKey(s[2], "dialogue_page").find("有一雙布滿皺紋的手"), std::string::npos) << s[2];
    // A click stops it (and, beside the text, turns the page once): the
    // page waits again.
    EXPECT_EQ(JsonKey(s[3], "auto_advance"), "false");
    EXPECT_EQ(JsonKey(s[4], "dialogue_page"), JsonKey(s[3], "dialogue_page"));
    // The choice is kept in the port's settings.
    EXPECT_NE(ReadTextFile(SettingsPath()).find("auto-advance 0\n"), std::string::npos);
}

// Space, Enter and a click on the picture beside the page's regions turn a
// dialogue page as a click on its text does; the menu tab keeps its click.
// Switched off, only a click on the text turns it, as the original did.
TEST_F(ComfortsFlow, PagesTurnWithSpaceEnterAndAClickOnThePicture) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "turn-page-anywhere 1" : "turn-page-anywhere 0");
        if (!on) WriteSettings("turn-page-anywhere 0\n");
        // On, each input turns the page it is given on; off, the page still
        // waits a few frames later.
        std::string script = NewGame + "state -\n";
        for (const char* input : {"hold SPACE\nframes 1\nrelease SPACE\n",
                                  "hold ENTER\nframes 1\nrelease ENTER\n", "click 300 100\n"})
            script += input + std::string(on ? "until-page\n" : "frames 3\n") + "state -\n";
        std::vector<std::string> s = Run(script);
        ASSERT_EQ(s.size(), 4u) << err;
        for (size_t i = 1; i < s.size(); ++i) {
            std::string before = JsonKey(s[i - 1], "dialogue_page") + JsonKey(s[i - 1], "choices");
            std::string after = JsonKey(s[i], "dialogue_page") + JsonKey(s[i], "choices");
            if (on)
                EXPECT_NE(after, before) << "step " << i;
            else
                EXPECT_EQ(after, before) << "step " << i;
        }
    }
    // The menu tab opens the game menu.
    std::vector<std::string> m = Run(NewGame + "click 560 358\nuntil GameMenuFrame\nstate -\n");
    ASSERT_EQ(m.size(), 1u) << err;
    EXPECT_EQ(JsonKey(m[0], "screen"), "\"GameMenuFrame\"");
}

TEST_F(ComfortsFlow, AutoAdvanceKeptOnInTheSettingsTurnsPagesFromTheStart) {
    WriteSettings("auto-advance 1\n");
    std::vector<std::string> s = Run(NewGame + "state -\nframes 300\nstate -\n");
    ASSERT_EQ(s.size(), 2u) << err;
    EXPECT_EQ(JsonKey(s[0], "auto_advance"), "true");
    EXPECT_NE(JsonKey(s[1], "dialogue_page"), JsonKey(s[0], "dialogue_page"));
}

TEST_F(ComfortsFlow, SwitchedOffTheKeysDoNothingAndNothingIsKept) {
    WriteSettings("history 0\nquick-save 0\nscreenshots 0\nauto-advance-key 0\n");
    std::string script = NewGame + TurnPage + "wheel 1\nframes 2\nstate -\n" + Press("F2") +
                         Press("F12") + Press("A") + "frames 400\nstate -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 2u) << err;
    EXPECT_EQ(JsonKey(s[0], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[0], "history"), "[]");
    EXPECT_EQ(JsonKey(s[1], "auto_advance"), "false");
    EXPECT_EQ(JsonKey(s[1], "dialogue_page"), JsonKey(s[0], "dialogue_page"));
    EXPECT_EQ(JsonKey(s[1], "notice"), "null");
    EXPECT_FALSE(fs::exists(game + "/quick.sav"));
    EXPECT_FALSE(fs::exists(game + "/screenshots"));
}

TEST_F(ComfortsFlow, AComfortsKeyThatIsAHotKeyStaysTheHotKeys) {
    // Hot keys 2 and 3 (which do nothing in the game) moved to F2 and F12.
    std::string config = ReadTextFile(game + "/system.tvx");
    config[ConfigEngineBlockOffset + BlockHotKeysOffset + 1] = static_cast<char>(DIK_F2);
    config[ConfigEngineBlockOffset + BlockHotKeysOffset + 2] = static_cast<char>(DIK_F12);
    WriteTextFile(game + "/system.tvx", config);
    std::string script =
        NewGame + Press("F2") + Press("F12") + "state -\n" + Press("A") + "state -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 2u) << err;
    EXPECT_EQ(JsonKey(s[0], "notice"), "null");
    EXPECT_FALSE(fs::exists(game + "/quick.sav"));
    EXPECT_FALSE(fs::exists(game + "/screenshots"));
    // A key that is no hot key still works.
    EXPECT_EQ(JsonKey(s[1], "auto_advance"), "true");
}

TEST(ComfortsScript, TheWheelTakesANonZeroNumberOfNotches) {
    std::string game = MakeTempDir();
    WriteQuietGameData(game);
    for (const char* line : {"wheel 0", "wheel", "wheel up", "wheel 101", "wheel 1 2"}) {
        RunResult r = RunHeadless(game, std::string("frames 1\n") + line + "\n");
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_NE(r.err.find(":2:"), std::string::npos) << line << ": " << r.err;
    }
    EXPECT_EQ(RunHeadless(game, "wheel -3\nframes 1\nwheel 100\nframes 1\n").exitCode, 0);
}

TEST_F(ComfortsFlow, QuickLoadFromTheTitleAsksAndNoKeepsTheTitle) {
    ASSERT_EQ(Run(NewGame + Press("F2")).size(), 0u) << err;
    ASSERT_TRUE(fs::exists(game + "/quick.sav"));
    std::string script =
        Title + Press("F3") + "until-step YesNoStep\nstate -\n" +
        "click 355 186\nuntil-step TitleStep\nstate -\n" + Press("F3") +
        "until-step YesNoStep\nclick 231 186\nuntil-story-step LargePictureStep\n" + "state -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 3u) << err;
    EXPECT_EQ(JsonKey(s[0], "step"), "\"YesNoStep\"");
    EXPECT_EQ(JsonKey(s[0], "draw"), "\"QuickLoadDraw\"");
    EXPECT_EQ(JsonKey(s[1], "step"), "\"TitleStep\"");
    EXPECT_EQ(JsonKey(s[2], "running_event"), "\"第一天早上\"");
    EXPECT_EQ(JsonKey(s[2], "fox_name"), "\"小白\"");
}

TEST_F(ComfortsFlow, QuickSaveWorksOnTheGameMenuOpenedFromTheDialogue) {
    std::string script = NewGame + ToTheGameMenu + Press("F2") +
                         "state -\nrclick 100 100\nuntil StoryScreen\nstate -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 2u) << err;
    EXPECT_EQ(JsonKey(s[0], "screen"), "\"GameMenuFrame\"");
    EXPECT_EQ(JsonKey(s[0], "notice"), "\"快速存檔完成\"");
    RunResult dump = RunProgram(ToolBinary(), {"save", "dump", game + "/quick.sav"});
    EXPECT_NE(dump.out.find("第一天早上"), std::string::npos) << dump.out;
    // The menu's right click still goes back to the dialogue.
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[1], "story_step"), "\"DialogueStep\"");
}

TEST_F(ComfortsFlow, TheQuickSaveIsTheFileSlotZeroGetsOnTheSamePage) {
    // Slot 0 through the menu button, the game menu's "讀取", the system
    // menu's "遊戲存檔"; back on the page, F2.
    std::string script = NewGame + TurnPage + ToTheSaveScreen +
                         "click 40 92\nuntil StoryScreen\nstate -\n" + Press("F2") + "state -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 2u) << err;
    EXPECT_EQ(JsonKey(s[0], "story_step"), "\"DialogueStep\"") << s[0];
    EXPECT_EQ(JsonKey(s[1], "notice"), "\"快速存檔完成\"");
    std::string slot = ReadTextFile(game + "/f00.sav"), quick = ReadTextFile(game + "/quick.sav");
    ASSERT_GE(slot.size(), 1484u);
    ASSERT_EQ(quick.size(), slot.size());
    // All but the time of saving (year .. minute, bytes 132 to 151).
    EXPECT_EQ(quick.substr(0, 132), slot.substr(0, 132));
    EXPECT_EQ(quick.substr(152), slot.substr(152));
}
