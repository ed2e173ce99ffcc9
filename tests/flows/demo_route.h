// demo_route.h: the way through the demo's days that the playthroughs
// share: the days whose morning asks how to spend the day, what each
// morning waits for (read from the built story), where the rows of a
// choice are, and the rest of a day after its morning.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "platform/big5.h"
#include "platform/files.h"
#include "story/story_file.h"
#include "tests/flows/demo_game.h"

namespace demo_flow {

// The days whose morning asks how to spend the day, in order; a route gives
// the row chosen on each (1 study, 2 play, 3 trade).
inline constexpr int ChoiceDays[12] = {6, 8, 10, 12, 14, 16, 18, 22, 24, 26, 28, 30};

// Days 1 to 5: meditate, fetch the lingzhi, train at home, stay on (the
// option chosen on each day's choice, from 1; 0 where the morning asks
// nothing).
inline constexpr int EarlyRows[6] = {0, 2, 1, 2, 0, 1};

// The centre of row r of a Select in the demo's text box (top 362, rows of
// 22 pixels).
inline int RowY(int r) {
    return 362 + 22 * r + 11;
}

inline std::string Click(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The name of day's morning event.
inline std::string MorningName(int day) {
    static const char* const first[5] = {"第一天早上", "第二天早上", "第三天早上", "第四天早上",
                                         "第五天早上"};
    return day <= 5 ? first[day - 1] : "三月" + std::to_string(day) + "日早上";
}

// The demo's built story, read once.
inline const std::list<StoryEvent>& DemoStory() {
    static std::list<StoryEvent> story;
    static bool read = false;
    if (!read) {
        read = true;
        std::string error;
        std::vector<uint8_t> bytes;
        uint32_t header = 0;
        if (ReadHostFile(DemoGame(&error) + "/story/story.sty", 1 << 24, &bytes))
            ParseStoryFile(bytes, &header, &story);
    }
    return story;
}

// What a morning waits for, in order, when its option is chosen: each large
// picture (a click ends it) and the choice (a click on the row).
struct MorningWait {
    bool choice = false;
    int rowY = 0;          // the chosen row's centre, for the choice
    bool scrollUp = false; // a large picture scrolled up from its foot
};

// The waits of the story's event of that name, read from its commands: the
// large pictures before its Select, the Select, those of the chosen
// option's branch and those after the Select. (The demo's mornings show
// their large pictures outside any IF.)
inline std::vector<MorningWait> MorningWaits(const std::string& name, int option) {
    const StoryEvent* event = nullptr;
    for (const StoryEvent& e : DemoStory())
        if (Utf8FromBig5(e.Name) == name) event = &e;
    std::vector<MorningWait> before, branch, after;
    MorningWait choice;
    choice.choice = true;
    bool chose = false;
    int options = -1; // -1 before the Select, then the options met so far
    if (event)
        for (const EventCommand& c : event->Commands) {
            if (c.Type == 0x81100001) {
                // A Select with a question shows it as its first row.
                options = 0;
                choice.rowY = RowY(option - 1 + (c.Length > 1 ? 1 : 0));
                chose = true;
            } else if (c.Type == 0x81100002 && options >= 0) {
                ++options;
            } else if (c.Type == 0x81000003) {
                options = 99;
            } else if (c.Type == 0x03100002) {
                std::string payload(reinterpret_cast<const char*>(c.Payload), c.Length);
                size_t comma = payload.find(',');
                MorningWait w;
                w.scrollUp = comma != std::string::npos && payload[comma + 1] == '2';
                if (options < 0)
                    before.push_back(w);
                else if (options == option)
                    branch.push_back(w);
                else if (options == 99)
                    after.push_back(w);
            }
        }
    std::vector<MorningWait> waits = before;
    if (chose) waits.push_back(choice);
    waits.insert(waits.end(), branch.begin(), branch.end());
    waits.insert(waits.end(), after.begin(), after.end());
    return waits;
}

// The option a route chooses on day's morning (0: none asked).
inline int RouteOption(int day, const std::vector<int>& route) {
    int option = day <= 5 ? EarlyRows[day] : 0;
    for (size_t i = 0; i < 12 && i < route.size(); ++i)
        if (ChoiceDays[i] == day) option = route[i];
    return option;
}

// The rest of a day after its morning: seven talks with the elder at
// 長老家內 on map 1 (255, 18), the last one, at 戌, its evening, ending the
// day; from day 21 the cave 明夷仙洞二 (7, 198) of map 2 leads to map 1
// first, without time. Each click waits for the screen it is meant for,
// each wait giving up after wait frames; shot (script lines) runs at the
// day's first prompt.
inline std::string RestOfDay(int day, int wait = 300, const std::string& shot = "") {
    std::string until = " " + std::to_string(wait) + "\n";
    std::string map = "click 10 10\nuntil MapFrame" + until;
    std::string prompt = "until PromptWait" + until + map;
    std::string s = "until PromptWait" + until + shot + map;
    if (day >= 21) s += Click(50, 225) + prompt;
    for (int visit = 0; visit < 7; ++visit) {
        s += Click(300, 45);
        if (visit < 6)
            s += prompt;
        else
            s += "until EndOfDayWait" + until + "click 10 10\nuntil StoryScreen" + until;
    }
    return s;
}

} // namespace demo_flow
