// wave_fixtures.h: WAVE files built byte by byte for the sound tests.
#pragma once

#include <cstdint>
#include <string>

// One chunk: id, the size its header claims and its bytes (padded to even).
inline std::string WaveChunk(const std::string& id, const std::string& body, int64_t claimed = -1) {
    uint32_t size =
        claimed < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(claimed);
    std::string c = id;
    for (int i = 0; i < 4; ++i)
        c += static_cast<char>(size >> (8 * i));
    c += body;
    if (body.size() & 1) c += '\0';
    return c;
}

inline std::string WaveU16(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

inline std::string WaveU32(uint32_t v) {
    return WaveU16(v) + WaveU16(v >> 16);
}

// A "fmt " body: tag, channels, rate, bits (16 bytes, or 18 with cbSize).
inline std::string WaveFormat(int tag, int channels, int rate, int bits, bool withExtra = true) {
    int align = channels * bits / 8;
    std::string f = WaveU16(tag) + WaveU16(channels) + WaveU32(rate) + WaveU32(rate * align) +
                    WaveU16(align) + WaveU16(bits);
    if (withExtra) f += WaveU16(0);
    return f;
}

// Samples of a square wave at full scale, 16-bit.
inline std::string WaveSquare(int frames, int channels, int16_t level = 20000) {
    std::string s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s += WaveU16(static_cast<uint16_t>((i / 25) % 2 ? level : -level));
    return s;
}

// A whole RIFF WAVE file made of the chunks given.
inline std::string WaveFile(const std::string& chunks, int64_t riffClaimed = -1) {
    return WaveChunk("RIFF", "WAVE" + chunks, riffClaimed);
}

// A valid 16-bit PCM file lasting frames sample frames at rate.
inline std::string ValidWave(int frames, int rate = 22050, int channels = 2) {
    return WaveFile(WaveChunk("fmt ", WaveFormat(1, channels, rate, 16)) +
                    WaveChunk("data", WaveSquare(frames, channels)));
}
