// wave.cpp: RIFF WAVE chunks. A chunk is a four-letter id, a 32-bit size and
// its bytes, padded to an even length. The format is searched for inside the
// RIFF chunk from its start, the data from after the format.
#include "audio/wave.h"

#include <cstring>

#include "platform/big5.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Chunk {
    size_t offset = 0; // of its bytes, after the header
    size_t size = 0;   // as its header says (may run past the end)
};

// Finds the chunk with that id between from and end. Walking stops at a
// header that does not fit or at a chunk other than the one sought that
// runs past end, since nothing after it can be trusted.
bool FindChunk(const uint8_t* bytes, size_t from, size_t end, const char* id, Chunk* out) {
    size_t at = from;
    while (end >= 8 && at <= end - 8) {
        uint32_t size = U32(bytes + at + 4);
        if (std::memcmp(bytes + at, id, 4) == 0) {
            *out = {at + 8, size};
            return true;
        }
        uint64_t next = static_cast<uint64_t>(at) + 8 + size + (size & 1);
        if (next > end) return false;
        at = static_cast<size_t>(next);
    }
    return false;
}

} // namespace

WaveResult ParseWave(const uint8_t* bytes, size_t size, WaveSound* out) {
    *out = WaveSound{};
    // The RIFF chunk of form WAVE among the top-level chunks.
    size_t at = 0;
    Chunk riff;
    for (;;) {
        if (!FindChunk(bytes, at, size, "RIFF", &riff)) return WAVE_NO_RIFF;
        if (riff.size >= 4 && riff.offset + 4 <= size &&
            std::memcmp(bytes + riff.offset, "WAVE", 4) == 0)
            break;
        uint64_t next = static_cast<uint64_t>(riff.offset) + riff.size + (riff.size & 1);
        if (next > size) return WAVE_NO_RIFF;
        at = static_cast<size_t>(next);
    }
    // A RIFF size past the end of the file is common in files cut or written
    // carelessly; its chunks are looked for in what the file holds.
    uint64_t riffEnd = static_cast<uint64_t>(riff.offset) + riff.size;
    size_t end = riffEnd < size ? static_cast<size_t>(riffEnd) : size;

    Chunk fmt;
    if (!FindChunk(bytes, riff.offset + 4, end, "fmt ", &fmt)) return WAVE_NO_FMT;
    if (fmt.size < 16 || fmt.offset + fmt.size > end) return WAVE_BAD_FMT;
    const uint8_t* f = bytes + fmt.offset;
    out->format.formatTag = U16(f);
    out->format.channels = U16(f + 2);
    out->format.samplesPerSec = U32(f + 4);
    out->format.avgBytesPerSec = U32(f + 8);
    out->format.blockAlign = U16(f + 12);
    out->format.bitsPerSample = U16(f + 14);
    out->extraSize = fmt.size >= 18 ? U16(f + 16) : 0;

    uint64_t afterFmt = static_cast<uint64_t>(fmt.offset) + fmt.size + (fmt.size & 1);
    Chunk data;
    if (afterFmt > end || !FindChunk(bytes, static_cast<size_t>(afterFmt), end, "data", &data))
        return WAVE_NO_DATA;
    if (static_cast<uint64_t>(data.offset) + data.size > size) return WAVE_BAD_DATA;
    out->dataOffset = data.offset;
    out->dataSize = data.size;
    return WAVE_OK;
}

const char* WaveResultMessage(WaveResult result) {
    switch (result) {
    case WAVE_OK:
        return nullptr;
    case WAVE_NOT_OPENED:
        return MessageText("無法打開聲音");
    case WAVE_NO_RIFF:
        return MessageText("讀 wave 錯誤");
    case WAVE_NO_FMT:
        return MessageText("讀 fmt 錯誤");
    case WAVE_BAD_FMT:
        return MessageText("聲音錯誤");
    case WAVE_NO_DATA:
        return MessageText("讀 data 錯誤");
    case WAVE_BAD_DATA:
        return MessageText("讀資料錯誤");
    }
    return nullptr;
}
