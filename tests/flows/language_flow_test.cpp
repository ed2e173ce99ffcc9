// A game saved in one language loads in another: the saves hold the game's
// own names and texts, whatever language shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

using namespace demo_flow;

// A new game named 小白 at its first page, the morning's opening picture
// clicked away; to be saved, it goes on through the first morning's pages
// (which give 清泉水, passed with Left Shift) to its choice, takes the first
// row (which sets flag 1) and waits on the page after it. Then through the
// dialogue's menu button and the system menu into the save screen or the
// load screen, slot 0: back on the page saved, or at the start of the
// loaded event, its opening picture.
std::string ToSlot(bool save) {
    std::string s = NewGame;
    if (save) s += "hold LSHIFT\nuntil-story-step ChoiceStep\nrelease LSHIFT\n" + FirstOption;
    return s + (save ? ToTheSaveScreen : ToTheLoadScreen) + "click 140 105\n" +
           (save ? "until StoryScreen\n" : "until-story-step LargePictureStep\n") + "state -\n";
}

TEST(LanguageFlow, ASaveMadeInEnglishLoadsInSimplifiedChineseAndInTheOriginal) {
    std::string error;
    const std::string& demo = DemoGame(&error);
    ASSERT_EQ(error, "");
    std::string game = MakeTempDir() + "/game";
    std::filesystem::copy(demo, game, std::filesystem::copy_options::recursive);
    RunResult saved = RunHeadless(game, ToSlot(true), {"--seed", "3", "--lang", "en"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    std::vector<std::string> before = StateLines(saved.out);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_NE(JsonKey(before[0], "dialogue").find("Good. Morning dew"), std::string::npos)
        << before[0];
    EXPECT_EQ(JsonKey(before[0], "items"), "{\"清泉水\":2}");
    for (const char* language : {"zh_CN", ""}) {
        RunResult loaded = RunHeadless(game, ToSlot(false), {"--seed", "4", "--lang", language});
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
        std::vector<std::string> after = StateLines(loaded.out);
        ASSERT_EQ(after.size(), 1u) << language;
        EXPECT_EQ(JsonKey(after[0], "messages"), "[]") << language;
        for (const char* key :
             {"fox_name", "running_event", "place", "day_count", "hour", "items", "flags"})
            EXPECT_EQ(JsonKey(after[0], key), JsonKey(before[0], key)) << language << " " << key;
        EXPECT_EQ(JsonKey(after[0], "fox_name"), "\"小白\"");
    }
}

} // namespace
