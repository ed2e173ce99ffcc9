// The cost of one picture of a 640 x 480 clip in each codec of old AVI
// files: the decode, the conversion to the 640 x 480 picture and its
// presentation (headless: the copy of a kept picture is left out), which is
// what the player does for every picture it shows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/start.h"
#include "platform/video.h"
#include "tools/demo/video_writer.h"

namespace {

constexpr int Frames = 16;

// A picture that moves like a video: a gradient that drifts, two discs
// that travel and a fine texture that codecs cannot wish away.
void Draw(int index, uint8_t* rgba) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t* p = rgba + (static_cast<size_t>(y) * 640 + x) * 4;
            int texture = ((x * 7 + y * 13) ^ (x * y)) & 15;
            p[0] = static_cast<uint8_t>((x + index * 6) / 3 + texture);
            p[1] = static_cast<uint8_t>((y + index * 3) / 2 + texture);
            p[2] = static_cast<uint8_t>(120 + 60 * std::sin((x + y + index * 10) * 0.02));
            for (int d = 0; d < 2; ++d) {
                double cx = 100 + index * 25 + d * 200, cy = 150 + d * 150;
                if (std::hypot(x - cx, y - cy) < 60) p[0] = p[1] = 240;
            }
            p[3] = 255;
        }
}

// Makes the clip once per codec in a scratch folder that is the game folder.
bool MakeClip(const std::string& codec, std::string* name) {
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/yunmira-video-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) return false;
        dir = made;
    }
    *name = codec + ".avi";
    std::vector<uint8_t> existing;
    if (ReadHostFile(dir + "/" + *name, 1 << 30, &existing)) return SetGameDirectory(dir);
    VideoWriterOptions o;
    o.videoCodec = codec;
    o.audioCodec = "";
    o.width = 640;
    o.height = 480;
    o.framesPerSecond = 15;
    o.frameCount = Frames;
    o.bitRate = 1500000;
    std::string error;
    return WriteVideo(dir + "/" + *name, o, Draw, {}, &error) && SetGameDirectory(dir);
}

void BM_VideoPicture(benchmark::State& state, const char* codec) {
    PlatformOptions o;
    o.headless = true;
    PlatformStart(o);
    std::string name;
    if (!HasVideoEncoder(codec) || !MakeClip(codec, &name)) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    auto open = [&] { return PlatformOpenVideo(name.c_str()) && PlatformRunVideo(nullptr, 0); };
    if (!open()) {
        state.SkipWithError("cannot play the clip");
        return;
    }
    uint64_t pictures = 0;
    for (auto _ : state) {
        // One picture's time passes, and the pump shows the next picture.
        PlatformSleep(67);
        PlatformPumpVideo(false);
        int32_t code;
        if (PlatformGetVideoEvent(&code, nullptr, nullptr)) {
            state.PauseTiming();
            pictures += PlatformVideoStats().shown;
            PlatformCloseVideo();
            open();
            state.ResumeTiming();
        }
    }
    pictures += PlatformVideoStats().shown;
    state.counters["pictures"] = static_cast<double>(pictures);
    PlatformCloseVideo();
    PlatformStop();
}

} // namespace

BENCHMARK_CAPTURE(BM_VideoPicture, mpeg4, "mpeg4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoPicture, cinepak, "cinepak")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoPicture, msvideo1, "msvideo1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoPicture, mjpeg, "mjpeg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoPicture, rawvideo, "rawvideo")->Unit(benchmark::kMillisecond);
