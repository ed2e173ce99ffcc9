// A new game through the game binary, headless: the opening, the title, a
// Chinese name typed into the name entry, OK, and the first event of day
// one showing the name in its dialogue. The game folder is made with the
// content tools: archives packed from PNG files, the story compiled.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/png.h"
#include "tests/story/story_harness.h"

namespace {

// Writes an opaque picture of one colour. It returns void because gtest's ASSERT macros cannot be
// used in a function that returns a value.
void WritePng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    // The top-left pixel is the colour key of keyed pictures.
    rgba[0] = rgba[1] = rgba[2] = 0;
    ASSERT_TRUE(WritePngRgba(path, w, h, rgba.data()));
}

// Writes the pictures into a temporary folder of their own, so that the archive packed from it
// holds nothing else. A failed ASSERT ends this call but not GameFolder, which goes on to its next
// step.
void Pack(const std::string& dir, const std::string& archive,
          const std::vector<std::tuple<std::string, int, int>>& pictures) {
    std::string png = MakeTempDir();
    for (const auto& [name, w, h] : pictures)
        WritePng(png + "/" + name + ".png", w, h, 40, 80, 120);
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + archive).parent_path());
    RunResult r = RunProgram(ToolBinary(), {"im4", "pack", png, dir + "/" + archive});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// The first event of day one greets the fox by its name.
const char* const GREETING = R"(header 0
event "第一天"
  place "長老家內"
  month 3
  day 1
  hours 5 7
  SetPicture1 "家"
  ShowText "早安，AAAAAAAA。"
end
event "第二天"
  place "長老家內"
  month 3
  day 2
  ShowText "不是今天"
end
)";

std::string GameFolder(const char* story = GREETING) {
    std::string dir = MakeTempDir();
    WriteDefaultSystemTvx(dir);
    Pack(dir, "img/start.im4",
         {{"開始遊戲底圖", 640, 480},
          {"靈狐誕生", 100, 30},
          {"繼續修煉", 100, 30},
          {"翻閱繪捲", 100, 30},
          {"回主頁面", 100, 30},
          {"姓名", 300, 120},
          {"確定", 60, 30}});
    Pack(dir, "img/story.im4", {{"對話框底", 320, 100}, {"eye", 40, 20}});
    Pack(dir, "img/day.im4", {{"天數標準尺寸", 90, 50}, {"數字", 120, 19}});
    Pack(dir, "story/story.im4", {{"家", 640, 480}});
    std::string source = MakeTempDir() + "/story.txt";
    WriteTextFile(source, story);
    std::filesystem::create_directories(dir + "/story");
    RunResult r = RunProgram(ToolBinary(), {"sty", "compile", source, dir + "/story/story.sty"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    WriteQuietGameData(dir);
    return dir;
}

} // namespace

TEST(NewGameFlow, TheNameTypedInChineseIsSpokenInTheFirstEvent) {
    std::string dir = GameFolder();
    std::string title = MakeTempDir() + "/title.json";
    RunResult r = RunHeadless(dir, "until-step TitleStep\nstate " + title +
                                       "\nclick 300 180\nuntil-step NameStep\ntype 小白\n"
                                       "click 440 180\nuntil-page\nstate -\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string before = ReadTextFile(title);
    EXPECT_EQ(JsonKey(before, "step"), "\"TitleStep\"");
    EXPECT_EQ(JsonKey(r.out, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(r.out, "fox_name"), "\"小白\"");
    EXPECT_EQ(JsonKey(r.out, "running_event"), "\"第一天\"");
    EXPECT_EQ(JsonKey(r.out, "dialogue"), "\"早安，小白。\"");
    EXPECT_EQ(JsonKey(r.out, "place"), "\"長老家內\"");
    EXPECT_EQ(JsonKey(r.out, "day_count"), "1");
    EXPECT_EQ(JsonKey(r.out, "hour"), "5");
    EXPECT_EQ(JsonKey(r.out, "money"), "500");
    EXPECT_EQ(JsonKey(r.out, "messages"), "[]") << r.err;
}

// A script waits for the next dialogue page: one turned within a text and
// one of the next text, each turned by Left Shift; past the event's last
// page none comes and the wait gives up with exit code 3.
TEST(NewGameFlow, UntilPageWaitsForThePageAPressTurnedTo) {
    std::string dir = GameFolder(R"(header 0
event "第一天"
  place "長老家內"
  month 3
  day 1
  hours 5 7
  ShowText "第一頁[BN]第二頁"
  ShowText "第三頁"
end
)");
    // A text box that holds each page whole.
    story_test::WriteTestLayout(dir);
    // Lines 8 to 15 turn two pages; line 16 passes the last one and the
    // wait of line 17 sees no page come.
    std::string turn = "hold LSHIFT\nuntil-page\nrelease LSHIFT\nstate -\n";
    RunResult r = RunHeadless(dir, "until-step TitleStep\nclick 300 180\nuntil-step NameStep\n"
                                   "type 小白\nclick 440 180\nuntil-page\nstate -\n" +
                                       turn + turn + "hold LSHIFT\nuntil-page 50\n");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find(":17: page not reached after 50 frames"), std::string::npos) << r.err;
    std::vector<std::string> s;
    for (size_t at = 0; at < r.out.size();) {
        size_t end = r.out.find('\n', at);
        s.push_back(r.out.substr(at, end - at));
        at = end == std::string::npos ? r.out.size() : end + 1;
    }
    ASSERT_EQ(s.size(), 3u) << r.out;
    EXPECT_EQ(JsonKey(s[0], "dialogue_page"), "\"第一頁[BN]第二頁\"");
    EXPECT_EQ(JsonKey(s[1], "dialogue_page"), "\"第二頁\"");
    EXPECT_EQ(JsonKey(s[2], "dialogue_page"), "\"第三頁\"");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(JsonKey(s[i], "pages_shown"), std::to_string(i + 1)) << i;
}

// A step is reached only while a menu-like screen runs it: the load
// screen, a screen of its own, leaves the title's last step behind, and a
// wait for that step gives up.
TEST(NewGameFlow, UntilStepWaitsForAStepAScreenRuns) {
    std::string dir = GameFolder();
    RunResult r = RunHeadless(dir, "until-step TitleStep\nclick 300 215\nuntil LoadScreenStep\n"
                                   "state -\nuntil-step OpenLoadScreen 20\n");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find(":5: step OpenLoadScreen not reached after 20 frames"), std::string::npos)
        << r.err;
    EXPECT_EQ(JsonKey(r.out, "screen"), "\"LoadScreenStep\"");
    EXPECT_EQ(JsonKey(r.out, "step"), "\"OpenLoadScreen\"") << "the title's last step";
}
