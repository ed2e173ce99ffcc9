// The game menu of the demo game through the game binary, headless: day 1's
// first dialogue page, the menu button, the status screen and back, the item
// list (of a table lengthened to 30 items) scrolled by a row, the book, the
// sound options with the music switched off and on and the effects off
// (which "system.tvx" keeps), and two right clicks back into the dialogue,
// which goes on where it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "config/engine_config.h"
#include "platform/png.h"
#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

// A copy of the demo whose item table has 18 more items (without icons) in
// front of the twelve: 30 items, six rows, one row to scroll.
std::string DemoWithThirtyItems(const std::string& demo) {
    std::string game = MakeTempDir() + "/demo";
    fs::copy(demo, game, fs::copy_options::recursive);
    std::string table = MakeTempDir();
    RunResult dump = RunProgram(ToolBinary(), {"prop", "dump", game + "/prop.pro", table});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    std::string extra;
    for (int i = 1; i <= 18; ++i)
        extra += "item \"雜物" + std::to_string(i) + "\"\n  description \"第" + std::to_string(i) +
                 "件雜物\"\nend\n";
    WriteTextFile(table + "/items.txt", ReadTextFile(table + "/items.txt") + "\n" + extra);
    RunResult build =
        RunProgram(ToolBinary(), {"prop", "build", table + "/items.txt", game + "/prop.pro"});
    EXPECT_EQ(build.exitCode, 0) << build.err;
    return game;
}

size_t DistinctColours(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_TRUE(ReadPngRgba(png, 4096, &w, &h, &rgba, &error)) << png << ": " << error;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return colours.size();
}

} // namespace

TEST(MenuFlow, FromTheDialogueThroughEveryPageAndBack) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string game = DemoWithThirtyItems(demo);
    std::string shots = MakeTempDir();
    // (The morning's opening picture clicked away.) The menu button, then the
    // status screen, drawn once, and its "離開".
    std::string script = NewGame + "state -\n";
    script += ToTheGameMenu +
              "state -\nclick 580 240\nuntil StatusFrame\nframes 1\nstate -\nshot " + shots +
              "/status.png\nclick 40 25\nuntil GameMenuFrame\nstate -\n";
    // The item list shown: one row down, the mouse on the first cell, "離開".
    script += "click 580 263\nuntil ItemListFrame\nframes 1\nstate -\nclick 305 305\nframes 3\n"
              "move 50 72\nframes 2\nstate -\nshot " +
              shots + "/items.png\nclick 310 355\nuntil GameMenuFrame\nstate -\n";
    // The book (day 1: first stage only), drawn once, and its "離開".
    script += "click 580 286\nuntil BookFrame1\nframes 1\nstate -\nshot " + shots +
              "/book.png\nclick 580 435\nuntil GameMenuFrame\nstate -\n";
    // The sound options: music off, music on; right clicks to the dialogue,
    // whose page a click then turns.
    script += "click 580 330\nuntil SoundOptionsFrame\nstate -\nclick 285 235\nframes 2\nstate -\n"
              "click 250 235\nframes 2\nstate -\nclick 400 235\nframes 2\nstate -\n"
              "rclick 100 100\nuntil GameMenuFrame\nstate -\n"
              "rclick 100 100\nuntil StoryScreen\nstate -\n" +
              TurnPage + "state -\n";

    RunResult r = RunHeadless(game, script, {"--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 16u) << r.out;

    std::string page = JsonKey(s[0], "dialogue_page");
    EXPECT_NE(page.find("天還沒亮透"), std::string::npos) << s[0];
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"GameMenuFrame\"");
    // The status screen: its sound loops; "離開" leads back to the menu.
    EXPECT_EQ(JsonKey(s[2], "screen"), "\"StatusFrame\"");
    EXPECT_NE(JsonKey(s[2], "sounds_playing").find("effect.wav"), std::string::npos) << s[2];
    EXPECT_GT(DistinctColours(shots + "/status.png"), 200u);
    EXPECT_EQ(JsonKey(s[3], "screen"), "\"GameMenuFrame\"");
    EXPECT_EQ(JsonKey(s[3], "sounds_playing").find("effect"), std::string::npos);
    // The item list: 30 items, one row down; the first cell holds table
    // item 5, the fifth extra item from the front.
    EXPECT_EQ(JsonKey(s[4], "screen"), "\"ItemListFrame\"");
    EXPECT_EQ(JsonKey(s[4], "item_panel"), "{\"first_row\":0,\"last_first_row\":1}");
    EXPECT_EQ(JsonKey(s[5], "item_panel"), "{\"first_row\":1,\"last_first_row\":1}");
    EXPECT_EQ(JsonKey(s[5], "selected_item"), "\"雜物13\"");
    EXPECT_GT(DistinctColours(shots + "/items.png"), 200u);
    EXPECT_EQ(JsonKey(s[6], "screen"), "\"GameMenuFrame\"");
    EXPECT_EQ(JsonKey(s[6], "item_panel"), "null");
    // The book on day 1 has only its first stage.
    EXPECT_EQ(JsonKey(s[7], "screen"), "\"BookFrame1\"");
    EXPECT_EQ(JsonKey(s[7], "book"), "0");
    EXPECT_GT(DistinctColours(shots + "/book.png"), 200u);
    EXPECT_EQ(JsonKey(s[8], "screen"), "\"GameMenuFrame\"");
    // The switches.
    EXPECT_EQ(JsonKey(s[9], "screen"), "\"SoundOptionsFrame\"");
    EXPECT_EQ(JsonKey(s[9], "music_on"), "true");
    EXPECT_EQ(JsonKey(s[10], "music_on"), "false");
    EXPECT_EQ(JsonKey(s[11], "music_on"), "true");
    EXPECT_EQ(JsonKey(s[12], "effects_on"), "false");
    EXPECT_EQ(JsonKey(s[13], "screen"), "\"GameMenuFrame\"");
    // Back in the dialogue on its page, and the story goes on.
    EXPECT_EQ(JsonKey(s[14], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[14], "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(JsonKey(s[14], "dialogue_page"), page);
    EXPECT_NE(JsonKey(s[15], "dialogue_page").find("有一雙布滿皺紋的手"), std::string::npos)
        << s[15];
    EXPECT_EQ(JsonKey(s[15], "messages"), "[]") << r.err;
    // The switches as the options left them are in "system.tvx" after the
    // run.
    std::string config = ReadTextFile(game + "/system.tvx");
    ASSERT_GT(config.size(), ConfigEngineBlockOffset + BlockEffectsOffset);
    EXPECT_EQ(config[ConfigEngineBlockOffset + BlockMusicOffset], 1);
    EXPECT_EQ(config[ConfigEngineBlockOffset + BlockEffectsOffset], 0);
}
