// story_bench.cpp: frames of the story screen, headless: the common frame
// of the game (a dialogue page over the composed background) in the game's
// own text, in English from a catalogue and in Simplified Chinese by
// conversion, and a frame of a large picture scrolling through 1,200 rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_pictures.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/game_state.h"
#include "game/settings.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/start.h"
#include "story/event_runner.h"
#include "story/event_store.h"
#include "story/story_screen.h"
#include "ui/game_font.h"

namespace {

void WriteArchive(const std::string& path, const std::vector<ImageArchiveImage>& images) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> bytes = WriteImageArchive(false, images);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The headless display, a game folder with the story screen's pictures,
// and the layout of the original settings' size.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string dir = (std::filesystem::temp_directory_path() / "yunmira-story-bench").string();
    WriteArchive(dir + "/img/story.im4",
                 {BenchPicture("對話框底", 320, 130, 160), BenchPicture("eye", 60, 30, 255)});
    WriteArchive(dir + "/story/story.im4",
                 {BenchPicture("bg", 640, 480, 255), BenchPicture("fox", 240, 360, 200),
                  BenchPicture("tall", 640, 1200, 255)});
    SetGameDirectory(dir);
    PlatformOptions o;
    o.headless = true;
    PlatformStart(o);
    PlatformScriptAnswer(IDOK);
    SetupDisplay(nullptr, 0, nullptr);
    InitDisplaySurfaces();
    ResetGameSettings();
    GameSettings.TextRect[0] = 175;
    GameSettings.TextRect[1] = 360;
    GameSettings.TextRect[2] = 470;
    GameSettings.TextRect[3] = 470;
    GameSettings.LineHeight = 22;
    GameSettings.Picture2Pos[0] = 380;
    GameSettings.Picture2Pos[1] = 60;
    ResetGameState();
    std::strcpy(GameState.FoxName, Big5FromUtf8("小白").c_str());
}

std::vector<uint8_t> Text(const char* utf8) {
    std::string b = Big5FromUtf8(utf8);
    std::vector<uint8_t> v(b.begin(), b.end());
    v.push_back(0);
    return v;
}

// Starts an event on the story screen and runs its first frame.
void Start(StoryEvent* e) {
    StopAllEvents();
    StartEvent(e, nullptr, nullptr, 1);
    EnterStory();
    StoryScreen();
}

const char* const DialogueText = "「AAAAAAAA，今天天氣很好，我們一起到山上去採集藥草吧。」"
                                 "小狐狸搖了搖尾巴，跟在後面慢慢地走著，一路上看見許多花草。";

// The game folder's English catalogue of the dialogue's one text.
void WriteEnglishCatalogue() {
    std::string dir = GameDirectory() + "/lang/en";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/game.po")
        << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        << "msgctxt \"bench.sty|bench|1\"\nmsgid \"" << DialogueText << "\"\n"
        << "msgstr \"「It's a lovely day, AAAAAAAA. Let's go up the mountain together and "
           "gather herbs.」 The little fox wags its tail and trots along behind, seeing "
           "flowers and grasses all the way.\"\n";
    std::string command = "msgfmt -o " + dir + "/game.mo " + dir + "/game.po";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "msgfmt failed\n");
}

// One frame of a dialogue page in the language given ("" the game's own),
// drawn in the game font of the original's 18-pixel cell, with the faint
// menu tab of the hints or without.
void DialogueFrameIn(benchmark::State& state, const char* language, bool hints = true) {
    SetUpOnce();
    NewPlayerHints = hints;
    WriteEnglishCatalogue();
    if (!StartLanguage(language)) state.SkipWithError("no such language");
    CreateGameFont(18, Big5FromUtf8("新細明體").c_str());
    static StoryEvent e;
    if (e.Commands.empty()) {
        e.File = "story\\bench.sty";
        e.Name = "bench";
        AppendCommand(&e, CMD_SET_PICTURE1, Text("bg"));
        AppendCommand(&e, 0x01100002, Text("fox"));
        AppendCommand(&e, 0x07100001, Text(DialogueText));
    }
    Start(&e);
    for (auto _ : state)
        StoryScreen();
    if (StoryStepProc != DialogueStep) state.SkipWithError("not on a dialogue page");
    if (*language && !ShownAsUtf8()) state.SkipWithError("not shown in the language");
    DeleteGameFont();
    StopLanguage();
    NewPlayerHints = true;
}

void BM_DialogueFrame(benchmark::State& state) {
    DialogueFrameIn(state, "");
}
BENCHMARK(BM_DialogueFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_DialogueFrameWithoutHints(benchmark::State& state) {
    DialogueFrameIn(state, "", false);
}
BENCHMARK(BM_DialogueFrameWithoutHints)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_DialogueFrameEnglish(benchmark::State& state) {
    DialogueFrameIn(state, "en");
}
BENCHMARK(BM_DialogueFrameEnglish)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_DialogueFrameSimplified(benchmark::State& state) {
    DialogueFrameIn(state, "zh_CN");
}
BENCHMARK(BM_DialogueFrameSimplified)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_LargePictureFrame(benchmark::State& state) {
    SetUpOnce();
    static StoryEvent e;
    if (e.Commands.empty()) {
        // A scroll that never ends within the run: 10,000 frames of 15 ms.
        AppendCommand(&e, CMD_SHOW_LARGE_PICTURE, Text("tall,1,100000000,"));
    }
    Start(&e);
    for (auto _ : state)
        StoryScreen();
    if (StoryStepProc != LargePictureStep) state.SkipWithError("not scrolling");
}
BENCHMARK(BM_LargePictureFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
