// demo_game.h: what the flows on the demo game share: a copy of the build's
// demo, the script fragments of its first minutes, each waiting for the
// milestone its input is meant for, and the state lines of a headless run's
// output.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/port_settings.h"
#include "platform/files.h"
#include "tests/support/support.h"

namespace demo_flow {

// A copy of the build's demo in a scratch folder, made once for this
// binary, so that the runs' saves and settings stay out of the build. error
// is empty when it was copied.
inline const std::string& DemoGame(std::string* error) {
    static std::string failure;
    static const std::string game = CopyBuiltDemo(&failure);
    *error = failure;
    return game;
}

// Script fragments on the demo. Each input waits for the milestone it is
// meant for, never for a number of frames, so that a transition that takes
// a frame longer changes nothing.

// The opening video clicked away: the title's buttons.
inline const std::string Title = "until VideoClickWait\nclick 320 240\nuntil-step TitleStep\n";
// From the title's buttons: "靈狐誕生", the fox named "小白" and OK.
inline const std::string NamedFox =
    "click 300 180\nuntil-step NameStep\ntype 小白\nclick 450 185\n";
// Then day 1's morning with its opening picture clicked away: its first
// dialogue page.
inline const std::string NameTheFox =
    NamedFox + "until-story-step LargePictureStep\nclick 320 240\nuntil-page\n";
// A new game up to its first dialogue page.
inline const std::string NewGame = Title + NameTheFox;
// A click on the dialogue's text box, up to the page it turns to.
inline const std::string TurnPage = "click 300 400\nuntil-page\n";
// The last page before a Select turned: its rows.
inline const std::string TurnToTheChoice = "click 300 400\nuntil-story-step ChoiceStep\n";
// The first option row of a Select, up to its branch's first page.
inline const std::string FirstOption = "click 300 395\nuntil-page\n";
// A key pressed for a frame and let go.
inline std::string Press(const std::string& key) {
    return "hold " + key + "\nframes 1\nrelease " + key + "\nframes 2\n";
}

// s n times over.
inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Day 1's morning from its first page: twelve pages more, the choice, its
// first row (the dew errand) and that branch's first page.
inline const std::string FirstMorning = Repeat(TurnPage, 12) + TurnToTheChoice + FirstOption;
// Then the branch's second page, the den's two and the last word, and the
// event's end: map 1 with its prompt clicked away.
inline const std::string ToTheMap =
    Repeat(TurnPage, 4) + "click 300 400\nuntil PromptWait\nclick 10 10\nuntil MapFrame\n";
// On the map: a click on the place at (x, y), the walk there, its gathering
// menu; "採集" and its result; "離開", the map again with its prompt
// clicked away.
inline std::string Walk(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nuntil-step GatherStep\n";
}
inline std::string Gather() {
    return "click 259 196\nuntil-step GatherResultStep\n";
}
inline std::string Leave() {
    return "click 383 196\nuntil PromptWait\nclick 10 10\nuntil MapFrame\n";
}
// From a dialogue page: the menu button, the game menu; its "讀取", the
// system menu; its "遊戲存檔" or "遊戲取檔", the slots.
inline const std::string ToTheGameMenu = "click 560 358\nuntil GameMenuFrame\n";
inline const std::string ToTheSystemMenu = ToTheGameMenu + "click 580 307\nuntil SystemMenuFrame\n";
inline const std::string ToTheSaveScreen =
    ToTheSystemMenu + "click 250 190\nuntil SaveScreenStep\n";
inline const std::string ToTheLoadScreen =
    ToTheSystemMenu + "click 370 190\nuntil LoadScreenStep\n";

// The JSON lines that the script's "state -" commands wrote.
inline std::vector<std::string> StateLines(const std::string& out) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (end > at && out[at] == '{') lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A test on a copy of the demo of its own, with a home of its own for the
// per-game folders, so that the port's settings and the pages read start
// from nothing.
class DemoCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        const std::string& demo = DemoGame(&error);
        ASSERT_EQ(error, "");
        game = MakeTempDir() + "/demo";
        std::filesystem::copy(demo, game, std::filesystem::copy_options::recursive);
    }

    // Runs the script headless on the copy; the states it wrote. err is
    // what it wrote on standard error.
    std::vector<std::string> Run(const std::string& script,
                                 const std::vector<std::string>& args = {"--seed", "7"}) {
        RunResult r = RunHeadless(game, script, args);
        EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
        err = r.err;
        return StateLines(r.out);
    }

    // The copy's per-game folder as the game binary names it, made. The
    // binary may be another system's program (tests/windows/wine_test.sh
    // plays the Windows one under Wine, which names the folder after the
    // Windows form of the game's path), so it is asked.
    std::string PerGame() {
        RunResult r = RunProgram(GameBinary(), {"--paths", game});
        const std::string key = "per-game folder: ";
        size_t at = r.out.find(key);
        EXPECT_NE(at, std::string::npos) << r.out << r.err;
        if (at == std::string::npos) return "";
        at += key.size();
        std::string folder = r.out.substr(at, r.out.find('\n', at) - at);
        std::filesystem::create_directories(folder);
        return folder;
    }
    // A file of the per-game folder, named by the function that names it
    // in this process.
    std::string PerGameFile(std::string (*name)()) {
        SetGameDirectory(game);
        std::string here = name();
        return PerGame() + here.substr(PerGameDirectory().size());
    }
    std::string SettingsPath() { return PerGameFile(PortSettingsPath); }
    void WriteSettings(const std::string& text) { WriteTextFile(SettingsPath(), text); }

    // Each test's own home for the per-game folders, put back after it.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", MakeTempDir().c_str()};
    std::string game, err;
};

} // namespace demo_flow
