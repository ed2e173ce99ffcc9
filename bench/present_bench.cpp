// present_bench: showing the 640 x 480 picture in the real window, from a
// 16-bit and from a 32-bit picture that changes by one pixel each time, and
// presenting a picture that has not changed (which the window is not given
// again). Times are of the whole process: a GL driver that renders in
// software does most of its work in threads of its own. Needs a display (run it under Xvfb, for
// example with SDL_RENDER_DRIVER=software); with YUNMIRA_PRESENT_LOG set the
// window reports how long each way of showing a 16-bit picture took in its
// first frames and which it kept.
#include <benchmark/benchmark.h>

#include <vector>

#include "draw/surface.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/start.h"
#include "platform/window.h"

namespace {

intptr_t Proc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PlatformDefaultWindowProc(message, wParam, lParam);
}

bool Started() {
    static bool ok = [] {
        PlatformOptions o;
        if (!PlatformStart(o) || !PlatformCreateWindow("Yunmira", Proc)) return false;
        PlatformShowWindow();
        return true;
    }();
    return ok;
}

void Present(benchmark::State& state, PixelLayout layout, bool change) {
    if (!Started()) {
        state.SkipWithError("no display");
        return;
    }
    PlatformSurface* s = CreateSurface(640, 480, layout);
    for (size_t i = 0; i < s->pixels.size(); ++i)
        s->pixels[i] = static_cast<uint8_t>(i * 7 + i / 1280);
    PictureView v;
    v.pixels = s->pixels.data();
    v.pitch = s->pitch;
    v.layout = layout;
    uint64_t shown = PlatformPicturesShown();
    for (auto _ : state) {
        if (change) ++s->pixels[0];
        PlatformPresent(v);
        PlatformPeekMessage();
    }
    state.counters["shown"] = benchmark::Counter(
        static_cast<double>(PlatformPicturesShown() - shown), benchmark::Counter::kAvgIterations);
    DestroySurface(s);
}

void BM_Present565(benchmark::State& state) {
    Present(state, PixelLayout::RGB565, true);
}
void BM_Present32(benchmark::State& state) {
    Present(state, PixelLayout::XRGB8888, true);
}
void BM_PresentUnchanged565(benchmark::State& state) {
    Present(state, PixelLayout::RGB565, false);
}
void BM_PresentUnchanged32(benchmark::State& state) {
    Present(state, PixelLayout::XRGB8888, false);
}
BENCHMARK(BM_Present565)->Unit(benchmark::kMillisecond)->MinTime(1.0)->MeasureProcessCPUTime();
BENCHMARK(BM_Present32)->Unit(benchmark::kMillisecond)->MinTime(1.0)->MeasureProcessCPUTime();
BENCHMARK(BM_PresentUnchanged565)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_PresentUnchanged32)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->MeasureProcessCPUTime();

} // namespace
