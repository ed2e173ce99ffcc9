// hash.h: a 64-bit hash of bytes (FNV-1a), for the port's own files: the
// keys of the seen pages and the check value that tells a whole file from
// a damaged one. Not a defence against a file made to collide on purpose.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint64_t HASH_START = 0xCBF29CE484222325ull;

// The hash of n bytes, going on from h (HASH_START for a new one).
inline uint64_t HashBytes(const void* data, size_t n, uint64_t h = HASH_START) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}
