// save_bench.cpp: saving a game with 300 held items into a slot and loading
// it again, wall time, with every flush to disk the save makes (the backup
// of the previous save and the slot itself, each written, flushed and
// renamed into place, and the folder synced), and the slot's picture and
// play time beside it: the picture shown shrunk, and its file written the
// same way. The picture alone is measured apart.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_pictures.h"
#include "display/display.h"
#include "display/surfaces.h"
#include "game/game_state.h"
#include "game/item_file.h"
#include "game/items.h"
#include "game/save_file.h"
#include "game/slot_info.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/start.h"
#include "screens/screens.h"

namespace {

struct Folder {
    std::string dir;
    Folder() {
        // Beside the binary, on the disk the build lives on: a folder in
        // memory would hide the cost of the flushes.
        dir = (std::filesystem::current_path() / "yunmira-save-bench").string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetGameDirectory(dir);
        PlatformOptions o;
        o.headless = true;
        PlatformStart(o);
        PlatformScriptAnswer(IDOK);
        // A picture shown: the save takes it from the back buffer.
        SetupDisplay(nullptr, 0, nullptr);
        InitDisplaySurfaces();
        ImageArchiveImage picture = BenchPicture("場景", 640, 480);
        ImageRecord scene;
        scene.Width = picture.Width;
        scene.Height = picture.Height;
        scene.DataSize = static_cast<uint32_t>(picture.Pixels.size());
        scene.Pixels = picture.Pixels;
        CopyRecordToSurface(BackBuffer, 0, 0, &scene, nullptr);
        PresentFrame();
        ItemFile items;
        for (int i = 0; i < 300; ++i) {
            ItemFileRecord r;
            r.Name = Big5FromUtf8("靈藥第" + std::to_string(i) + "號");
            items.Records.push_back(r);
        }
        std::vector<uint8_t> bytes = ItemFileBytes(items);
        std::ofstream(dir + "/prop.pro", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        LoadItemTable("prop.pro");
        int i = 0;
        for (Item* it = FirstItem(); it; it = it->Next)
            it->Held = 1 + i++;
        ResetGameState();
        std::strcpy(GameState.FoxName, B5("小狐"));
        CurrentPlace = B5("長老家內");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Folder& Data() {
    static Folder f;
    return f;
}

void BM_SaveSlot300Items(benchmark::State& state) {
    Data();
    for (auto _ : state)
        if (!SaveSlot(SAVE_WRITE, 0)) state.SkipWithError("the save failed");
    SaveFile f;
    ReadSaveSlot(0, &f);
    state.counters["items"] = static_cast<double>(f.Items.size());
    state.counters["bytes"] = static_cast<double>(SaveFileBytes(f).size());
    SlotInfo info;
    if (ReadSlotInfo(0, SaveFileBytes(f), &info) != SLOT_INFO_SOUND || info.Rgb.empty())
        state.SkipWithError("no picture beside the save");
}
BENCHMARK(BM_SaveSlot300Items)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSlot300Items(benchmark::State& state) {
    Data();
    SaveSlot(SAVE_WRITE, 1);
    for (auto _ : state)
        if (!SaveSlot(SAVE_LOAD, 1)) state.SkipWithError("the load failed");
}
BENCHMARK(BM_LoadSlot300Items)->Unit(benchmark::kMillisecond)->UseRealTime();

// The slot's own file alone, with its backup, as a save wrote it before the
// picture and play time were kept beside it.
void BM_SlotFileOnly300Items(benchmark::State& state) {
    Data();
    SaveFile f;
    CaptureRunningGame(&f);
    f.Header.Level = 1;
    for (auto _ : state)
        if (!WriteSaveSlot(2, SaveFileBytes(f))) state.SkipWithError("the write failed");
}
BENCHMARK(BM_SlotFileOnly300Items)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture's part of a save: the shown picture as RGBA, shrunk.
void BM_SlotPicture(benchmark::State& state) {
    Data();
    for (auto _ : state) {
        std::vector<uint8_t> small =
            ShrinkPicture(PlatformPictureRgba(SurfacePicture(BackBuffer)), 640, 480);
        benchmark::DoNotOptimize(small.data());
    }
}
BENCHMARK(BM_SlotPicture)->Unit(benchmark::kMillisecond);

} // namespace
