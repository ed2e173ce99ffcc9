// wave.h: the RIFF WAVE reader. A file is read whole and its chunks are
// walked with every size checked against what the file holds, so a lying
// file is refused before anything is allocated for its sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

// Why a file could not be read, in the order the reader finds out.
enum WaveResult {
    WAVE_OK = 0,
    WAVE_NOT_OPENED, // could not be read as a file: "無法打開聲音"
    WAVE_NO_RIFF,    // no RIFF chunk of form "WAVE": "讀 wave 錯誤"
    WAVE_NO_FMT,     // no "fmt " chunk in it: "讀 fmt 錯誤"
    WAVE_BAD_FMT,    // the format is cut short: "聲音錯誤"
    WAVE_NO_DATA,    // no "data" chunk after the format: "讀 data 錯誤"
    WAVE_BAD_DATA,   // the "data" chunk runs past the end: "讀資料錯誤"
};

struct WaveSound {
    PlatformWaveFormat format;
    uint16_t extraSize = 0; // the cbSize word after the format, 0 when absent
    size_t dataOffset = 0;  // where the samples start in the file's bytes
    size_t dataSize = 0;    // the "data" chunk's size
};

// Walks the chunks of a file's bytes. On WAVE_OK *out says where the
// samples are.
WaveResult ParseWave(const uint8_t* bytes, size_t size, WaveSound* out);

// The message a failure shows (Big5), or null for WAVE_OK.
const char* WaveResultMessage(WaveResult result);
