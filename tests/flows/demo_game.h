// demo_game.h: what the flows on the demo game share: a copy of the build's
// demo, and the state lines of a headless run's output.
#pragma once

#include <string>
#include <vector>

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
