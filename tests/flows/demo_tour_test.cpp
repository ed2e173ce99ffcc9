// The demo game toured through the game binary, headless, with a fixed
// seed: every screen a player can reach is visited once and photographed,
// and each photograph must be a real picture of the whole screen (640 x
// 480, many colours, not nearly all of it one flat colour) taken while that
// screen was up. The tour: the opening video, the title, the gallery, the
// name entry, a dialogue, a choice,
// the game menu with the status screen, the item list, the book, the system
// menu, the save screen and the sound options, the map, a gathering place
// and its result, the workroom, the day count raised with the map's keys to
// the hot spring's task board and a shop with its goods page, the cave to
// map 2, the end of a day, the morning after, and the load screen.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/png.h"
#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

using demo_flow::DemoGame;
using demo_flow::StateLines;

// The mouse over (x, y) for two frames, then a click there: some screens
// light the button under the mouse a frame before they take its click.
std::string Click(int x, int y) {
    std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return "move " + at + "frames 2\nclick " + at;
}

struct Stop {
    std::string shot;   // file name of the photograph
    std::string screen; // the screen procedure (or step) that must be up
};

// The script and its stops: each stop writes its state line and its shot.
struct Tour {
    std::string script;
    std::vector<Stop> stops;
    std::string dir;
    void At(const std::string& name, const std::string& screen) {
        stops.push_back({name, screen});
        script += "frames 2\nstate -\nshot " + dir + "/" + name + ".png\n";
    }
    void Add(const std::string& s) { script += s; }
};

// The map's prompt clicked away, then the place whose highlight's corner
// is (x, y), and the walk.
std::string GoTo(int x, int y) {
    return "until PromptWait 300\n" + Click(10, 10) + "frames 2\n" + Click(x + 20, y + 20) +
           "frames 40\n";
}

// A whole screen of one picture: at least 200 colours, and no colour
// covers more than 90 percent of it (the end of the day is a message
// scroll on black).
void CheckPicture(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(ReadPngRgba(path, 4096, &w, &h, &rgba, &error)) << path << ": " << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    std::map<uint32_t, int> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        ++colours[uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]];
    int most = 0;
    for (const auto& c : colours)
        most = std::max(most, c.second);
    EXPECT_GE(colours.size(), 200u) << path;
    EXPECT_LE(most, w * h * 9 / 10) << path << ": one colour covers most of it";
}

} // namespace

TEST(DemoTour, EveryScreenIsAWholePicture) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string game = MakeTempDir() + "/game";
    std::filesystem::copy(demo, game, std::filesystem::copy_options::recursive);
    Tour t;
    t.dir = MakeTempDir();

    // The opening video a second in, skipped by a click; the title.
    t.Add("until VideoClickWait 5\nframes 60\n");
    t.At("opening", "VideoClickWait");
    t.Add("click 320 240\nuntil FrameProc 100\nframes 3\n");
    t.At("title", "TitleStep");
    // The gallery, its endings' group, and back to the title.
    t.Add(Click(320, 260) + "frames 3\n");
    t.At("gallery", "GalleryStep");
    t.Add(Click(80, 352) + "frames 3\n");
    t.At("endings", "GalleryStep");
    t.Add(Click(90, 435) + "frames 3\n");
    t.Add(Click(300, 180) + "frames 3\ntype 小白\n");
    t.At("name", "NameStep");
    t.Add(Click(450, 185) + "until StoryScreen 30\nframes 3\n");
    t.At("dialogue", "DialogueStep");
    // The game menu from the dialogue's menu button and its pages.
    t.Add(Click(560, 358) + "frames 3\n");
    t.At("gamemenu", "GameMenuFrame");
    t.Add(Click(580, 240) + "frames 3\n");
    t.At("status", "StatusFrame");
    t.Add(Click(40, 25) + "frames 3\n" + Click(580, 263) + "frames 3\n");
    t.At("items", "ItemListFrame");
    t.Add(Click(310, 355) + "frames 3\n" + Click(580, 286) + "frames 4\n");
    t.At("book", "BookFrame1");
    t.Add(Click(580, 435) + "frames 3\n" + Click(580, 330) + "frames 3\n");
    t.At("sound", "SoundOptionsFrame");
    t.Add("rclick 100 100\nframes 3\n" + Click(580, 308) + "frames 3\n");
    t.At("system", "SystemMenuFrame");
    t.Add(Click(259, 196) + "frames 3\n");
    t.At("save", "SaveScreenStep");
    t.Add(Click(140, 105) + "frames 5\n");
    // The morning's pages and its choice (the second row, meditation).
    t.Add("frametime 100\nhold LSHIFT\nframes 20\n");
    t.At("choice", "ChoiceStep");
    t.Add(Click(200, 417) + "frames 20\nuntil PromptWait 300\n");
    t.At("prompt", "PromptWait");
    t.Add(Click(10, 10) + "frames 2\n");
    t.At("map1", "MapFrame");
    // 蹇山: the gathering panel, one gather, its result.
    t.Add(Click(536, 106) + "frames 40\n");
    t.At("gather", "GatherStep");
    t.Add(Click(259, 196) + "frames 3\n");
    t.At("gathered", "GatherResultStep");
    t.Add(Click(10, 10) + "frames 3\n" + Click(383, 196));
    // The den's workroom.
    t.Add(GoTo(196, 173));
    t.At("workroom", "WorkroomFrame");
    t.Add(Click(60, 35) + "frames 3\n");
    // Day count 12 with K and Y held on no place, then the hot spring.
    t.Add("until PromptWait 300\n" + Click(10, 10) + "frames 2\nhold K\nhold Y\n");
    for (int i = 0; i < 11; ++i)
        t.Add(Click(620, 300) + "frames 1\n");
    // The map shows the places of the new day count once it opens again:
    // a talk with the elder first.
    t.Add("release K\nrelease Y\nframes 2\n" + Click(300, 45) + "frames 40\n" + GoTo(356, 368) +
          "until TaskFrame 100\n");
    t.At("taskboard", "TaskFrame");
    t.Add(Click(335, 138) + "frames 3\n");
    // 幻異寶居: its greeting, the panel, the goods page, out again.
    t.Add(GoTo(93, 206) + "until ShopFrame 100\n");
    t.At("shop", "ShopFrame");
    t.Add(Click(231, 186) + "frames 3\n");
    t.At("goods", "BuyStep");
    t.Add("rclick 100 100\nframes 3\n" + Click(297, 159) + "frames 10\n");
    // Day count 21: the cave to map 2.
    t.Add("until PromptWait 300\n" + Click(10, 10) + "frames 2\nhold K\nhold Y\n");
    for (int i = 0; i < 9; ++i)
        t.Add(Click(620, 300) + "frames 1\n");
    t.Add("release K\nrelease Y\nframes 2\n" + Click(300, 45) + "frames 40\n" + GoTo(531, 221) +
          "until PromptWait 300\n" + Click(10, 10) + "frames 2\n");
    t.At("map2", "MapFrame");
    // Two talks in the temple's guest rooms 廂房 from hour 17 end the day;
    // then the next morning.
    t.Add(Click(243, 66) + "frames 25\nuntil PromptWait 300\n" + Click(10, 10) + "frames 2\n" +
          Click(243, 66) + "until EndOfDayWait 300\n");
    t.At("dayend", "EndOfDayWait");
    t.Add(Click(10, 10) + "until StoryScreen 300\nrelease LSHIFT\nframes 2\n");
    t.At("morning", "StoryScreen");
    // The load screen from the system menu.
    t.Add(Click(560, 358) + "frames 3\n" + Click(580, 308) + "frames 3\n" + Click(382, 196) +
          "frames 3\n");
    t.At("load", "LoadScreenStep");

    RunResult r = RunHeadless(game, t.script, {"--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), t.stops.size()) << r.out;
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(t.stops[i].shot);
        std::string want = "\"" + t.stops[i].screen + "\"";
        EXPECT_TRUE(JsonKey(s[i], "screen") == want || JsonKey(s[i], "step") == want ||
                    JsonKey(s[i], "story_step") == want)
            << s[i];
        CheckPicture(t.dir + "/" + t.stops[i].shot + ".png");
    }
}
