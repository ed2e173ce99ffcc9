// The demo game played through the game binary, headless: from the title,
// a new game with a Chinese name, day 1's morning event with its opening
// picture, its pages and its choice, the map, a gather, the errand the
// choice set, gathers to hour 21, the end of the day and day 2's morning
// event. And the pictures the
// player sees first: the title and the map are drawn, with the highlight
// where the hovered region is.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/png.h"
#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

struct Rect {
    int index = -1, x = 0, y = 0, right = 0, bottom = 0;
};

// The hot region with the given index in a state line.
Rect Region(const std::string& state, int index) {
    std::string regions = JsonKey(state, "regions");
    Rect r;
    for (size_t at = regions.find('{'); at != std::string::npos; at = regions.find('{', at + 1))
        if (std::sscanf(regions.c_str() + at,
                        "{\"index\":%d,\"x\":%d,\"y\":%d,\"right\":%d,\"bottom\":%d}", &r.index,
                        &r.x, &r.y, &r.right, &r.bottom) == 5 &&
            r.index == index)
            return r;
    return Rect{};
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

Picture LoadShot(const std::string& path) {
    Picture p;
    std::string error;
    EXPECT_TRUE(ReadPngRgba(path, 4096, &p.w, &p.h, &p.rgba, &error)) << path << ": " << error;
    return p;
}

size_t DistinctColours(const Picture& p) {
    std::set<uint32_t> colours;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            colours.insert(p.At(x, y));
    return colours.size();
}

// Pixels that differ between two shots inside and outside a rectangle.
void CountChanges(const Picture& a, const Picture& b, const Rect& r, int* inside, int* outside) {
    *inside = *outside = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            bool in = x >= r.x && x < r.right && y >= r.y && y < r.bottom;
            ++(in ? *inside : *outside);
        }
}

} // namespace

TEST(DemoPlay, TitleToTheSecondMorning) {
    std::string error;
    const std::string& game = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string script = NewGame + "state -\n";
    // Day 1's morning: its pages in the text box, then the choice; the held
    // Shift turns a page as a click would.
    script += Repeat(TurnPage, 2) + "state -\n" + Repeat(TurnPage, 2) +
              "hold LSHIFT\nuntil-page\nrelease LSHIFT\nstate -\n" + TurnPage + "state -\n";
    // Seven more pages (the name's meaning, the gift of spring water, the
    // hours) reach the Select.
    script += Repeat(TurnPage, 6) + TurnToTheChoice + "state -\n" +
              // The first row of the Select: the dew errand.
              FirstOption + "state -\n";
    // The branch's second page, the den's two and the last word.
    script += Repeat(TurnPage, 4) + "click 300 400\nuntil PromptWait\nstate -\n" +
              // The map; 蹇山, the walk, one gather and back.
              "click 10 10\nuntil MapFrame\n" + Walk(564, 114) + "state -\n" + Gather() +
              "state -\nclick 10 10\nuntil-step GatherStep\n" + Leave() +
              // 長老家外 from hour 9: the errand's picture and pages, then
              // gathers there.
              "click 358 99\nuntil-story-step LargePictureStep\nstate -\n" +
              "click 300 400\nuntil-page\n" + Repeat(TurnPage, 5) +
              "click 300 400\nuntil PromptWait\nstate -\nclick 10 10\nuntil MapFrame\n" +
              Walk(358, 99) + "state -\n";
    for (int i = 0; i < 5; ++i)
        script += Gather() + "click 10 10\n" + (i < 4 ? "until-step GatherStep\n" : "");
    script += "until EndOfDayWait\nstate -\nclick 10 10\nuntil-page\nstate -\n";

    RunResult r = RunHeadless(game, script, {"--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 14u) << r.out;

    // The first morning at home, the name filled in.
    EXPECT_EQ(JsonKey(s[0], "running_event"), "\"第一天早上\"");
    EXPECT_EQ(JsonKey(s[0], "fox_name"), "\"小白\"");
    EXPECT_EQ(JsonKey(s[0], "day"), "1");
    EXPECT_EQ(JsonKey(s[0], "hour"), "5");
    EXPECT_NE(JsonKey(s[0], "dialogue_page").find("一團毛茸茸的小東西"), std::string::npos) << s[0];
    // Each click, and the held Shift, turns one page.
    EXPECT_NE(JsonKey(s[1], "dialogue_page").find("長老：「醒啦？"), std::string::npos) << s[1];
    EXPECT_NE(JsonKey(s[2], "dialogue_page").find("小白：「小白……"), std::string::npos) << s[2];
    EXPECT_NE(JsonKey(s[3], "dialogue_page").find("長老：「是啊。"), std::string::npos) << s[3];
    EXPECT_EQ(JsonKey(s[3], "story_step"), "\"DialogueStep\"");
    // Seven more turns reach the Select, its question and two rows.
    EXPECT_EQ(JsonKey(s[4], "story_step"), "\"ChoiceStep\"");
    EXPECT_EQ(JsonKey(s[4], "choices"),
              "[\"長老：「今天想做什麼呢？」\",\"◆到屋外收集露水\",\"◆留在屋裡打坐修煉\"]");
    EXPECT_EQ(JsonKey(s[4], "items"), "{\"清泉水\":2}");
    // The choice was made on the first row and its branch speaks.
    EXPECT_EQ(JsonKey(s[5], "flags").substr(0, 9), "[0,1,0,0,") << s[5];
    EXPECT_NE(JsonKey(s[5], "dialogue_page").find("草葉上的露水"), std::string::npos) << s[5];
    EXPECT_EQ(JsonKey(s[5], "items"), "{\"清泉水\":2}");
    // The event's end: map 1 with its prompt, two hours on.
    EXPECT_EQ(JsonKey(s[6], "screen"), "\"PromptWait\"");
    EXPECT_EQ(JsonKey(s[6], "step"), "\"Map1Step\"");
    EXPECT_EQ(JsonKey(s[6], "hour"), "7");
    EXPECT_EQ(JsonKey(s[6], "running_event"), "null");
    // 蹇山 reached, its panel; one gather spends two hours.
    EXPECT_EQ(JsonKey(s[7], "place"), "\"蹇山\"");
    EXPECT_EQ(JsonKey(s[7], "step"), "\"GatherStep\"");
    EXPECT_EQ(JsonKey(s[8], "step"), "\"GatherResultStep\"");
    // At 長老家外 after hour 9 the errand's event runs and moves flag 1 on
    // (flag 3 tells the den is waiting, since the morning).
    EXPECT_EQ(JsonKey(s[9], "running_event"), "\"屋外的露水\"");
    EXPECT_EQ(JsonKey(s[9], "place"), "\"長老家外\"");
    EXPECT_EQ(JsonKey(s[9], "hour"), "9");
    EXPECT_EQ(JsonKey(s[10], "flags").substr(0, 9), "[0,3,0,1,") << s[10];
    EXPECT_NE(JsonKey(s[10], "items").find("\"露水\":2"), std::string::npos) << s[10];
    EXPECT_EQ(JsonKey(s[10], "hour"), "11");
    EXPECT_EQ(JsonKey(s[11], "step"), "\"GatherStep\"");
    // Five gathers from hour 11 reach 21: the end of the day.
    EXPECT_EQ(JsonKey(s[12], "screen"), "\"EndOfDayWait\"");
    EXPECT_EQ(JsonKey(s[12], "day"), "2");
    EXPECT_EQ(JsonKey(s[12], "day_count"), "2");
    EXPECT_EQ(JsonKey(s[12], "hour"), "5");
    // Day 2's morning at home; the errand done, the elder says so.
    EXPECT_EQ(JsonKey(s[13], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[13], "running_event"), "\"第二天早上\"");
    EXPECT_EQ(JsonKey(s[13], "place"), "\"長老家內\"");
    EXPECT_EQ(JsonKey(s[13], "day"), "2");
    EXPECT_NE(JsonKey(s[13], "dialogue_page").find("早啊，小白"), std::string::npos) << s[13];
    EXPECT_EQ(JsonKey(s[13], "messages"), "[]") << r.err;
    // The morning was saved into slot 10, with its first event.
    RunResult dump = RunProgram(ToolBinary(), {"save", "dump", game + "/f10.sav"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("\nSavedEvent \"第二天早上\"\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\nDayCount 2\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\nflag 1 3\n"), std::string::npos) << dump.out;
}

// A slot written in words with the save tool, loaded from the title's
// "繼續修煉": the load screen lists it, a click resumes its saved event.
TEST(DemoPlay, ASlotMadeWithTheToolLoadsFromTheTitle) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string game = MakeTempDir() + "/game";
    fs::copy(demo, game, fs::copy_options::recursive);
    fs::remove(game + "/f10.sav");
    std::string dir = MakeTempDir();
    WriteTextFile(dir + "/slot.txt", R"(name "小白"
level 2
year 2026
month 5
day 1
hour 20
minute 30
FoxName "小白"
SavedPlace "長老家內"
SavedEvent "第二天早上"
ManaLevel 2
Money 800
Month 3
Hour 5
Day 2
DayCount 2
flag 1 3
item "露水" 2
)");
    RunResult r = RunProgram(ToolBinary(), {"save", "build", dir + "/slot.txt", game + "/f03.sav"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The load screen drawn once, its exit, the load screen again and the
    // slot.
    std::string script = Title + "click 300 220\nuntil LoadScreenStep\nframes 1\nstate -\nshot " +
                         dir + "/load.png\nclick 550 440\nuntil FrameProc\nuntil-step TitleStep\n" +
                         "state -\nclick 300 220\nuntil LoadScreenStep\n" +
                         "click 40 305\nuntil-page\nstate -\n";
    r = RunHeadless(game, script, {"--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 3u) << r.out;
    EXPECT_EQ(JsonKey(s[0], "slots"),
              "[null,null,null,{\"name\":\"小白\",\"level\":2,\"date\":\"2026-05-01 "
              "20:30\"},null,null,null,null,null,null,null]");
    // The slot's name and date are written over the demo's picture.
    Picture shot = LoadShot(dir + "/load.png");
    int white = 0;
    for (int y = 296; y < 343; ++y)
        for (int x = 32; x < 252; ++x)
            white += shot.At(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 50);
    // The exit goes back to the title while no game runs.
    EXPECT_EQ(JsonKey(s[1], "step"), "\"TitleStep\"");
    EXPECT_EQ(JsonKey(s[2], "running_event"), "\"第二天早上\"");
    EXPECT_EQ(JsonKey(s[2], "money"), "800");
    EXPECT_EQ(JsonKey(s[2], "items"), "{\"露水\":2}");
    EXPECT_NE(JsonKey(s[2], "dialogue_page").find("早啊，小白"), std::string::npos) << s[2];
    EXPECT_EQ(JsonKey(s[2], "messages"), "[]") << r.err;
}

// The title with the mouse over its first button and the map with the mouse
// over 長老家外: both drawn, and the highlight lies in the hovered region.
TEST(DemoPlay, TitleAndMapDrawTheHoverHighlight) {
    std::string error;
    const std::string& game = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string dir = MakeTempDir();
    // The hover is drawn in the frames after the mouse moves.
    std::string script = Title + "move 320 186\nframes 3\nstate -\nshot " + dir +
                         "/title_hover.png\nmove 600 20\nframes 3\nstate -\nshot " + dir +
                         "/title_plain.png\n";
    // Through the morning to the map (the held Shift turns the pages, the
    // first row chosen), then to hour 9 when 長老家外 shows.
    script += NameTheFox + "state -\nhold LSHIFT\nuntil-story-step ChoiceStep\nrelease LSHIFT\n" +
              FirstOption + "hold LSHIFT\nuntil PromptWait\nrelease LSHIFT\nclick 10 10\n" +
              "until MapFrame\n" + Walk(564, 114) + Gather() +
              "click 10 10\nuntil-step GatherStep\n" + Leave() +
              "move 358 99\nframes 3\nstate -\nshot " + dir +
              "/map_hover.png\nmove 630 470\nframes 3\nstate -\nshot " + dir + "/map_plain.png\n";
    RunResult r = RunHeadless(game, script, {"--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 5u) << r.out;

    const struct {
        const char* name;
        const std::string& hovered;
        const std::string& plain;
        int region;
    } cases[] = {
        {"title", s[0], s[1], 0},
        {"map", s[3], s[4], 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonKey(c.hovered, "hover"), std::to_string(c.region)) << c.hovered;
        EXPECT_EQ(JsonKey(c.plain, "hover"), "-1") << c.plain;
        Rect rect = Region(c.hovered, c.region);
        ASSERT_EQ(rect.index, c.region) << c.hovered;
        Picture hovered = LoadShot(dir + "/" + c.name + "_hover.png");
        Picture plain = LoadShot(dir + "/" + c.name + "_plain.png");
        ASSERT_EQ(hovered.w, 640);
        ASSERT_EQ(hovered.h, 480);
        ASSERT_EQ(plain.w, 640);
        ASSERT_EQ(plain.h, 480);
        // A drawn picture, not a blank or a flat fill.
        EXPECT_GT(DistinctColours(hovered), 200u);
        EXPECT_GT(DistinctColours(plain), 200u);
        // The highlight changes the hovered region and nothing else much
        // (the map's fox may stand still, the title has nothing moving).
        int inside = 0, outside = 0;
        CountChanges(hovered, plain, rect, &inside, &outside);
        int area = (rect.right - rect.x) * (rect.bottom - rect.y);
        EXPECT_GT(inside, area / 10) << "inside " << inside << " of " << area;
        EXPECT_LT(outside, inside / 4) << "outside " << outside;
    }
}

// The opening video plays its pictures until a click skips it; the title's
// gallery then shows the tower's picture, seen in an earlier game, as a
// thumbnail that opens full size, and goes back to its page and the title.
TEST(DemoPlay, OpeningVideoSkippedThenTheGalleryFullSizeAndBack) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    // A copy of the folder: the gallery's record belongs to this test.
    std::string game = MakeTempDir() + "/demo";
    fs::copy(demo, game, fs::copy_options::recursive);
    std::string seen(336, '\0');
    seen[2 * 12 * 4] = 1; // "EE001", group "向", place 0
    WriteTextFile(game + "/image.see", seen);
    std::string dir = MakeTempDir();
    // The clip's pictures half a second apart; then the title, the gallery,
    // group 向 (whose first thumbnail is region 11), the picture full size
    // and drawn once, back to the page and the title.
    std::string script = "until VideoClickWait\nframes 15\nstate -\nshot " + dir +
                         "/video1.png\nframes 15\nshot " + dir + "/video2.png\n" +
                         "click 320 240\nuntil-step TitleStep\nstate -\n" +
                         "click 320 260\nuntil-step GalleryStep\nstate -\n" +
                         "click 80 192\nuntil-region 11\nstate -\n" +
                         "click 280 100\nuntil-step GalleryViewStep\nframes 1\nstate -\nshot " +
                         dir + "/full.png\n" + "click 300 300\nuntil-step GalleryStep\nstate -\n" +
                         "click 90 435\nuntil-step TitleStep\nstate -\n";
    RunResult r = RunHeadless(game, script, {"--seed", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 7u) << r.out;
    EXPECT_EQ(JsonKey(s[0], "screen"), "\"VideoClickWait\"");
    EXPECT_EQ(JsonKey(s[0], "video"), "\"open.avi\"");
    Picture a = LoadShot(dir + "/video1.png"), b = LoadShot(dir + "/video2.png");
    EXPECT_GT(DistinctColours(a), 50u) << "a picture of the clip";
    int inside = 0, outside = 0;
    CountChanges(a, b, Rect{0, 0, 0, 0, 0}, &inside, &outside);
    EXPECT_GT(outside, 1000) << "the clip moves on";
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"FrameProc\"") << "the click goes to the title";
    EXPECT_EQ(JsonKey(s[1], "video"), "null");
    EXPECT_EQ(JsonKey(s[1], "music"), "\"wav\\\\start.wav\"");
    EXPECT_EQ(JsonKey(s[2], "step"), "\"GalleryStep\"");
    EXPECT_EQ(Region(s[2], 11).right, 0) << "nothing of group 赫 is seen";
    EXPECT_EQ(JsonKey(s[3], "step"), "\"GalleryStep\"");
    EXPECT_EQ(Region(s[3], 11).x, 200) << "EE001's thumbnail";
    EXPECT_EQ(Region(s[3], 9).right, 0) << "no second page for 向";
    EXPECT_EQ(JsonKey(s[4], "step"), "\"GalleryViewStep\"");
    EXPECT_EQ(JsonKey(s[4], "music"), "\"wav\\\\start.wav\"");
    EXPECT_GT(DistinctColours(LoadShot(dir + "/full.png")), 50u);
    EXPECT_EQ(JsonKey(s[5], "step"), "\"GalleryStep\"");
    EXPECT_EQ(JsonKey(s[6], "step"), "\"TitleStep\"");
    EXPECT_EQ(JsonKey(s[6], "messages"), "[]");
}

// The input method on the demo's name entry: text input is on only while the
// entry line has focus, and a composition shows at the caret, in grey, until
// typed text commits it.
TEST(DemoPlay, TheInputMethodComposesOnlyInTheNameEntry) {
    std::string error;
    const std::string& game = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string dir = MakeTempDir();
    std::string script = Title + "state -\ncompose 小\nstate -\n" +
                         "click 300 180\nuntil-step NameStep\nframes 1\nshot " + dir +
                         "/plain.png\ncompose 小白\nframes 1\nstate -\nshot " + dir +
                         "/composing.png\ntype 小白\nframes 1\nstate -\n" +
                         "click 450 185\nuntil StoryScreen\nstate -\n";
    RunResult r = RunHeadless(game, script, {"--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 5u) << r.out;
    EXPECT_EQ(JsonKey(s[0], "text_input"), "false") << "the title takes keys, not text";
    EXPECT_EQ(JsonKey(s[1], "composition"), "null") << "nothing composes on the title";
    EXPECT_EQ(JsonKey(s[2], "text_input"), "true");
    EXPECT_EQ(JsonKey(s[2], "composition"), "\"小白\"");
    EXPECT_EQ(JsonKey(s[2], "fox_name"), "\"\"");
    EXPECT_EQ(JsonKey(s[3], "composition"), "null");
    EXPECT_EQ(JsonKey(s[4], "fox_name"), "\"小白\"");
    EXPECT_EQ(JsonKey(s[4], "text_input"), "false") << "the entry closed";
    // The composition is drawn at the caret: grey pixels on the entry line.
    Picture plain = LoadShot(dir + "/plain.png"), composing = LoadShot(dir + "/composing.png");
    int grey = 0;
    for (int y = 190; y < 225; ++y)
        for (int x = 300; x < 420; ++x)
            grey += composing.At(x, y) == 0x808080 && plain.At(x, y) != 0x808080;
    EXPECT_GT(grey, 20);
}
