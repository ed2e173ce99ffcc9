// display_bench: the pixel operations over whole 640 x 480 pictures, in 5-6-5
// and 32-bit, and the lookup of the last image of a 2,000-entry archive.
//
// Targets on one core: a full-screen blend within 1.5 ms, a full-screen
// colour-keyed fast blit within 0.3 ms, the archive lookup within 1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "platform/files.h"
#include "platform/start.h"

namespace {

int CurrentBits = 0;

void UseDisplay(int bits) {
    if (bits == CurrentBits) return;
    ReleaseDisplaySurfaces();
    ShutdownDisplay();
    PlatformStop();
    PlatformOptions o;
    o.headless = true;
    o.desktopBits = bits;
    PlatformStart(o);
    SetupDisplay(nullptr, 0, nullptr);
    InitDisplaySurfaces();
    CurrentBits = bits;
}

// A full-screen picture whose alpha changes from pixel to pixel between 0,
// 255 and values in between (about a third each), so that no branch of the
// blend can be predicted.
const ImageRecord& MixedPicture() {
    static ImageRecord rec = [] {
        ImageRecord r;
        r.Width = 640;
        r.Height = 480;
        r.DataSize = 640 * 480 * 4;
        r.Pixels.resize(r.DataSize);
        uint32_t state = 12345;
        for (size_t i = 0; i < r.Pixels.size(); i += 4) {
            state = state * 214013 + 2531011;
            uint32_t v = state >> 8;
            r.Pixels[i] = static_cast<uint8_t>(v);
            r.Pixels[i + 1] = static_cast<uint8_t>(v >> 8);
            r.Pixels[i + 2] = static_cast<uint8_t>(v >> 16);
            uint32_t kind = (state >> 28) % 3;
            r.Pixels[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(1 + v % 254);
        }
        return r;
    }();
    return rec;
}

void BM_BlendRecord(benchmark::State& state) {
    UseDisplay(static_cast<int>(state.range(0)));
    const ImageRecord& rec = MixedPicture();
    for (auto _ : state) {
        BlendRecord(0, 0, &rec, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendRecord)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_CopyRecordToSurface(benchmark::State& state) {
    UseDisplay(static_cast<int>(state.range(0)));
    const ImageRecord& rec = MixedPicture();
    for (auto _ : state) {
        CopyRecordToSurface(ComposeSurface, 0, 0, &rec, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyRecordToSurface)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_KeyedFastBlit(benchmark::State& state) {
    UseDisplay(static_cast<int>(state.range(0)));
    // An image surface from the mixed picture, keyed on its top-left pixel;
    // about one pixel in three is made the key colour.
    ImageRecord rec = MixedPicture();
    for (size_t i = 0; i < rec.Pixels.size(); i += 4)
        if (rec.Pixels[i + 3] == 0) {
            rec.Pixels[i] = rec.Pixels[0];
            rec.Pixels[i + 1] = rec.Pixels[1];
            rec.Pixels[i + 2] = rec.Pixels[2];
            rec.Pixels[i + 3] = rec.Pixels[3];
        }
    PlatformSurface* image = CreateImageSurface(640, 480, 0);
    CopyRecordToSurface(image, 0, 0, &rec, nullptr);
    SetSourceColorKey(image);
    for (auto _ : state) {
        BlitSurfaceFast(BackBuffer, 0, 0, image, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
    DestroySurface(image);
}
BENCHMARK(BM_KeyedFastBlit)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_ClearBackBuffer(benchmark::State& state) {
    UseDisplay(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ClearBackBuffer();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearBackBuffer)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_LoadLastOf2000(benchmark::State& state) {
    UseDisplay(32);
    std::string dir = (std::filesystem::temp_directory_path() / "yunmira-bench-im4").string();
    std::filesystem::create_directories(dir + "/img");
    std::vector<ImageArchiveImage> images(2000);
    for (size_t i = 0; i < images.size(); ++i) {
        images[i].Name = "image" + std::to_string(i);
        images[i].Width = 32;
        images[i].Height = 32;
        images[i].Pixels.assign(32 * 32 * 4, static_cast<uint8_t>(i));
    }
    std::vector<uint8_t> bytes = WriteImageArchive(false, images);
    WriteHostFileAtomic(dir + "/img/big.im4", bytes.data(), bytes.size());
    SetGameDirectory(dir);
    for (auto _ : state) {
        ImageRecord* r = LoadImageRecord("img\\big.im4", "image1999");
        benchmark::DoNotOptimize(r);
        FreeImageRecord(r);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadLastOf2000)->Unit(benchmark::kMillisecond);

} // namespace
