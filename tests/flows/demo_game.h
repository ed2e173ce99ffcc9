// demo_game.h: what the flows on the demo game share: a copy of the build's
// demo, and the state lines of a headless run's output.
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

// Script fragments on the demo: a new game of the fox "小白" up to its first
// dialogue page, the morning's opening picture clicked away; a click on the
// dialogue's text box; the first option row of a Select; a key pressed and
// let go.
inline const char* const NewGame =
    "until VideoClickWait 5\nclick 320 240\nuntil FrameProc 10\nframes 3\nclick 300 180\n"
    "frames 3\ntype 小白\nframes 3\nclick 450 185\nuntil StoryScreen 30\nframes 3\n"
    "click 320 240\nframes 3\n";
inline const char* const TurnPage = "click 300 400\nframes 3\n";
inline const char* const FirstOption = "click 300 395\nframes 3\n";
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
