// Sound loading costs: walking a WAVE file's chunks, and converting a sound
// once to the device's format with SDL's converter (done in the frame that
// first plays it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "audio/wave.h"
#include "platform/audio.h"
#include "platform/start.h"
#include "tests/audio/wave_fixtures.h"

static void BM_ParseWave(benchmark::State& state) {
    std::string file = WaveFile(WaveChunk("LIST", std::string(64, 'x')) +
                                WaveChunk("fmt ", WaveFormat(1, 2, 22050, 16)) +
                                WaveChunk("data", WaveSquare(22050 * 10, 2)));
    for (auto _ : state) {
        WaveSound w;
        benchmark::DoNotOptimize(
            ParseWave(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &w));
    }
}
BENCHMARK(BM_ParseWave);

// Ten seconds of a sound in the given rate, converted to 22050 Hz stereo.
static void BM_ConvertSound(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PlatformOptions o;
    if (!PlatformStart(o) || !PlatformOpenAudio()) {
        state.SkipWithError("no SDL audio");
        return;
    }
    int rate = static_cast<int>(state.range(0));
    std::string samples = WaveSquare(rate * 10, 2);
    PlatformWaveFormat f;
    f.formatTag = 1;
    f.channels = 2;
    f.samplesPerSec = static_cast<uint32_t>(rate);
    f.bitsPerSample = 16;
    f.blockAlign = 4;
    f.avgBytesPerSec = f.samplesPerSec * 4;
    for (auto _ : state) {
        int b = PlatformCreateSoundBuffer(f, reinterpret_cast<const uint8_t*>(samples.data()),
                                          samples.size());
        PlatformReleaseSoundBuffer(b);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(samples.size()));
    PlatformCloseAudio();
    PlatformStop();
}
BENCHMARK(BM_ConvertSound)->Arg(22050)->Arg(44100)->Unit(benchmark::kMillisecond);
