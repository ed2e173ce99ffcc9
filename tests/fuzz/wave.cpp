// wave.cpp: fuzz target of the WAVE reader: what it accepts lies inside
// the file, and every result has its message.
#include <cstdint>

#include "audio/wave.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveSound sound;
    WaveResult r = ParseWave(data, size, &sound);
    FUZZ_CHECK((WaveResultMessage(r) == nullptr) == (r == WAVE_OK));
    if (r != WAVE_OK) return 0;
    FUZZ_CHECK(sound.dataOffset <= size && sound.dataSize <= size - sound.dataOffset);
    return 0;
}
