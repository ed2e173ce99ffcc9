// demo_route.h: the way through the demo's days that the playthroughs
// share: the days whose morning asks how to spend the day, where the rows
// of a choice are, and the rest of a day after its morning.
#pragma once

#include <string>

namespace demo_flow {

// The days whose morning asks how to spend the day, in order; a route gives
// the row chosen on each (1 study, 2 play, 3 trade).
inline constexpr int ChoiceDays[12] = {6, 8, 10, 12, 14, 16, 18, 22, 24, 26, 28, 30};

// Days 1 to 5: meditate, fetch the lingzhi, train at home, stay on (the
// row of each day's choice; 0 where the morning asks nothing).
inline constexpr int EarlyRows[6] = {0, 2, 1, 2, 0, 1};

// The centre of row r of a Select in the demo's text box (top 362, rows of
// 22 pixels).
inline int RowY(int r) {
    return 362 + 22 * r + 11;
}

inline std::string Click(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The rest of a day after its morning: seven talks with the elder at
// 長老家內 on map 1 (255, 18), the last one ending the day; from day 21 the
// cave 明夷仙洞二 (7, 198) of map 2 leads to map 1 first, without time.
// Each wait gives up after wait frames; shot (script lines) runs at the
// day's first prompt.
inline std::string RestOfDay(int day, int wait = 300, const std::string& shot = "") {
    std::string until = " " + std::to_string(wait) + "\n";
    std::string prompt = "until PromptWait" + until + "click 10 10\nframes 2\n";
    std::string s = "until PromptWait" + until + shot + "click 10 10\nframes 2\n";
    if (day >= 21) s += Click(50, 225) + prompt;
    for (int visit = 0; visit < 7; ++visit) {
        s += Click(300, 45);
        if (visit < 6)
            s += prompt;
        else
            s += "until EndOfDayWait" + until + "frames 2\nclick 10 10\nuntil StoryScreen" + until;
    }
    return s;
}

} // namespace demo_flow
