// A full dialogue page with the real Ming face: six lines of twenty Chinese
// characters with colour marks, drawn after the glyphs are cached.
#include <benchmark/benchmark.h>

#include <string>

#include "draw/dc.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "ui/text.h"

namespace {

// Times the drawing of one page of Big5 text on an off-screen 640 x 480 surface, once with a
// 16-pixel font and once with a 20-pixel one. Both benchmarks draw the string built here: six
// lines of 20 two-byte characters joined by five CR LF pairs, 250 bytes with no break at the end.
// Each draws the page once before its loop, which keeps first-time costs out of the timing.
std::string DialoguePage() {
    const char* lines[6] = {
        "小狐狸抬起頭來說：「今天要去哪裡呢？」我", "去森林裡採一些＜月光草＞回來，順便看看老",
        "爺爺。他總是說“早起的狐狸有果子吃”，所",   "我們得趕快出發才行。路上要小心，別讓村裡",
        "孩子們看見了。「好啊，我們走吧！」小狐狸", "興地搖著尾巴，跟在我的身後一路跑出了洞口",
    };
    std::string page;
    for (int i = 0; i < 6; ++i) {
        if (i) page += "\r\n";
        page += B5(lines[i]);
    }
    return page;
}

void BM_DialoguePage(benchmark::State& state) {
    PlatformFont* font = PlatformCreateFont(-16, B5("新細明體"));
    PlatformSurface* surface = CreateSurface(640, 480, PixelLayout::XRGB8888);
    PlatformDC* dc = PlatformGetDC(surface);
    PlatformSelectFont(dc, font);
    PlatformSetBkMode(dc, TRANSPARENT);
    std::string page = DialoguePage();
    // 20 characters of 16 pixels make the width of 320 and 6 lines of 20 the height of 120, so a
    // full page just fits.
    BoxRect box{160, 346, 160 + 20 * 16, 346 + 6 * 20};
    // Warm-up: every glyph of the page rendered once.
    PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
    // A result other than null means that text was left over; the error keeps the loop from
    // running, as a cut page would give too low a time.
    if (DrawTextBox(dc, box, page.c_str(), 20, ColourQuotes) != nullptr)
        state.SkipWithError("the page does not fit its box");
    for (auto _ : state) {
        PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
        benchmark::DoNotOptimize(DrawTextBox(dc, box, page.c_str(), 20, ColourQuotes));
        benchmark::ClobberMemory();
    }
    state.counters["bitmap_strike"] = PlatformGetFontMetrics(font).bitmapStrike ? 1 : 0;
    // The DC goes first, since it draws on the surface and has the font selected.
    PlatformReleaseDC(dc);
    DestroySurface(surface);
    PlatformDeleteFont(font);
}
BENCHMARK(BM_DialoguePage)->Unit(benchmark::kMicrosecond);

// The same page at 20 pixels, a size without a strike: anti-aliased glyphs
// blended into the picture.
void BM_DialoguePageOutline(benchmark::State& state) {
    PlatformFont* font = PlatformCreateFont(-20, B5("新細明體"));
    PlatformSurface* surface = CreateSurface(640, 480, PixelLayout::XRGB8888);
    PlatformDC* dc = PlatformGetDC(surface);
    PlatformSelectFont(dc, font);
    PlatformSetBkMode(dc, TRANSPARENT);
    std::string page = DialoguePage();
    // The same sum for the larger font: 20 x 20 = 400 wide, 6 x 24 = 144 high.
    BoxRect box{100, 300, 100 + 20 * 20, 300 + 6 * 24};
    DrawTextBox(dc, box, page.c_str(), 24, ColourQuotes);
    for (auto _ : state) {
        PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
        benchmark::DoNotOptimize(DrawTextBox(dc, box, page.c_str(), 24, ColourQuotes));
        benchmark::ClobberMemory();
    }
    state.counters["bitmap_strike"] = PlatformGetFontMetrics(font).bitmapStrike ? 1 : 0;
    PlatformReleaseDC(dc);
    DestroySurface(surface);
    PlatformDeleteFont(font);
}
BENCHMARK(BM_DialoguePageOutline)->Unit(benchmark::kMicrosecond);

} // namespace
