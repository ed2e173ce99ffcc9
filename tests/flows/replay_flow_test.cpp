// A second playthrough of one of the demo's endings with Ctrl held, through
// the game binary, headless: the first reads every page (auto-advance on, a
// page turning after the time the port gives a reader), the second holds
// Ctrl from the first page and skips every page the first read. Both take
// the same route through the same days to the same ending; the second
// reaches the title in far fewer frames, waiting at every choice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "config/port_settings.h"
#include "platform/files.h"
#include "tests/flows/demo_game.h"
#include "tests/flows/demo_route.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

// Frames any one wait may take at 100 ms a frame: the longest page read by
// auto-advance takes 12 s.
constexpr int Wait = 3000;

// The row chosen each choice day: the little fox's route.
const std::vector<int> Route(12, 3);

std::string Until(const char* screen) {
    return "until " + std::string(screen) + " " + std::to_string(Wait) + "\n";
}
std::string UntilStoryStep(const char* step) {
    return "until-story-step " + std::string(step) + " " + std::to_string(Wait) + "\n";
}

// The whole game from the title: the name, 31 days with their choices and
// large pictures (what each morning waits for is read from the story), the
// trial with its four pictures, the ending video, the title again. "state -"
// at every choice (after it is shown) and at the title.
std::string Playthrough(bool holdCtrl) {
    std::string s = Title + NamedFox + "until StoryScreen\nframetime 100\n";
    if (holdCtrl) s += "hold LCTRL\n";
    for (int day = 1; day <= 31; ++day) {
        for (const MorningWait& w : MorningWaits(MorningName(day), RouteOption(day, Route))) {
            if (w.choice)
                s += UntilStoryStep("ChoiceStep") + "state -\n" + Click(200, w.rowY) + "frames 2\n";
            else
                s += UntilStoryStep("LargePictureStep") + "frames 60\n" + Click(320, 240) +
                     "frames 2\n";
        }
        s += RestOfDay(day, Wait);
    }
    // The trial at dawn, the ending's picture, its epilogue, the closing
    // picture.
    for (int picture = 0; picture < 4; ++picture)
        s += UntilStoryStep("LargePictureStep") + "frames 5\n" + Click(320, 240) + "frames 2\n";
    s += Until("VideoClickWait") + Click(10, 10) + "until FrameProc 300\nframes 3\nstate -\n";
    return s;
}

class Replay : public demo_flow::DemoCopy {
  protected:
    // Runs a playthrough; its states, and how long it took.
    std::vector<std::string> Play(bool holdCtrl, const char* settings, double* seconds) {
        WriteSettings(settings);
        auto start = std::chrono::steady_clock::now();
        std::vector<std::string> states = Run(Playthrough(holdCtrl), {"--seed", "19"});
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return states;
    }
};

int Number(const std::string& state, const char* key) {
    return std::atoi(JsonKey(state, key).c_str());
}

} // namespace

TEST_F(Replay, ASecondPlaythroughWithCtrlHeldSkipsWhatWasReadAndWaitsAtEveryChoice) {
    double readSeconds = 0, skipSeconds = 0;
    std::vector<std::string> read = Play(false, "auto-advance 1\n", &readSeconds);
    std::vector<std::string> skip = Play(true, "auto-advance 0\n", &skipSeconds);
    // Sixteen choices (days 1, 2, 3 and 5 and the twelve choice days), and
    // the title at the end.
    ASSERT_EQ(read.size(), 16u + 1);
    ASSERT_EQ(skip.size(), read.size());
    int readFrames = Number(read.back(), "frame"), skipFrames = Number(skip.back(), "frame");
    std::printf("first playthrough: %d frames, %.2f s; with Ctrl held: %d frames, %.2f s; "
                "%d pages read\n",
                readFrames, readSeconds, skipFrames, skipSeconds,
                Number(read.back(), "seen_pages"));
    // What is left is the map's walks and prompts, the same in both.
    EXPECT_LT(skipFrames * 3, readFrames) << "far fewer frames";
    for (size_t i = 0; i + 1 < skip.size(); ++i) {
        // Each choice waited: shown, and skipping stopped there.
        EXPECT_NE(JsonKey(skip[i], "choices"), "[]") << i;
        EXPECT_EQ(JsonKey(skip[i], "choices"), JsonKey(read[i], "choices")) << i;
        EXPECT_EQ(JsonKey(skip[i], "skipping"), "false") << i;
        EXPECT_EQ(JsonKey(skip[i], "story_step"), "\"ChoiceStep\"") << i;
        EXPECT_EQ(JsonKey(skip[i], "day_count"), JsonKey(read[i], "day_count")) << i;
        EXPECT_EQ(JsonKey(read[i], "skipping"), "false") << i;
    }
    // The same game: the same stats and the same ending at the title, and
    // no page the first did not read.
    for (const char* key : {"mana", "fame", "charm", "sin", "money", "flags", "seen_pages"})
        EXPECT_EQ(JsonKey(skip.back(), key), JsonKey(read.back(), key)) << key;
    EXPECT_EQ(JsonKey(skip.back(), "step"), "\"TitleStep\"");
    EXPECT_GT(Number(read.back(), "seen_pages"), 50);
}
