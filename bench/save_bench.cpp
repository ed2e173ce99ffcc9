// save_bench.cpp: saving a game with 300 held items into a slot and loading
// it again, wall time, with every flush to disk the save makes (the backup
// of the previous save and the slot itself, each written, flushed and
// renamed into place, and the folder synced).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_state.h"
#include "game/item_file.h"
#include "game/items.h"
#include "game/save_file.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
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
        PlatformScriptAnswer(IDOK);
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
}
BENCHMARK(BM_SaveSlot300Items)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSlot300Items(benchmark::State& state) {
    Data();
    SaveSlot(SAVE_WRITE, 1);
    for (auto _ : state)
        if (!SaveSlot(SAVE_LOAD, 1)) state.SkipWithError("the load failed");
}
BENCHMARK(BM_LoadSlot300Items)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
