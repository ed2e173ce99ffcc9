// places_bench.cpp: frames of the places' screens, headless: the workroom
// while the furnace burns (the room, both ingredients' icons, the hour sign
// and a flicker frame), and the shop's goods page with five goods, one of
// them hovered with its description and its price.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_pictures.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/game_state.h"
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

namespace {

// Creates no folders, so dir + "/img" has to be made before the first call. The temporary stream
// closes at the end of the statement, so the file can be read as soon as this returns.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Does its work once per process, whichever benchmark runs first. What it leaves is shared, so
// each benchmark sets the clock, money and work list it depends on itself instead of counting on
// the values made here.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string dir = (std::filesystem::temp_directory_path() / "yunmira-places-bench").string();
    std::filesystem::create_directories(dir + "/img");
    std::vector<ImageArchiveImage> room = {BenchPicture("煉製背景", 640, 480)};
    for (const char* name :
         {"離開", "更換左", "更換右", "放人材料", "煉製開始", "指針左", "指針右", "天書"})
        room.push_back(BenchPicture(name, 120, 36));
    room.push_back(BenchPicture("練金爐一", 200, 100));
    room.push_back(BenchPicture("練金爐二", 200, 100));
    room.push_back(BenchPicture("失敗", 120, 96));
    WriteFile(dir + "/img/workroom.im4", WriteImageArchive(false, room));
    WriteFile(
        dir + "/img/property.im4",
        WriteImageArchive(false, {BenchPicture("鍊製物品欄", 420, 480),
                                  BenchPicture("離開", 56, 24), BenchPicture("移動鍵", 22, 20),
                                  BenchPicture("上", 20, 22), BenchPicture("下", 20, 22)}));
    // The first picture has alpha 200 where the others have the default 255, so drawing it with
    // its alpha means a real blend and not a plain copy.
    WriteFile(dir + "/img/shop.im4",
              WriteImageArchive(
                  false, {BenchPicture("買賣底", 242, 130, 200), BenchPicture("賣物品欄", 640, 480),
                          BenchPicture("隨便看看", 80, 30), BenchPicture("買個東西", 80, 30),
                          BenchPicture("賣個東西", 80, 30), BenchPicture("離開", 80, 30)}));
    WriteFile(dir + "/img/village.im4",
              WriteImageArchive(false, {BenchPicture("萬利商行", 640, 480)}));
    ItemFile items;
    for (int i = 0; i < 12; ++i) {
        ItemFileRecord r;
        r.Name = Big5FromUtf8("物品" + std::to_string(i));
        r.Description = Big5FromUtf8(
            "用桃花瓣和露水釀成的香露，擦了人見人愛。「可以入藥」，也能賣給＜萬利商行＞。");
        // Gives 100 to 111 over the twelve items. The five goods of the shop benchmark get 100 to
        // 104, all below the 105 it puts in GameState.Money.
        r.Numbers[7] = 100 + i;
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
    ResetGameSettings();
    ResetGameState();
    LoadItemTable("prop.pro");
}

void BM_WorkroomFrameRefining(benchmark::State& state) {
    SetUpOnce();
    FrameTime = 15;
    GameState.Hour = 9;
    ClearWorkList();
    WorkList[0] = FirstItem();
    WorkList[1] = FirstItem()->Next;
    // A million of each ingredient is far more than the 10,000 frames could use up, even at one
    // per frame.
    WorkList[0]->Held = WorkList[1]->Held = 1000000;
    // The ingredients are put in WorkList before the room opens, and refining starts only once it
    // is open.
    OpenWorkroom();
    StartRefining();
    for (auto _ : state) {
        // The furnace burns on: the clock is wound back before it runs out.
        if (Furnace.Remaining < 100) Furnace.Remaining = 3000;
        // The clock is tested before each frame, so a frame never starts with less than 100
        // remaining, well above the FrameTime of 15.
        WorkroomFrame();
    }
    // Had the refining ended or never begun, the frames would have measured another state of the
    // room, so the run is reported as an error.
    if (StepProc != RefineStep) state.SkipWithError("not refining");
}
BENCHMARK(BM_WorkroomFrameRefining)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_GoodsPageHovered(benchmark::State& state) {
    SetUpOnce();
    // The same name as the 640 x 480 picture packed into village.im4.
    CurrentPlace = B5("萬利商行");
    GameState.Money = 105;
    // Clears out what the workroom benchmark may have left in the list when both run in one
    // process.
    ClearWorkList();
    Item* item = FirstItem();
    for (int i = 0; i < 5; ++i, item = item->Next)
        WorkList[i] = item;
    ShopOpen();
    ClearWorkList();
    // The same five goods are entered again after ShopOpen, so that BuyList starts from a known
    // list whatever ShopOpen did to it. The walk along Next needs at least five items in the
    // table; SetUpOnce writes twelve.
    item = FirstItem();
    for (int i = 0; i < 5; ++i, item = item->Next)
        WorkList[i] = item;
    BuyList();
    MousePos.x = 144;
    MousePos.y = 85;
    for (auto _ : state)
        ShopFrame();
    // Both conditions are needed: the goods page must still be the running step, and the cursor
    // must have landed on a good, or the cost of its description and price would be absent from
    // the time.
    if (StepProc != BuyStep || !SelectedItem) state.SkipWithError("no good hovered");
}
BENCHMARK(BM_GoodsPageHovered)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
