// big5.cpp: Big5 <-> UTF-8 through code page 950 as glibc's iconv has it
// (big5_cp950.inc, the same on every system), turned once into tables so
// that every later conversion is a lookup.
#include "platform/big5.h"

#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// Converts text in both directions through one pair of tables: an array indexed by the two-byte
// code for reading Big5, and a hash map from code point to code for writing it. GetTables fills
// both on its first call, and the Big5 functions that need a character's meaning go through it.
// ASCII bypasses the tables and stays a single byte. Bad input never stops a conversion: it yields
// a replacement and reading resumes one byte later.
struct Tables {
    // For every two-byte code lead << 8 | trail: the code point, or 0 when
    // CP950 does not define it.
    std::array<uint32_t, 65536> toUnicode{};
    std::unordered_map<uint32_t, uint16_t> fromUnicode;
};

void AppendUtf8(std::string* out, uint32_t cp) {
    if (cp < 0x80) {
        *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (cp >> 18));
        *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The table is read in step with the loops, 157 trail bytes (0x40 to 0x7E, then 0xA1 to 0xFE) for
// each lead, so its order and the loop bounds must change together.
const Tables& GetTables() {
    static std::unique_ptr<Tables> tables;
    if (tables) return *tables;
    tables = std::make_unique<Tables>();
    static const uint16_t cp950[] = {
#include "platform/big5_cp950.inc"
    };
    size_t at = 0;
    for (unsigned lead = 0xA1; lead <= 0xF9; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1) continue;
            // The index advances for undefined entries too; skipping one without counting it would
            // shift every later character.
            uint32_t cp = cp950[at++];
            if (cp == 0) continue;
            uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
            // When two codes share a character, both decode to it, but encoding gives the lower
            // code, so a round trip may change the bytes.
            tables->toUnicode[code] = cp;
            tables->fromUnicode.emplace(cp, code); // the first code of a character wins
        }
    }
    return *tables;
}

// Decodes one UTF-8 character at s (length n); returns its length, 0 when invalid.
int DecodeUtf8(const unsigned char* s, size_t n, uint32_t* cp) {
    if (s[0] < 0x80) {
        *cp = s[0];
        return 1;
    }
    // A continuation byte (0x80 to 0xBF) cannot start a character and gets length 0.
    int len = (s[0] & 0xE0) == 0xC0 ? 2 : (s[0] & 0xF0) == 0xE0 ? 3 : (s[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || static_cast<size_t>(len) > n) return 0;
    // Keeps the payload bits of the first byte. For E4 B8 AD, len is 3 and the mask 0x0F, so v
    // goes 0x4, 0x138, 0x4E2D.
    uint32_t v = s[0] & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        v = v << 6 | (s[i] & 0x3F);
    }
    *cp = v;
    return len;
}

} // namespace

uint32_t Utf8DecodeChar(const char* s, size_t n, int* length) {
    uint32_t cp = 0xFFFD;
    int len = n > 0 ? DecodeUtf8(reinterpret_cast<const unsigned char*>(s), n, &cp) : 0;
    if (len == 0) cp = 0xFFFD;
    *length = len > 0 ? len : 1;
    return cp;
}

std::string Utf8FromBig5(std::string_view big5) {
    const Tables& t = GetTables();
    std::string out;
    out.reserve(big5.size() * 3 / 2);
    for (size_t i = 0; i < big5.size();) {
        unsigned char c = static_cast<unsigned char>(big5[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (i + 1 < big5.size()) {
            uint16_t code = static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(big5[i + 1]));
            if (uint32_t cp = t.toUnicode[code]) {
                AppendUtf8(&out, cp);
                i += 2;
                continue;
            }
        }
        // Only the first byte is given up, so an ASCII byte after a stray lead survives: 80 41
        // becomes U+FFFD and then "A".
        AppendUtf8(&out, 0xFFFD);
        ++i;
    }
    return out;
}

// *lossy is only ever set to true, so the caller clears it beforehand; one flag can then cover
// several conversions.
std::string Big5FromUtf8(std::string_view utf8, bool* lossy) {
    const Tables& t = GetTables();
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        int len = DecodeUtf8(s + i, utf8.size() - i, &cp);
        if (len == 0) {
            out += '?';
            if (lossy) *lossy = true;
            ++i;
            continue;
        }
        i += static_cast<size_t>(len);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        auto it = t.fromUnicode.find(cp);
        if (it == t.fromUnicode.end()) {
            out += '?';
            if (lossy) *lossy = true;
            continue;
        }
        out += static_cast<char>(it->second >> 8);
        out += static_cast<char>(it->second & 0xFF);
    }
    return out;
}

// Keyed by the text, not the pointer. Entries are never erased or changed, and growth of an
// unordered_map does not move its elements, so returned pointers stay valid.
const char* B5(const char* utf8Literal) {
    static std::unordered_map<std::string, std::string> cache;
    auto it = cache.find(utf8Literal);
    if (it == cache.end()) it = cache.emplace(utf8Literal, Big5FromUtf8(utf8Literal)).first;
    return it->second.c_str();
}

// Looks at the byte range alone, not the tables: 81 40 counts as 2 here, while Big5DecodeChar
// takes an undefined pair one byte at a time.
int Big5CharLength(const char* s) {
    return IsBig5Lead(static_cast<unsigned char>(s[0])) && s[1] != 0 ? 2 : 1;
}

uint32_t Big5DecodeChar(const char* s, size_t n, int* length) {
    *length = 1;
    if (n == 0) return 0xFFFD;
    auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) return c;
    if (n >= 2) {
        uint16_t code = static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(s[1]));
        if (uint32_t cp = GetTables().toUnicode[code]) {
            *length = 2;
            return cp;
        }
    }
    return 0xFFFD;
}
