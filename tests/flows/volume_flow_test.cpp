// The volumes through the game binary, headless, on the demo, heard on the
// sound the run writes (--audio): the music's volume changed on the sound
// options page scales the music from the moment of the change, the volumes
// are kept in the port's settings, and the next run plays the title's music
// and the opening video's sound at the kept volumes. (That a change ramps
// instead of jumping is the mixer's own test.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "config/port_settings.h"
#include "platform/files.h"
#include "tests/flows/demo_game.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace demo_flow;

// The opening video heard for 40 frames, clicked away; the title's music
// for 60.
const std::string TITLE = "until VideoClickWait 5\nframes 40\nclick 320 240\nuntil FrameProc 10\n"
                          "frames 60\nstate -\n";
// A new game, its opening picture clicked away, its first page, the game
// menu's sound options.
const std::string SOUND_OPTIONS = "until-step TitleStep\n" + NameTheFox + ToTheGameMenu +
                                  "click 580 330\nuntil SoundOptionsFrame\n";
// Five clicks on the music's button down, or on its label (which does
// nothing), then a while of music.
std::string FiveClicks(int x) {
    std::string s;
    for (int i = 0; i < 5; ++i)
        s += "click " + std::to_string(x) + " 278\nframes 2\n";
    return s + "frames 60\nstate -\n";
}
constexpr int MusicDown = 341, MusicLabel = 230;

// The left channel of a WAVE file the run wrote.
std::vector<int16_t> Left(const std::string& path) {
    std::string bytes = ReadTextFile(path);
    std::vector<int16_t> s;
    for (size_t i = 44; i + 3 < bytes.size(); i += 4)
        s.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                         static_cast<uint8_t>(bytes[i + 1]) << 8));
    return s;
}

// The loudness (root mean square) from second a to second b.
double Loudness(const std::vector<int16_t>& s, double a, double b) {
    size_t from = static_cast<size_t>(a * 22050), to = static_cast<size_t>(b * 22050);
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < to && i < s.size(); ++i, ++n)
        sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / n) : 0;
}

class VolumeFlow : public demo_flow::DemoCopy {
  protected:
    // Runs the script, keeping its sound as NAME.wav; its states.
    std::vector<std::string> Heard(const std::string& script, const std::string& name) {
        return Run(script, {"--seed", "5", "--audio", heard + "/" + name + ".wav"});
    }
    std::string heard = MakeTempDir();
};

} // namespace

TEST_F(VolumeFlow, TheMusicsVolumeIsHeardAtOnceAndKeptForTheNextRun) {
    std::vector<std::string> a = Heard(TITLE + SOUND_OPTIONS + FiveClicks(MusicLabel), "a");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(JsonKey(a[1], "volumes"), "{\"music\":100,\"effects\":100,\"video\":100}");
    EXPECT_FALSE(fs::exists(SettingsPath())) << "nothing changed, nothing written";
    std::vector<std::string> c = Heard(TITLE + SOUND_OPTIONS + FiveClicks(MusicDown), "c");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(JsonKey(c[1], "volumes"), "{\"music\":50,\"effects\":100,\"video\":100}");
    EXPECT_NE(ReadTextFile(SettingsPath()).find("music-volume 50\n"), std::string::npos);
    std::vector<int16_t> heardA = Left(heard + "/a.wav"), heardC = Left(heard + "/c.wav");
    ASSERT_EQ(heardA.size(), heardC.size()) << "the two runs took the same time";
    // Up to the first click both runs sounded the same; from each click the
    // music falls, and half a second after the last it sounds at a quarter
    // (a volume of 50).
    double end = double(heardA.size()) / 22050;
    EXPECT_EQ(Loudness(heardC, 0, 1.5), Loudness(heardA, 0, 1.5));
    double after = Loudness(heardC, end - 0.5, end) / Loudness(heardA, end - 0.5, end);
    EXPECT_NEAR(after, 0.25, 0.01);

    // The next run: the music kept at 50, the videos' sound set to 20.
    WriteSettings(ReadTextFile(SettingsPath()) + "video-volume 20\n");
    std::vector<std::string> d = Heard(TITLE, "d");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(JsonKey(d[0], "volumes"), "{\"music\":50,\"effects\":100,\"video\":20}");
    std::vector<int16_t> heardD = Left(heard + "/d.wav");
    EXPECT_NEAR(Loudness(heardD, 0.1, 0.5) / Loudness(heardA, 0.1, 0.5), 0.04, 0.005)
        << "the opening video";
    EXPECT_NEAR(Loudness(heardD, 1.2, 2.2) / Loudness(heardA, 1.2, 2.2), 0.25, 0.01)
        << "the title's music";
}
