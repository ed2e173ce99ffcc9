// menu_bench.cpp: frames of the game menu and of the item list, headless:
// the menu over its snapshot with a button hovered, and the item panel over
// the snapshot with 100 items in the table, 25 of them visible with icons
// and held counts, the money and the hovered item's description.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_pictures.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/item_file.h"
#include "game/items.h"
#include "game/screen_images.h"
#include "game/settings.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/start.h"
#include "screens/screens.h"
#include "ui/hotregion.h"
#include "ui/snapshot.h"

namespace {

// The target folder must already exist, since an ofstream creates no directories. The stream is a
// temporary, so it is flushed and closed at the end of the statement, and the file is complete
// when the function returns. An existing file is truncated, which lets a later run reuse the same
// folder.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Both benchmarks call this first, so either can run alone under a filter; a second call returns
// at once and relies on the display and item table the first one set up. prop.pro has to be
// written before LoadItemTable reads it back.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string dir = (std::filesystem::temp_directory_path() / "yunmira-menu-bench").string();
    std::filesystem::create_directories(dir + "/img");
    WriteFile(
        dir + "/img/gameenum.im4",
        WriteImageArchive(false, {BenchPicture("跳出欄", 100, 124), BenchPicture("狀態列", 92, 21),
                                  BenchPicture("物品欄", 92, 21), BenchPicture("靈狐", 92, 21),
                                  BenchPicture("讀取", 92, 22), BenchPicture("系統", 92, 21)}));
    WriteFile(
        dir + "/img/property.im4",
        WriteImageArchive(false, {BenchPicture("鍊製物品欄", 420, 480),
                                  BenchPicture("離開", 56, 24), BenchPicture("移動鍵", 22, 20),
                                  BenchPicture("上", 20, 22), BenchPicture("下", 20, 22)}));
    ItemFile items;
    for (int i = 0; i < 100; ++i) {
        ItemFileRecord r;
        r.Name = Big5FromUtf8("物品" + std::to_string(i));
        r.Description =
            Big5FromUtf8("清晨草葉上的露珠，帶著一點靈氣。「可以入藥」，也能賣給＜萬利商行＞。");
        // The cast keeps the low 8 bits: for item 0, byte 40 is 280 - 256 = 24. Adding i gives
        // each of the 100 items a different icon.
        for (size_t p = 0; p < r.IconPixels.size(); ++p)
            r.IconPixels[p] = static_cast<uint8_t>(p * 7 + i);
        items.Records.push_back(r);
    }
    WriteFile(dir + "/prop.pro", ItemFileBytes(items));
    SetGameDirectory(dir);
    PlatformOptions o;
    o.headless = true;
    PlatformStart(o);
    PlatformScriptAnswer(IDOK);
    SetupDisplay(nullptr, 0, nullptr);
    InitDisplaySurfaces();
    EmptyScreenImageSlots();
    GameSettings.LineHeight = 20;
    LoadItemTable("prop.pro");
    // Counts run from 1 to 100 in list order, so no item is left at zero.
    int held = 1;
    for (Item* item = FirstItem(); item; item = item->Next)
        item->Held = held++;
    EnsureSnapshot();
    ClearBackBuffer();
    TakeSnapshot();
}

void BM_GameMenuFrame(benchmark::State& state) {
    SetUpOnce();
    MenuCaller = ReturnFromMenu;
    GameMenu();
    MousePos.x = 560;
    MousePos.y = 260;
    for (auto _ : state)
        GameMenuFrame();
    // Checked once, after the timed loop, so that the test costs the frames nothing. If the cursor
    // missed the button, the run is reported as an error instead of a misleading time.
    if (HoverIndex != 1) state.SkipWithError("no button hovered");
}
BENCHMARK(BM_GameMenuFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_ItemPanelFrame(benchmark::State& state) {
    SetUpOnce();
    ItemListOpen();
    ItemPageDown(); // rows 1-5: items 5 to 29
    MousePos.x = 40;
    MousePos.y = 72;
    for (auto _ : state)
        ItemListFrame();
    // 100 items at five to a row make 20 rows, and five rows are visible, so the last row the
    // panel can start at is 20 - 5 = 15.
    if (!SelectedItem || ItemPanel.LastFirstRow != 15) state.SkipWithError("no item hovered");
}
BENCHMARK(BM_ItemPanelFrame)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
