// screens_harness.h: what the screen tests share: a game folder with the
// title's, the dialog's and the day's pictures, sounds and a compiled story,
// and runs of the headless main loop on it that follow a plan of milestones
// (tests/story/story_plan.h).
#pragma once

#include "audio/sound.h"
#include "screens/screens.h"
#include "tests/audio/wave_fixtures.h"
#include "tests/story/story_plan.h"
#include "tests/support/tool_in_process.h"
#include "ui/textentry.h"

namespace screens_test {

using namespace story_test;

// Where the fixture's buttons are: a point inside each.
constexpr int NEW_GAME_X = 300, NEW_GAME_Y = 180;
constexpr int QUIT_X = 300, QUIT_Y = 290;
constexpr int OK_X = 440, OK_Y = 180;
constexpr int YES_X = 236, YES_Y = 190, NO_X = 360, NO_Y = 190;

// A picture whose top-left pixel differs (the colour key of surfaces).
inline ImageArchiveImage Keyed(const std::string& name, int w, int h, uint8_t g) {
    ImageArchiveImage img = Picture(name, w, h, 200, g, 30);
    img.Pixels[0] = img.Pixels[1] = img.Pixels[2] = 0;
    return img;
}

// Compiles the story text into dir's "story\story.sty".
inline void CompileStory(const std::string& dir, const std::string& script) {
    std::string source = MakeTempDir() + "/story.txt";
    WriteTextFile(source, script);
    std::filesystem::create_directories(dir + "/story");
    RunResult r = RunToolInProcess({"sty", "compile", source, dir + "/story/story.sty"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// The folder: title, name panel, yes/no dialog, day badge, end-of-day panel,
// the sounds the title plays, and the story.
inline std::string MakeTitleFolder(const std::string& story) {
    std::string dir = MakeGameFolder({Picture("家", 640, 480, 10, 20, 30)});
    WriteArchive(dir + "/img/start.im4",
                 {Picture("開始遊戲底圖", 640, 480, 90, 60, 30), Keyed("靈狐誕生", 100, 30, 1),
                  Keyed("繼續修煉", 100, 30, 2), Keyed("翻閱繪捲", 100, 30, 3),
                  Keyed("回主頁面", 100, 30, 4), Keyed("姓名", 300, 120, 5),
                  Keyed("確定", 60, 30, 6)});
    WriteArchive(dir + "/img/yesno.im4", {Picture("是否底", 240, 160, 50, 50, 50),
                                          Keyed("是", 60, 30, 7), Keyed("否", 60, 30, 8)});
    WriteArchive(dir + "/img/day.im4",
                 {Keyed("天數標準尺寸", 90, 50, 9), Keyed("數字", 120, 19, 10)});
    WriteArchive(dir + "/img/propget.im4", {Picture("採集物品說明", 400, 100, 255, 255, 255)});
    std::filesystem::create_directories(dir + "/wav");
    for (const char* wav : {"start", "ES017", "ES018", "ES023"})
        WriteTextFile(dir + "/wav/" + wav + ".wav", ValidWave(44100));
    CompileStory(dir, story);
    return dir;
}

// Runs the plan on dir from setup, which installs the first screen (the
// story file is read again first, since the harness empties the story
// lists), and ends when the plan is done.
inline void Play(const std::string& dir, std::function<void()> setup) {
    static std::function<void()> Setup;
    Setup = std::move(setup);
    RunPlan(dir, [] {
        LoadStoryFile("story\\story.sty");
        Setup();
    });
}

// The sounds loaded so far (UTF-8 paths), in the order they were first played.
inline std::vector<std::string> LoadedSounds() {
    std::vector<std::string> out;
    for (const SoundEntry& e : SoundList)
        out.push_back(Utf8FromBig5(e.fileName));
    return out;
}

} // namespace screens_test
