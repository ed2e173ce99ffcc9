// The demo game played to each of its five endings through the game binary,
// headless, with a fixed seed: from the title through thirty-one days and
// their morning events, a save into slot 0 and a load from it on day 10,
// the move to the fox temple on day 21, the month's change, the trial of the
// fourth month's first morning with the ending that the stats chose, its
// picture, the ending video and back to the title. The state is checked at
// each milestone: day, place, stats, the ending type (flag 61), the event.
//
// The script goes fast: frames of 100 ms, Left Shift held so that every
// dialogue page turns by itself; the only clicks are the choice rows, the
// large pictures, the places on the map and the end of each day. What each
// morning waits for is read from the story itself. Each day after its
// morning the fox visits the elder (a villager's talk, two hours) until
// hour 21, the last visit his evening; from day 21 it first takes the cave
// back to map 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/big5.h"
#include "platform/files.h"
#include "platform/png.h"
#include "story/story_file.h"
#include "tests/flows/demo_game.h"
#include "tests/flows/demo_route.h"
#include "tests/support/support.h"

namespace {

using namespace demo_flow;

// A morning: for each of its waits, its pages turned by the held Shift, then
// the click that ends the wait; a state line before the large picture
// scrolled up (day 29's scroll). Its last pages and the map's prompt follow
// in RestOfDay.
std::string Morning(const std::string& name, int row, size_t skip = 0) {
    std::string s;
    std::vector<MorningWait> waits = MorningWaits(name, row);
    for (size_t i = skip; i < waits.size(); ++i) {
        const MorningWait& w = waits[i];
        s += "frames 60\n";
        if (w.scrollUp) s += "state -\n";
        s += w.choice ? Click(200, w.rowY) : Click(320, 240);
    }
    return s;
}

// A whole game: the title, the name, the days and their choices (route[i]
// is the row of ChoiceDays[i]), the save and load of day 10, the trial and
// the title again. "state -" at the milestones: day 10 after the load,
// day 11, day 21, day 29's scroll, day 31, the trial's first page, after
// the ending's picture, and the title. With a folder for shots, the first
// dialogue page, the map's prompt of day 1, the item panel with the
// description of its first item on day 10 and the ending's words are shot
// there.
std::string Playthrough(const std::vector<int>& route, const std::string& shots = "") {
    auto shot = [&](const char* name) {
        return shots.empty() ? std::string() : "frames 2\nshot " + shots + "/" + name + ".png\n";
    };
    // The first morning's opening picture is clicked away here, for its
    // first page.
    std::string s =
        "frames 2\nclick 10 10\nuntil FrameProc 100\nframes 3\nclick 300 180\nframes 3\n"
        "type 小白\nframes 3\nclick 450 185\nuntil StoryScreen 30\nframes 3\n" +
        Click(320, 240) + "frames 3\n" + shot("dialogue") + "frametime 100\nhold LSHIFT\n";
    for (int day = 1; day <= 31; ++day) {
        int row = RouteOption(day, route);
        if (day == 11 || day == 21 || day == 31) s += "state -\n";
        if (day == 10) {
            // Into slot 0 from the game menu's system menu, and back out
            // of it: the menu button works only while Shift is up.
            s += "release LSHIFT\nframes 3\n";
            if (!shots.empty())
                s += Click(560, 358) + "frames 3\n" + Click(580, 263) + "frames 3\nmove 105 138\n" +
                     shot("items") + Click(310, 355) + "frames 3\nrclick 100 100\nframes 3\n";
            s += Click(560, 358) + "frames 3\n" + Click(580, 308) + "frames 3\n" + Click(259, 196) +
                 "frames 3\n" + Click(140, 105) + "frames 5\n";
            s += Click(560, 358) + "frames 3\n" + Click(580, 308) + "frames 3\n" + Click(382, 196) +
                 "frames 3\n" + Click(140, 105) +
                 "until StoryScreen 100\nframes 2\nstate -\nhold LSHIFT\n";
        }
        s += Morning(MorningName(day), row, day == 1 ? 1 : 0);
        s += RestOfDay(day, 300, day == 1 ? shot("map") : "");
    }
    // The trial: its first page under the temple at dawn, that picture
    // clicked away, its pages to the ending's picture, that one clicked
    // away with Shift up so that the ending's name stays on the page, its
    // words, its epilogue and the closing picture, the ending video, the
    // title.
    s += "release LSHIFT\nframes 2\nstate -\nhold LSHIFT\n" + Click(320, 240) +
         "frames 60\nrelease LSHIFT\nframes 2\n" + Click(320, 240) + "frames 3\nstate -\n" +
         shot("ending") + "hold LSHIFT\nframes 60\n" + Click(320, 240) + "frames 60\n" +
         Click(320, 240) + "frames 10\nrelease LSHIFT\nframes 2\nstate -\n" + Click(10, 10) +
         "until FrameProc 300\nframes 3\nstate -\n";
    return s;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

int Stat(const std::string& state, const char* key) {
    return std::atoi(JsonKey(state, key).c_str());
}

int Flag(const std::string& state, int n) {
    std::string flags = JsonKey(state, "flags");
    size_t at = 1;
    for (int i = 0; i < n; ++i)
        at = flags.find(',', at) + 1;
    return std::atoi(flags.c_str() + at);
}

// The ending type of the stats, as the day cycle writes it into flag 61
// each morning (X = mana + fame, Y = charm + sin).
int EndingType(int mana, int fame, int charm, int sin, int money) {
    int x = mana + fame, y = charm + sin;
    int byMoney = money >= 3000 ? 4 : 5;
    if (x >= 900) return y < 200 ? 1 : y < 400 ? 3 : 2;
    if (x >= 800) return y < 400 ? 3 : 2;
    if (x >= 600) return y >= 400 ? 3 : byMoney;
    if (x >= 300) return byMoney;
    return 5;
}

struct Ending {
    const char* name;
    std::vector<int> route;
    int type;
    const char* words;
};

const Ending Endings[] = {
    {"TheHeavenlyFox", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, "結局一：天狐"},
    {"TheWildFox", {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}, 2, "結局二：妖狐"},
    {"TheFoxAmongPeople", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}, 3, "結局三：人間"},
    {"TheRichFox", {1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3}, 4, "結局四：富狐"},
    {"TheLittleFox", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 5, "結局五：小狐"},
};

// The ending's name in the test's messages.
void PrintTo(const Ending& ending, std::ostream* os) {
    *os << ending.name;
}

class DemoEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(DemoEnding, PlaysFromTheTitleToItsEndingAndBack) {
    const Ending& ending = GetParam();
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    // A copy of its own: the run writes saves and "image.see".
    std::string game = MakeTempDir() + "/game";
    std::filesystem::copy(demo, game, std::filesystem::copy_options::recursive);

    std::string script = Playthrough(ending.route);
    // The benchmark of the playthroughs replays these very scripts.
    if (const char* dir = std::getenv("YUNMIRA_ENDING_SCRIPTS"))
        WriteTextFile(std::string(dir) + "/ending" + std::to_string(ending.type) + ".script",
                      script);
    auto start = std::chrono::steady_clock::now();
    RunResult r = RunHeadless(game, script, {"--seed", "19"});
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ending %d played in %.1f s\n", ending.type, seconds);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 9u) << r.out;
    EXPECT_EQ(JsonKey(s[8], "messages"), "[]") << r.err;

    // Day 10 resumed from slot 0 at its morning event.
    EXPECT_EQ(JsonKey(s[0], "running_event"), "\"三月10日早上\"") << s[0];
    EXPECT_EQ(JsonKey(s[0], "day_count"), "10");
    EXPECT_EQ(JsonKey(s[0], "place"), "\"長老家內\"");
    EXPECT_EQ(JsonKey(s[0], "book"), "0");
    // Day 11 at the elder's house, two choices behind.
    EXPECT_EQ(JsonKey(s[1], "running_event"), "\"三月11日早上\"") << s[1];
    EXPECT_EQ(JsonKey(s[1], "hour"), "5");
    // Three choices made by day 11 (days 6, 8 and 10): the studies show in
    // mana and fame, the trades in money.
    int studies = 0, trades = 0;
    for (int i = 0; i < 3; ++i) {
        studies += ending.route[i] == 1;
        trades += ending.route[i] == 3;
    }
    EXPECT_GE(Stat(s[1], "fame"), 30 * studies);
    EXPECT_LT(Stat(s[1], "fame"), 30 * studies + 20);
    EXPECT_GE(Stat(s[1], "money"), 400 * trades);
    // Day 21: the home is the fox temple.
    EXPECT_EQ(JsonKey(s[2], "running_event"), "\"三月21日早上\"") << s[2];
    EXPECT_EQ(JsonKey(s[2], "place"), "\"狐仙廟內\"");
    EXPECT_EQ(JsonKey(s[2], "day_count"), "21");
    // Day 29: the temple's scroll shown again, scrolled up from its foot.
    EXPECT_EQ(JsonKey(s[3], "running_event"), "\"三月29日早上\"") << s[3];
    EXPECT_EQ(JsonKey(s[3], "story_step"), "\"LargePictureStep\"");
    // Day 31, the last of the third month.
    EXPECT_EQ(JsonKey(s[4], "month"), "3");
    EXPECT_EQ(JsonKey(s[4], "day"), "31");
    // The trial on the fourth month's first morning, with the ending type
    // of the stats.
    EXPECT_EQ(JsonKey(s[5], "running_event"), "\"四月一日的試煉\"") << s[5];
    EXPECT_EQ(JsonKey(s[5], "month"), "4");
    EXPECT_EQ(JsonKey(s[5], "day"), "1");
    EXPECT_EQ(JsonKey(s[5], "day_count"), "32");
    EXPECT_EQ(JsonKey(s[5], "place"), "\"狐仙廟內\"");
    // The stats the route gathered give this ending, and the day cycle
    // wrote it.
    EXPECT_EQ(EndingType(Stat(s[5], "mana"), Stat(s[5], "fame"), Stat(s[5], "charm"),
                         Stat(s[5], "sin"), Stat(s[5], "money")),
              ending.type);
    EXPECT_EQ(Flag(s[5], 61), ending.type)
        << "mana " << Stat(s[5], "mana") << " fame " << Stat(s[5], "fame") << " charm "
        << Stat(s[5], "charm") << " sin " << Stat(s[5], "sin") << " money " << Stat(s[5], "money");
    // The ending's words after its picture, and the ending recorded.
    EXPECT_NE(JsonKey(s[6], "dialogue").find(ending.words), std::string::npos) << s[6];
    EXPECT_EQ(Flag(s[6], 62), ending.type);
    // The ending video, then the title.
    EXPECT_EQ(JsonKey(s[7], "screen"), "\"VideoClickWait\"") << s[7];
    EXPECT_EQ(JsonKey(s[7], "video"), "\"end.avi\"");
    EXPECT_EQ(JsonKey(s[7], "running_event"), "null");
    EXPECT_EQ(JsonKey(s[8], "screen"), "\"FrameProc\"") << s[8];
    EXPECT_EQ(JsonKey(s[8], "step"), "\"TitleStep\"");
    EXPECT_EQ(JsonKey(s[8], "video"), "null");

    // The gallery after one game: every picture of the mornings, the trial
    // and the ending seen. The groups' sizes (8, 6, 1, 6, 5, 5 and 11), each
    // group twelve entries of "image.see".
    std::vector<uint8_t> seen;
    ASSERT_TRUE(ReadHostFile(game + "/image.see", 336, &seen));
    ASSERT_EQ(seen.size(), 336u);
    auto shown = [&](int group, int place) { return Le32(seen, (group * 12 + place) * 4) != 0; };
    const int sizes[7] = {8, 6, 1, 6, 5, 5, 11};
    int full = 0;
    for (int g = 0; g < 7; ++g) {
        bool all = true;
        for (int p = 0; p < sizes[g]; ++p)
            all &= shown(g, p);
        full += all;
    }
    EXPECT_GE(full, 3) << "an ending run fills three groups of the gallery";
    // The ending's picture, its epilogue and the closing picture.
    EXPECT_TRUE(shown(6, ending.type - 1));
    EXPECT_TRUE(shown(6, ending.type + 4));
    EXPECT_TRUE(shown(6, 10));
    for (int other = 1; other <= 5; ++other)
        if (other != ending.type) {
            EXPECT_FALSE(shown(6, other - 1)) << "ending " << other << "'s picture";
        }
}

INSTANTIATE_TEST_SUITE_P(FiveEndings, DemoEnding, ::testing::ValuesIn(Endings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.name);
                         });

// The little fox's ending played in a translation: English from the demo's
// catalogue, Simplified Chinese by conversion. Each shot is the same picture
// as the original's shot of the same moment but for the text: the box, the
// portraits, the buttons and the panels stay where they are.
struct Translation {
    const char* code;
    const char* endingWords;
};

void PrintTo(const Translation& t, std::ostream* os) {
    *os << t.code;
}

class TranslatedEnding : public ::testing::TestWithParam<Translation> {};

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

Shot ReadShot(const std::string& path) {
    Shot s;
    std::string error;
    EXPECT_TRUE(ReadPngRgba(path, 640, &s.width, &s.height, &s.rgba, &error)) << path << error;
    return s;
}

// Where a shot's text is drawn: rectangles, with two pixels around them for
// the glyphs' own overhang (a serif left of its pen, an accent above its
// line).
struct TextAreas {
    const char* shot;
    std::vector<std::array<int, 4>> rects; // left, top, right, bottom
    bool Inside(int x, int y) const {
        for (const auto& r : rects)
            if (x >= r[0] - 2 && x < r[2] + 2 && y >= r[1] - 2 && y < r[3] + 2) return true;
        return false;
    }
};

// Pixels that differ inside and outside the text areas, and the bounds of
// those outside (for the message).
void CountDifferences(const Shot& a, const Shot& b, const TextAreas& areas, int* inside,
                      int* outside, std::string* where) {
    *inside = *outside = 0;
    int left = 640, top = 480, right = -1, bottom = -1;
    for (int y = 0; y < 480 && a.rgba.size() == b.rgba.size() && !a.rgba.empty(); ++y)
        for (int x = 0; x < 640; ++x) {
            size_t at = static_cast<size_t>(y * 640 + x) * 4;
            if (std::equal(&a.rgba[at], &a.rgba[at] + 3, &b.rgba[at])) continue;
            bool in = areas.Inside(x, y);
            ++*(in ? inside : outside);
            if (in) continue;
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
    *where = std::to_string(left) + "," + std::to_string(top) + " to " + std::to_string(right) +
             "," + std::to_string(bottom);
}

// Plays the route with shots into a folder of its own; the state lines.
std::vector<std::string> PlayWithShots(const std::vector<int>& route, const std::string& shots,
                                       const std::vector<std::string>& args) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    EXPECT_EQ(error, "");
    std::string game = MakeTempDir() + "/game";
    std::filesystem::copy(demo, game, std::filesystem::copy_options::recursive);
    std::vector<std::string> all{"--seed", "19"};
    all.insert(all.end(), args.begin(), args.end());
    RunResult r = RunHeadless(game, Playthrough(route, shots), all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return StateLines(r.out);
}

TEST_P(TranslatedEnding, KeepsTheOriginalsLayout) {
    const std::vector<int> route = Endings[4].route;
    static const std::string original = MakeTempDir();
    static const std::vector<std::string> originalStates = PlayWithShots(route, original, {});
    std::string shots = MakeTempDir();
    std::vector<std::string> s = PlayWithShots(route, shots, {"--lang", GetParam().code});
    ASSERT_EQ(s.size(), 9u);
    ASSERT_EQ(originalStates.size(), 9u);
    EXPECT_EQ(JsonKey(s[8], "messages"), "[]");
    EXPECT_NE(JsonKey(s[6], "dialogue").find(GetParam().endingWords), std::string::npos) << s[6];
    // The same game underneath: the same ending, event and stats.
    for (const char* key : {"running_event", "mana", "fame", "money", "flags", "items"})
        EXPECT_EQ(JsonKey(s[5], key), JsonKey(originalStates[5], key)) << key;
    // The dialogue's text box; the item panel's description and, behind the
    // panel, the frozen dialogue page; the map's prompt.
    const std::array<int, 4> textBox{180, 362, 530, 470};
    const TextAreas areas[] = {
        {"dialogue", {textBox}},
        {"ending", {textBox}},
        {"items", {{63, 400, 400, 480}, textBox}},
        {"map", {{206, 351, 560, 375}}},
    };
    for (const TextAreas& t : areas) {
        Shot a = ReadShot(original + "/" + t.shot + ".png");
        Shot b = ReadShot(shots + "/" + t.shot + ".png");
        int inside = 0, outside = 0;
        std::string where;
        CountDifferences(a, b, t, &inside, &outside, &where);
        EXPECT_EQ(outside, 0) << t.shot << ": the picture changed outside the text, " << where;
        EXPECT_GT(inside, 0) << t.shot << ": the text is not the translation";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedEnding,
                         ::testing::Values(Translation{"en", "Ending five: The Little Fox"},
                                           Translation{"zh_CN", "结局五：小狐"}),
                         [](const ::testing::TestParamInfo<Translation>& info) {
                             std::string name = info.param.code;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

} // namespace
