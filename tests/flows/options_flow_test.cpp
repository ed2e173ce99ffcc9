// The port's options page over the game, through the game binary, headless,
// on the demo: F1 opens it over a dialogue page and closes it (F1 again or
// a right click) onto the page exactly as it stood, while it is open the
// game underneath stands still; each row changes its option at once and
// keeps it in the port's settings; a key of the settings opens it instead
// of F1, and a hot key on it opens nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/engine_config.h"
#include "config/port_settings.h"
#include "input/dik.h"
#include "platform/files.h"
#include "tests/flows/demo_game.h"
#include "tests/flows/shots.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

// A click on row r of the page: its value (a step forward) or its back
// arrow. The rows are 26 pixels apart from 108.
std::string Forward(int r) {
    return "click 420 " + std::to_string(108 + 26 * r + 10) + "\nframes 2\n";
}
std::string Back(int r) {
    return "click 310 " + std::to_string(108 + 26 * r + 10) + "\nframes 2\n";
}
enum {
    Scale,
    FullScreen,
    Speed,
    SkipUnseen,
    History,
    QuickSave,
    Hints,
    Music,
    Effects,
    Video,
    Language
};

// Where the history panel begins its fourth entry when the first three are
// the first morning's first pages.
constexpr int FourthEntryTop = 240;

// The keys of the state that tell where the game stands.
const char* const Where[] = {"story_step", "running_event", "dialogue_page", "choices",
                             "hover",      "regions",       "history",       "auto_advance",
                             "mana",       "day_count"};

class OptionsFlow : public demo_flow::DemoCopy {};

} // namespace

TEST_F(OptionsFlow, TheGameUnderThePageStandsStillAndGoesOnAsItStood) {
    // Auto-advance on: the page would turn while the options page is open if
    // the game ran underneath.
    WriteSettings("auto-advance 1\n");
    std::string shots = MakeTempDir();
    // Open for 400 frames: auto-advance would have turned the page by then.
    std::string script = NewGame + "state -\nshot " + shots + "/before.png\n" + Press("F1") +
                         "until OptionsPage\nstate -\nframes 400\nstate -\n" + Press("F1") +
                         "until StoryScreen\nframes 1\nstate -\nshot " + shots + "/after.png\n" +
                         Press("F1") + "until OptionsPage\nrclick 50 50\nuntil StoryScreen\n" +
                         "state -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 5u) << err;
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"OptionsPage\"");
    EXPECT_EQ(JsonKey(s[2], "screen"), "\"OptionsPage\"");
    for (int i : {3, 4}) {
        EXPECT_EQ(JsonKey(s[i], "screen"), "\"StoryScreen\"") << i;
        for (const char* key : Where)
            EXPECT_EQ(JsonKey(s[i], key), JsonKey(s[0], key)) << i << " " << key;
    }
    EXPECT_EQ(ReadTextFile(shots + "/after.png"), ReadTextFile(shots + "/before.png"))
        << "the picture as it was";
}

TEST_F(OptionsFlow, EachRowChangesItsOptionAtOnceAndKeepsIt) {
    std::string script =
        NewGame + Press("F1") + "until OptionsPage\n" + Forward(Scale) + Forward(Scale) +
        Forward(FullScreen) + Forward(Speed) + Forward(SkipUnseen) + Forward(History) +
        Forward(QuickSave) + Forward(Hints) + Back(Music) + Back(Music) + Back(Effects) +
        Back(Video) + Forward(Video) + Back(Video) + Forward(Language) + "frames 2\nstate -\n" +
        Press("F1") + "until StoryScreen\nwheel 1\nframes 2\nstate -\n" + Press("F2") + "state -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 3u) << err;
    EXPECT_EQ(JsonKey(s[0], "volumes"), "{\"music\":80,\"effects\":90,\"video\":90}");
    std::string kept = ReadTextFile(SettingsPath());
    for (const char* line : {"window-scale 2\n", "auto-advance-speed 4\n", "skip-unseen 1\n",
                             "history 0\n", "quick-save 0\n", "hints 0\n", "music-volume 80\n",
                             "effects-volume 90\n", "video-volume 90\n", "language en\n"})
        EXPECT_NE(kept.find(line), std::string::npos) << line << " in " << kept;
    // The history and quick save are off at once: the wheel opens nothing,
    // F2 saves nothing.
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[2], "notice"), "null");
    EXPECT_FALSE(fs::exists(game + "/quick.sav"));
    // The language at once: the page being read is the translation's.
    EXPECT_NE(JsonKey(s[1], "dialogue_page").find("fluffy"), std::string::npos) << s[1];
    // The next run starts with them.
    std::vector<std::string> next = Run(NewGame + "state -\n");
    ASSERT_EQ(next.size(), 1u) << err;
    EXPECT_EQ(JsonKey(next[0], "volumes"), "{\"music\":80,\"effects\":90,\"video\":90}");
    EXPECT_NE(JsonKey(next[0], "dialogue_page").find("fluffy"), std::string::npos) << next[0];
}

TEST_F(OptionsFlow, TheLanguageChangesAtOnceAndTheHistoryKeepsEachPagesOwn) {
    // On the third page of the first morning, a screenshot's notice shown:
    // English, one page on in it, the history, then the game's own text again.
    std::string shots = MakeTempDir();
    std::string rest = "move 300 400\nframes 2\n";
    std::string script = std::string(NewGame) + Repeat(TurnPage, 2) + Press("F12") + Press("F1") +
                         Forward(Language) + Press("F1") + rest + "state -\nshot " + shots +
                         "/en3.png\n" + TurnPage + "wheel 1\nframes 2\nstate -\nshot " + shots +
                         "/history.png\nrclick 50 50\nframes 2\n" + Press("F1") + Back(Language) +
                         Press("F1") + rest + "state -\nshot " + shots + "/back4.png\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 3u) << err;
    EXPECT_EQ(JsonKey(s[0], "dialogue_page"), "\"Elder: 「Awake, little one? A whole winter you "
                                              "slept, and at last you open your eyes.」[BN]Elder: "
                                              "「From today on, your name shall be 小白.」\"");
    EXPECT_EQ(JsonKey(s[0], "notice"), "null") << "the notice of the old language is dropped";
    EXPECT_EQ(ReadTextFile(SettingsPath()).find("language"), std::string::npos)
        << "the game's own text kept";
    // The pages as shown: three in Chinese, the fourth in English.
    std::string history = JsonKey(s[1], "history");
    size_t zh = history.find("長老：「醒啦？"), en = history.find("From today on");
    EXPECT_NE(zh, std::string::npos) << history;
    EXPECT_NE(en, std::string::npos) << history;
    EXPECT_LT(zh, en) << history;
    EXPECT_EQ(history.find("Awake"), std::string::npos)
        << "the page made again is not recorded twice";
    EXPECT_NE(JsonKey(s[2], "dialogue_page").find("你就叫做小白吧。"), std::string::npos) << s[2];
    // The same pictures as runs that were in one language all along: the
    // English page; the Chinese pages of the history above the English one;
    // the fourth page in Chinese.
    std::string english = MakeTempDir(), chinese = MakeTempDir();
    ASSERT_EQ(Run(std::string(NewGame) + Repeat(TurnPage, 2) + rest + "state -\nshot " + english +
                      "/en3.png\n",
                  {"--seed", "7", "--lang", "en"})
                  .size(),
              1u)
        << err;
    ASSERT_EQ(Run(std::string(NewGame) + Repeat(TurnPage, 3) + rest + "state -\nshot " + chinese +
                  "/back4.png\nwheel 1\nframes 2\nshot " + chinese + "/history.png\n")
                  .size(),
              1u)
        << err;
    EXPECT_EQ(ReadTextFile(shots + "/en3.png"), ReadTextFile(english + "/en3.png"));
    EXPECT_EQ(ReadTextFile(shots + "/back4.png"), ReadTextFile(chinese + "/back4.png"));
    int inside = 0, outside = 0;
    std::string where;
    TextAreas fourth{"history", {{0, FourthEntryTop, 640, 480}}};
    CountDifferences(ReadShot(shots + "/history.png"), ReadShot(chinese + "/history.png"), fourth,
                     &inside, &outside, &where);
    EXPECT_EQ(outside, 0) << "the Chinese pages are drawn as they were shown, " << where;
    EXPECT_GT(inside, 0) << "the fourth page is the English one";
}

TEST_F(OptionsFlow, AChoiceWaitingForItsClickIsMadeAgainInTheNewLanguage) {
    // The first morning's pages turned by Left Shift up to its choice.
    std::string script =
        std::string(NewGame) + "hold LSHIFT\nframes 20\nrelease LSHIFT\nframes 2\n" + "state -\n" +
        Press("F1") + Forward(Language) + Press("F1") + "state -\n" + FirstOption + "state -\n";
    std::vector<std::string> s = Run(script);
    ASSERT_EQ(s.size(), 3u) << err;
    EXPECT_EQ(JsonKey(s[0], "choices"),
              "[\"長老：「今天想做什麼呢？」\",\"◆到屋外收集露水\",\"◆留在屋裡打坐修煉\"]");
    EXPECT_EQ(JsonKey(s[1], "choices"),
              "[\"Elder: 「What would you like to do today?」\",\"◆Gather "
              "dew outside\",\"◆Stay in and meditate\"]");
    // The row clicked is the option it was: its page follows, in English,
    // and the history has the row as it was picked.
    EXPECT_NE(JsonKey(s[2], "dialogue_page").find("Elder: 「Good. Morning dew"), std::string::npos)
        << s[2];
    EXPECT_NE(JsonKey(s[2], "history").find("{\"text\":\"◆Gather dew outside\",\"choice\":true}"),
              std::string::npos)
        << s[2];
}

TEST_F(OptionsFlow, TheSettingsKeyOpensItAndAHotKeyOnItOpensNothing) {
    WriteSettings("options-key F9\n");
    std::vector<std::string> s =
        Run(NewGame + Press("F1") + "state -\n" + Press("F9") + "until OptionsPage\nstate -\n");
    ASSERT_EQ(s.size(), 2u) << err;
    EXPECT_EQ(JsonKey(s[0], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(s[1], "screen"), "\"OptionsPage\"");
    // Hot key 2 (which does nothing in the game) on F1.
    WriteSettings("");
    std::string config = ReadTextFile(game + "/system.tvx");
    config[ConfigEngineBlockOffset + BlockHotKeysOffset + 1] = static_cast<char>(DIK_F1);
    WriteTextFile(game + "/system.tvx", config);
    s = Run(NewGame + Press("F1") + "state -\n");
    ASSERT_EQ(s.size(), 1u) << err;
    EXPECT_EQ(JsonKey(s[0], "screen"), "\"StoryScreen\"");
}
