// title_bench.cpp: frames of the title, headless: the title with a button
// hovered, and the name entry with a typed name and its caret (text drawn
// on the back buffer every frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_pictures.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/start.h"
#include "screens/screens.h"
#include "ui/textentry.h"

namespace {

// Times FrameProc on two title screens without a window. This set-up runs once per process,
// whichever benchmark comes first: it writes an image archive to a scratch folder, makes that the
// game folder, then starts the platform and the display. Each benchmark then calls ShowTitle, runs
// a frame to bring its screen up, places the mouse and times further frames; StepProc tells
// afterwards whether the expected screen was still there.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string dir = (std::filesystem::temp_directory_path() / "yunmira-title-bench").string();
    std::filesystem::create_directories(dir + "/img");
    std::vector<uint8_t> bytes = WriteImageArchive(
        false, {BenchPicture("開始遊戲底圖", 640, 480), BenchPicture("靈狐誕生", 110, 34),
                BenchPicture("繼續修煉", 110, 34), BenchPicture("翻閱繪捲", 110, 34),
                BenchPicture("回主頁面", 110, 34), BenchPicture("姓名", 330, 110),
                BenchPicture("確定", 60, 28)});
    // The temporary stream closes at the end of this statement, so the archive is complete on disk
    // before the display starts.
    std::ofstream(dir + "/img/start.im4", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    SetGameDirectory(dir);
    PlatformOptions o;
    o.headless = true;
    PlatformStart(o);
    PlatformScriptAnswer(IDOK);
    SetupDisplay(nullptr, 0, nullptr);
    InitDisplaySurfaces();
    EmptyScreenImageSlots();
}

void BM_TitleFrame(benchmark::State& state) {
    SetUpOnce();
    ShowTitle();
    FrameProc(); // TitleMenu registers the buttons
    MousePos.x = 300;
    MousePos.y = 180;
    for (auto _ : state)
        FrameProc();
    if (StepProc != TitleStep) state.SkipWithError("not on the title");
}
BENCHMARK(BM_TitleFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_NameEntryFrame(benchmark::State& state) {
    SetUpOnce();
    ShowTitle();
    // NameEntry needs a frame of its own to hand over to NameStep before the characters are typed.
    StepProc = NameEntry;
    FrameProc();
    // The name goes in byte by byte: four characters are eight Big5 bytes, and unsigned char keeps
    // those from 0x80 up positive.
    for (unsigned char c : Big5FromUtf8("小白狐狸"))
        TextEntryChar(c);
    MousePos.x = 440;
    MousePos.y = 180;
    for (auto _ : state)
        FrameProc();
    if (StepProc != NameStep) state.SkipWithError("not in the name entry");
}
BENCHMARK(BM_NameEntryFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
