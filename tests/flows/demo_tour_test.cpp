// The demo game toured through the game binary, headless, with a fixed
// seed: every screen a player can reach is visited once and photographed,
// and each photograph must be a real picture of the whole screen (640 x
// 480, many colours, not nearly all of it one flat colour) taken while that
// screen was up. The tour: the opening video, the title and its yes/no
// question, the gallery, the name entry, a dialogue, a choice, the game
// menu with the status screen, the item list, the book, the system menu,
// the save screen and the sound options, the map, a gathering place and its
// result, the workroom, the day count raised with the map's keys to the hot
// spring's task board and a shop with its goods page, the cave to map 2,
// the end of a day, the morning after, the load screen, and a refining in
// the den that brings the level-up notice.
#include <gtest/gtest.h>

#include <cstdlib>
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

// One leg of the tour: the input that leads to a screen, then, when shot is
// not empty, a stop there: its state line and its photograph, taken while
// the screen procedure (or its step) named was up.
struct Leg {
    std::string input;
    std::string shot;
    std::string screen;
};

// The map's prompt clicked away, then the place whose highlight's corner
// is (x, y), and the walk.
std::string GoTo(int x, int y) {
    return "until PromptWait 300\n" + Click(10, 10) + "frames 2\n" + Click(x + 20, y + 20) +
           "frames 40\n";
}

// A whole screen of one picture: at least 400 colours, and no colour
// covers more than 90 percent of it.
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
    EXPECT_GE(colours.size(), 400u) << path;
    EXPECT_LE(most, w * h * 9 / 10) << path << ": one colour covers most of it";
}

// The day count raised by n with K and Y held over no place of the map.
std::string RaiseDayCount(int n) {
    std::string s = "until PromptWait 300\n" + Click(10, 10) + "frames 2\nhold K\nhold Y\n";
    for (int i = 0; i < n; ++i)
        s += Click(620, 300) + "frames 1\n";
    return s + "release K\nrelease Y\nframes 2\n";
}

// The game menu's system menu from the dialogue's menu button.
std::string SystemMenu() {
    return Click(560, 358) + "frames 3\n" + Click(580, 308) + "frames 3\n";
}

// The item panel's cell k: the table's items, last first (the demo's 蓮子
// is cell 4, 松果 cell 8).
std::string ItemCell(int k) {
    const int columns[5] = {30, 83, 135, 189, 241}, rows[5] = {62, 116, 168, 220, 274};
    return Click(columns[k % 5] + 22, rows[k / 5] + 22);
}

std::vector<Leg> TourLegs() {
    return {
        // The opening video a second in, skipped by a click; the title and
        // the question of its last button, answered no.
        {"until VideoClickWait 5\nframes 60\n", "opening", "VideoClickWait"},
        {"click 320 240\nuntil FrameProc 100\nframes 3\n", "title", "TitleStep"},
        {Click(326, 296) + "frames 3\n", "quit", "YesNoStep"},
        {Click(383, 196) + "frames 3\n", "", ""},
        // The gallery, its endings' group, and back to the title.
        {Click(320, 260) + "frames 3\n", "gallery", "GalleryStep"},
        {Click(80, 352) + "frames 3\n", "endings", "GalleryStep"},
        {Click(90, 435) + "frames 3\n" + Click(300, 180) + "frames 3\ntype 小白\n", "name",
         "NameStep"},
        {Click(450, 185) + "until StoryScreen 30\nframes 3\n" + Click(320, 240) + "frames 3\n",
         "dialogue", "DialogueStep"},
        // The game menu from the dialogue's menu button and its pages.
        {Click(560, 358) + "frames 3\n", "gamemenu", "GameMenuFrame"},
        {Click(580, 240) + "frames 3\n", "status", "StatusFrame"},
        {Click(40, 25) + "frames 3\n" + Click(580, 263) + "frames 3\n", "items", "ItemListFrame"},
        {Click(310, 355) + "frames 3\n" + Click(580, 286) + "frames 4\n", "book", "BookFrame1"},
        {Click(580, 435) + "frames 3\n" + Click(580, 330) + "frames 3\n", "sound",
         "SoundOptionsFrame"},
        {"rclick 100 100\nframes 3\n" + Click(580, 308) + "frames 3\n", "system",
         "SystemMenuFrame"},
        {Click(259, 196) + "frames 3\n", "save", "SaveScreenStep"},
        // Into slot 0; the morning's pages and its choice (the second row,
        // meditation).
        {Click(140, 105) + "frames 5\nframetime 100\nhold LSHIFT\nframes 20\n", "choice",
         "ChoiceStep"},
        {Click(200, 417) + "frames 20\nuntil PromptWait 300\n", "prompt", "PromptWait"},
        {Click(10, 10) + "frames 2\n", "map1", "MapFrame"},
        // 蹇山: the gathering panel, one gather, its result.
        {Click(536, 106) + "frames 40\n", "gather", "GatherStep"},
        {Click(259, 196) + "frames 3\n", "gathered", "GatherResultStep"},
        // The den: its first fire (a picture and pages) on the first visit,
        // then its workroom.
        {Click(10, 10) + "frames 3\n" + Click(383, 196) + GoTo(196, 173) + Click(320, 240) +
             "frames 30\n" + GoTo(196, 173),
         "workroom", "WorkroomFrame"},
        // Day count 12, then the hot spring. The map shows the places of
        // the new day count once it opens again: a talk with the elder
        // first.
        {Click(60, 35) + "frames 3\n" + RaiseDayCount(11) + Click(300, 45) + "frames 40\n" +
             GoTo(356, 368) + "until TaskFrame 100\n",
         "taskboard", "TaskFrame"},
        // 幻異寶居: its greeting, the panel, the goods page, out again.
        {Click(335, 138) + "frames 3\n" + GoTo(93, 206) + "until ShopFrame 100\n", "shop",
         "ShopFrame"},
        {Click(231, 186) + "frames 3\n", "goods", "BuyStep"},
        // Day count 21: the cave to map 2.
        {"rclick 100 100\nframes 3\n" + Click(297, 159) + "frames 10\n" + RaiseDayCount(9) +
             Click(300, 45) + "frames 40\n" + GoTo(531, 221) + "until PromptWait 300\n" +
             Click(10, 10) + "frames 2\n",
         "map2", "MapFrame"},
        // A talk in the temple's guest rooms 廂房 at hour 19 ends the day
        // (the den's first fire took two hours of day 1); then the next
        // morning.
        {Click(243, 66) + "until EndOfDayWait 300\n", "dayend", "EndOfDayWait"},
        {Click(10, 10) + "until StoryScreen 300\nrelease LSHIFT\nframes 2\n", "morning",
         "StoryScreen"},
        // The load screen from the system menu, left again for the
        // morning.
        {SystemMenu() + Click(382, 196) + "frames 3\n", "load", "LoadScreenStep"},
        {Click(580, 447) + "frames 3\nrclick 100 100\nframes 3\nrclick 100 100\nframes 3\n", "",
         ""},
        // The morning's choice: study, whose mana passes the first level;
        // the cave back to map 1 and the den, where refining anything (the
        // lotus seeds and pine cones of the den's first fire) brings the new
        // level's notice.
        {"hold LSHIFT\nframes 30\n" + Click(200, 395) + "frames 20\nuntil PromptWait 300\n" +
             Click(10, 10) + "frames 2\n" + Click(27, 218) + "frames 40\n" + GoTo(196, 173) +
             "until WorkroomFrame 100\nframes 3\n" + Click(75, 213) + "frames 3\n" + ItemCell(4) +
             "frames 3\n" + Click(75, 213) + "frames 3\n" + ItemCell(8) + "frames 3\n" +
             Click(74, 213) + "until LevelUpWait 100\n",
         "levelup", "LevelUpWait"},
        {Click(320, 240) + "frames 3\n", "refined", "WorkroomFrame"},
    };
}

} // namespace

TEST(DemoTour, EveryScreenIsAWholePicture) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string game = MakeTempDir() + "/game";
    std::filesystem::copy(demo, game, std::filesystem::copy_options::recursive);
    // The shots (and the script) stay in the folder that YUNMIRA_TOUR_SHOTS
    // names, for a look.
    const char* keep = std::getenv("YUNMIRA_TOUR_SHOTS");
    std::string dir = keep && *keep ? keep : MakeTempDir();
    std::string script;
    std::vector<Leg> stops;
    for (const Leg& leg : TourLegs()) {
        script += leg.input;
        if (leg.shot.empty()) continue;
        stops.push_back(leg);
        script += "frames 2\nstate -\nshot " + dir + "/" + leg.shot + ".png\n";
    }

    if (keep && *keep) WriteTextFile(dir + "/tour.script", script);
    RunResult r = RunHeadless(game, script, {"--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), stops.size()) << r.out;
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(stops[i].shot);
        std::string want = "\"" + stops[i].screen + "\"";
        EXPECT_TRUE(JsonKey(s[i], "screen") == want || JsonKey(s[i], "step") == want ||
                    JsonKey(s[i], "story_step") == want)
            << s[i];
        CheckPicture(dir + "/" + stops[i].shot + ".png");
        // The notice told of the level the refining reached.
        if (stops[i].shot == "refined") {
            EXPECT_EQ(JsonKey(s[i], "mana_level"), "2");
        }
    }
}
