// demo_game.h: what the flows on the demo game share: the demo built once
// per test binary, and the state lines of a headless run's output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/support.h"

namespace demo_flow {

// The demo built into a scratch folder, once for this binary: building is
// the slow part. error is empty when it built.
inline const std::string& DemoGame(std::string* error) {
    namespace fs = std::filesystem;
    static std::string game;
    static std::string failure;
    static bool built = false;
    if (!built) {
        built = true;
        std::string bin = fs::path(ToolBinary()).parent_path().string();
        std::string setup = fs::path(GameBinary()).parent_path().string() + "/yunmira-setup";
        game = MakeTempDir() + "/demo";
        RunResult r = RunProgram(bin + "/yunmira-demo",
                                 {"build", SourceDirectory() + "/data/demo", game, "--tool",
                                  ToolBinary(), "--setup", setup, "--work", MakeTempDir()});
        if (r.exitCode != 0) failure = "demo build failed: " + r.err + r.out;
    }
    *error = failure;
    return game;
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

} // namespace demo_flow
