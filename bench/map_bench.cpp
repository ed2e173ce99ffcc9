// map_bench.cpp: a frame of the world map, headless, while the fox's figure
// walks: the map background, a hovered place, the day count, the figure's
// textured quads through the software 3D device and the present.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/engine.h"
#include "app/mainloop.h"
#include "bench/bench_pictures.h"
#include "display/display.h"
#include "display/figure_file.h"
#include "display/figures.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/game_state.h"
#include "game/gather.h"
#include "game/gather_file.h"
#include "game/places.h"
#include "game/settings.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/start.h"
#include "screens/screens.h"
#include "ui/hotregion.h"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The fox of the demo's size: a 64 x 64 quad of a 256 x 256 texture with
// the one-bit alpha blended over the map.
std::vector<uint8_t> FigureFile() {
    FigureFileData data;
    FigureTextureData t;
    t.Name = "fox";
    t.Pixels.resize(FigureTexturePixelBytes);
    for (size_t i = 0; i < t.Pixels.size(); i += 2) {
        uint16_t p = static_cast<uint16_t>((i / 2 % 3 ? 0x8000 : 0) | (i / 2 * 37 & 0x7FFF));
        t.Pixels[i] = static_cast<uint8_t>(p);
        t.Pixels[i + 1] = static_cast<uint8_t>(p >> 8);
    }
    data.Textures.push_back(t);
    for (const char* name : {"等待", "右下", "右上", "左上", "左下"}) {
        FigureAnimationData a;
        a.Name = Big5FromUtf8(name);
        a.FrameCount = 4;
        a.FrameDuration = 150;
        FigureLayerData layer{"fox", {}};
        for (int f = 0; f < 4; ++f) {
            FigureFrameItem item;
            item.SrcBlend = 5;  // D3DBLEND_SRCALPHA
            item.DestBlend = 6; // D3DBLEND_INVSRCALPHA
            item.Tu0 = f * 0.25f;
            item.Tu1 = item.Tu0 + 0.25f;
            item.Tv1 = 0.25f;
            item.X0 = -32;
            item.Y0 = -40;
            item.X1 = 32;
            item.Y1 = 24;
            layer.Frames.push_back(item);
        }
        a.Layers.push_back(layer);
        data.Animations.push_back(a);
    }
    std::vector<uint8_t> bytes;
    std::string why;
    WriteFigureFile(data, &bytes, &why);
    return bytes;
}

// The game folder and a display on a desktop of the given depth; a change
// of depth starts the platform and the display again.
void SetUp(int desktopBits) {
    static int current = 0;
    if (current == desktopBits) return;
    if (current) {
        FreeAllFigureAnimations();
        FreeAllFigureTextures();
        ShutdownDisplay();
        PlatformStop();
    }
    current = desktopBits;
    std::string dir = (fs::temp_directory_path() / "yunmira-map-bench").string();
    std::vector<ImageArchiveImage> map = {BenchPicture("大地圖", 640, 480, 255)};
    for (int i = 0; i < Map1PlaceCount; ++i)
        map.push_back(BenchPicture(Utf8FromBig5(Map1Places()[i].Name), 80, 40, 255));
    Write(dir + "/img/map1.im4", WriteImageArchive(false, map));
    Write(dir + "/img/day.im4", WriteImageArchive(false, {BenchPicture("數字", 120, 19, 255)}));
    Write(dir + "/par/leader.par", FigureFile());
    GatherFile vg;
    GatherFileRecord r;
    r.Name = Big5FromUtf8("蹇山");
    vg.Records.push_back(r);
    Write(dir + "/vg/vg.vg", GatherFileBytes(vg));
    SetGameDirectory(dir);
    PlatformOptions o;
    o.headless = true;
    o.desktopBits = desktopBits;
    PlatformStart(o);
    PlatformScriptAnswer(IDOK);
    SetupDisplay(nullptr, 0, nullptr);
    InitDisplaySurfaces();
    for (FigureVertex& v : FigureQuad)
        v = {0, 0, 0.5f, 0.5f, 0, 0, 0, 0};
    ResetGameSettings();
    ResetGameState();
    LoadGatherTable("vg\\vg.vg");
}

void MapFrameWalking(benchmark::State& state, int desktopBits) {
    SetUp(desktopBits);
    FrameTime = 15;
    CurrentPlace = Map1Places()[3].Name; // 長老家內
    OpenMap1();
    // A walk across the map to 蹇山, with the cursor over 靈狐洞.
    CurrentPlace = Map1Places()[6].Name;
    WalkStart();
    MousePos.x = 200;
    MousePos.y = 180;
    HoverIndex = 0;
    for (auto _ : state) {
        // The walk starts again before it arrives: every frame walks.
        if (MapWalk.Elapsed > 900) MapWalk.Elapsed = 0;
        MapFrame();
    }
    if (StepProc != WalkStep || !CurrentFigure || !CurrentFigure->Animation)
        state.SkipWithError("the figure is not walking");
}
// On this machine's usual 32-bit desktop.
void BM_MapFrameWalking(benchmark::State& state) {
    MapFrameWalking(state, 32);
}
BENCHMARK(BM_MapFrameWalking)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// With 5-6-5 pictures, as in the full-screen modes.
void BM_MapFrameWalking565(benchmark::State& state) {
    MapFrameWalking(state, 16);
}
BENCHMARK(BM_MapFrameWalking565)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The same frame without the figure: what the map costs around it.
void BM_MapFrameWithoutFigure(benchmark::State& state) {
    SetUp(32);
    FrameTime = 15;
    CurrentPlace = Map1Places()[3].Name;
    OpenMap1();
    StepProc = Map1Step;
    CurrentFigure = nullptr;
    MousePos.x = 200;
    MousePos.y = 180;
    for (auto _ : state)
        MapFrame();
}
BENCHMARK(BM_MapFrameWithoutFigure)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
