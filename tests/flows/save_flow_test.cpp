// Saving and loading in the demo game through the game binary, headless:
// day 1's dialogue on its third page, the menu button, "讀取", "遊戲存檔"
// and slot 0, back in the dialogue on the same page; a page on, then the
// menu again, "遊戲取檔" and slot 0: the event starts again from its first
// page with the game as it was saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

} // namespace

TEST(SaveFlow, SavedInADialogueThroughTheMenuAndLoadedFromItsStart) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string game = MakeTempDir() + "/demo";
    fs::copy(demo, game, fs::copy_options::recursive);
    for (const char* f : {"f00.sav", "f00.sav.bak", "f10.sav"})
        fs::remove(game + "/" + f);
    std::string script = NewGame + Repeat(TurnPage, 2) + "state -\n";
    // The menu button, "讀取", "遊戲存檔", slot 0.
    script += ToTheSaveScreen + "state -\nclick 100 100\nuntil StoryScreen\nstate -\n";
    // A page on, then "遊戲取檔" and slot 0: the event from its start, its
    // opening picture clicked away, its first page.
    script += TurnPage + "state -\n" + ToTheLoadScreen + "state -\nclick 100 100\n" +
              "until-story-step LargePictureStep\nclick 320 240\nuntil-page\nstate -\n";

    RunResult r = RunHeadless(game, script, {"--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<std::string> s = StateLines(r.out);
    ASSERT_EQ(s.size(), 6u) << r.out;

    std::string page = JsonKey(s[0], "dialogue_page");
    EXPECT_NE(page.find("長老：「醒啦？"), std::string::npos) << s[0];
    // The save screen lists nothing yet; the save returns to the page.
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"SaveScreenStep\"");
    EXPECT_EQ(JsonKey(s[1], "slots").substr(0, 6), "[null,");
    EXPECT_EQ(JsonKey(s[2], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[2], "dialogue_page"), page);
    EXPECT_EQ(JsonKey(s[2], "saved_event"), "\"第一天早上\"");
    EXPECT_EQ(JsonKey(s[2], "saved_place"), "\"長老家內\"");
    EXPECT_NE(JsonKey(s[2], "slots").find("{\"name\":\"小白\",\"level\":1,"), std::string::npos);
    EXPECT_TRUE(fs::exists(game + "/f00.sav"));
    EXPECT_FALSE(fs::exists(game + "/f00.sav.bak")) << "no earlier save to keep";
    // The story went on; the load screen lists the slot.
    EXPECT_NE(JsonKey(s[3], "dialogue_page"), page);
    EXPECT_EQ(JsonKey(s[4], "screen"), "\"LoadScreenStep\"");
    EXPECT_NE(JsonKey(s[4], "slots").find("\"小白\""), std::string::npos);
    // Loaded: the event from its start (its picture clicked away, its first
    // page), the game as saved.
    EXPECT_EQ(JsonKey(s[5], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[5], "running_event"), "\"第一天早上\"");
    EXPECT_NE(JsonKey(s[5], "dialogue_page").find("天還沒亮透"), std::string::npos) << s[5];
    for (const char* key : {"day", "hour", "money", "mana", "flags"})
        EXPECT_EQ(JsonKey(s[5], key), JsonKey(s[2], key)) << key;
    EXPECT_EQ(JsonKey(s[5], "messages"), "[]") << r.err;
}
