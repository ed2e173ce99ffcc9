// byte_reader.h: the one bounded reader and writer of the game's binary
// formats. Every read checks what is left of the buffer first, so a short or
// lying file ends in a failed read, never a read past the end or an
// allocation larger than the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct ByteReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool failed = false; // set by the first read that did not fit; sticky

    ByteReader() = default;
    ByteReader(const uint8_t* d, size_t n) : data(d), size(n) {}
    explicit ByteReader(const std::vector<uint8_t>& v) : data(v.data()), size(v.size()) {}

    size_t Left() const { return failed ? 0 : size - pos; }

    // Reserves n bytes and returns their start, or null (and fails) when
    // fewer are left.
    const uint8_t* Take(size_t n) {
        if (failed || n > size - pos) {
            failed = true;
            return nullptr;
        }
        const uint8_t* p = data + pos;
        pos += n;
        return p;
    }
    bool Skip(size_t n) { return Take(n) != nullptr; }
    bool Bytes(void* out, size_t n) {
        const uint8_t* p = Take(n);
        if (!p) return false;
        if (n) std::memcpy(out, p, n);
        return true;
    }
    uint32_t U32() {
        const uint8_t* p = Take(4);
        if (!p) return 0;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() {
        uint64_t low = U32();
        return low | uint64_t(U32()) << 32;
    }
    // A count that must be followed by at least minBytesEach bytes per item;
    // a count the rest of the buffer cannot hold fails the reader.
    uint32_t Count(size_t minBytesEach) {
        uint32_t n = U32();
        if (failed) return 0;
        if (minBytesEach && n > Left() / minBytesEach) {
            failed = true;
            return 0;
        }
        return n;
    }
    // A length-prefixed string (length 0 = absent, *present false). Refuses
    // lengths above maxLength as well as lengths the buffer cannot hold.
    bool String(std::string* out, bool* present = nullptr, size_t maxLength = SIZE_MAX) {
        uint32_t n = U32();
        if (failed) return false;
        if (n > maxLength) {
            failed = true;
            return false;
        }
        const uint8_t* p = Take(n);
        if (!p) return false;
        out->assign(reinterpret_cast<const char*>(p), n);
        if (present) *present = n != 0;
        return true;
    }
    // Skips a length-prefixed string.
    bool SkipString() {
        uint32_t n = U32();
        return !failed && Skip(n);
    }
};

struct ByteWriter {
    std::vector<uint8_t> out;

    void U32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        out.insert(out.end(), b, b + 4);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    // A length-prefixed string without a terminating zero.
    void String(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
};
