// text_source.cpp: words, quoted Big5 texts and hex blobs of the tools'
// text formats.
#include "tools/tool/text_source.h"

#include <cstdio>
#include <vector>

#include "platform/big5.h"
#include "platform/files.h"

namespace {

// The UTF-8 form of each two-byte Big5 pair, or "" when the pair does not
// come back to itself through UTF-8 (then its bytes are written as \xHH).
const std::string& PairText(unsigned lead, unsigned trail) {
    // Both tables live for the whole run and are never resized, so a returned reference stays
    // valid. The index is the pair itself: lead 0xA4 and trail 0x40 give 0xA440, and 65536 slots
    // cover any two bytes.
    static std::vector<std::string> table(65536);
    static std::vector<bool> known(65536);
    unsigned key = lead << 8 | trail;
    if (!known[key]) {
        // Marked before the conversion, so a pair that fails is remembered as "" too and is not
        // converted again.
        known[key] = true;
        std::string pair{char(lead), char(trail)};
        std::string u = Utf8FromBig5(pair);
        bool lossy = false;
        // A pair passes only without U+FFFD, the replacement character (EF BF BD), and only if
        // converting back gives the same two bytes with no loss.
        if (u.find("\xEF\xBF\xBD") == std::string::npos && Big5FromUtf8(u, &lossy) == pair &&
            !lossy)
            table[key] = u;
    }
    return table[key];
}

// Returns -1 for anything but a hex digit. ParseNumber uses it for decimal digits as well and
// turns down values of 10 and up there.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool TextSource::Fail(const std::string& reason) {
    // Only the first failure is kept, so the message names the place where things first went
    // wrong. The constant false lets callers write "return Fail(...)".
    if (error.empty()) error = path + ":" + std::to_string(lineNumber) + ": " + reason;
    return false;
}

// A blank or comment line gives true with no tokens. After a failure, out still holds the tokens
// read before the bad one.
bool TextSource::Tokenize(const std::string& line, std::vector<SourceToken>* out) {
    out->clear();
    size_t i = 0, n = line.size();
    while (true) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // '#' starts a comment only where a token could begin; inside an unquoted word, as in a#b,
        // it is an ordinary character.
        if (i >= n || line[i] == '#') return true;
        SourceToken t;
        if (line[i] != '"') {
            size_t start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t')
                ++i;
            t.text = line.substr(start, i - start);
            out->push_back(std::move(t));
            continue;
        }
        t.quoted = true;
        ++i;
        std::string utf8; // the run of plain characters not yet converted
        // Converts the pending run and appends it to the token. It has to run before any raw byte
        // is appended and once more at the closing quote, or characters would be lost or out of
        // order.
        auto flush = [&]() -> bool {
            bool lossy = false;
            t.text += Big5FromUtf8(utf8, &lossy);
            utf8.clear();
            return !lossy;
        };
        bool closed = false;
        while (i < n) {
            // A run of plain characters goes over whole.
            size_t special = line.find_first_of("\"\\", i);
            // With no quote or backslash left, the rest of the line is taken and the loop ends
            // with closed still false, which is reported below.
            if (special == std::string::npos) special = n;
            utf8.append(line, i, special - i);
            i = special;
            if (i >= n) break;
            if (line[i++] == '"') {
                closed = true;
                break;
            }
            if (i >= n) return Fail("a backslash ends the line");
            char e = line[i++];
            const char* simple = nullptr;
            switch (e) {
            case 'n':
                simple = "\n";
                break;
            case 'r':
                simple = "\r";
                break;
            case 't':
                simple = "\t";
                break;
            case '"':
                simple = "\"";
                break;
            case '\\':
                simple = "\\";
                break;
            default:
                break;
            }
            if (simple) {
                utf8 += simple;
                continue;
            }
            // The length test comes first, so both digits are known to lie inside the line before
            // they are looked at.
            if (e != 'x' || i + 2 > n || HexDigit(line[i]) < 0 || HexDigit(line[i + 1]) < 0)
                return Fail("unknown escape in a quoted text (\\n \\r \\t \\\" \\\\ \\xHH)");
            if (!flush()) return Fail("a character that Big5 does not have");
            // The byte goes straight into the Big5 text without conversion, so half of a pair or
            // an unmapped pair can be spelled out: \xA4 gives 10 * 16 + 4 = 164.
            t.text += char(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
            i += 2;
        }
        if (!closed) return Fail("a quoted text is not closed");
        if (!flush()) return Fail("a character that Big5 does not have");
        out->push_back(std::move(t));
    }
}

bool LoadTextSource(const std::string& path, TextSource* out, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(path, size_t(1) << 30, &bytes)) {
        *error = path + ": cannot be read";
        return false;
    }
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    out->path = path;
    // Lines from an earlier load are dropped, but lineNumber and error are left alone; the caller
    // sets lineNumber as it walks the lines.
    out->lines.clear();
    size_t from = 0;
    // "a\r\n\nb" gives the three lines "a", "" and "b". A newline at the very end of the file adds
    // no empty line after it.
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        size_t length = end - from;
        // The length test keeps an empty line from looking at the byte before its own start. One
        // CR at most is removed.
        if (length > 0 && text[end - 1] == '\r') --length;
        out->lines.emplace_back(text, from, length);
        from = end + 1;
    }
    return true;
}

std::string QuoteBig5(const std::string& s) {
    std::string out = "\"";
    char hex[8];
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The pair is tried before the escapes because a Big5 trail byte can equal a backslash
        // (0x5C), which must not be escaped when it belongs to a character. A lead byte that ends
        // the text has no partner and is handled alone.
        if (IsBig5Lead(b) && i + 1 < s.size()) {
            const std::string& u = PairText(b, static_cast<unsigned char>(s[i + 1]));
            if (!u.empty()) {
                out += u;
                ++i;
                continue;
            }
        }
        // Reached for single bytes, and for the lead of a pair that PairText turned down. Only
        // that one byte is written; the next is looked at afresh and may itself begin a pair.
        switch (b) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (b < 0x20 || b >= 0x7F) {
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += char(b);
        }
    }
    return out + "\"";
}

bool ParseNumber(const std::string& word, int64_t lo, int64_t hi, int64_t* out) {
    size_t i = 0;
    bool negative = false;
    // Either sign is consumed here, and it may also stand before 0x: "-0x10" gives -16.
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    int base = 10;
    if (word.compare(i, 2, "0x") == 0 || word.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    }
    // Turns down an empty word, a lone sign and a bare "0x".
    if (i >= word.size()) return false;
    int64_t v = 0;
    for (; i < word.size(); ++i) {
        int d = HexDigit(word[i]);
        if (d < 0 || d >= base) return false;
        v = v * base + d;
        // Checking after each digit keeps v far from overflow, as one more step yields at most
        // 2^40 * 16 + 15. Limits in lo and hi beyond 2^40 can therefore not be reached.
        if (v > (int64_t(1) << 40)) return false;
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

std::string HexBytes(const uint8_t* data, size_t n) {
    // An empty blob still needs a visible word, since Tokenize would see nothing at all.
    if (n == 0) return "-";
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

bool ParseHexBytes(const std::string& word, std::vector<uint8_t>* out) {
    // The result is cleared first, so after a failure out holds just the bytes before the bad
    // digit pair.
    out->clear();
    if (word == "-") return true;
    if (word.empty() || word.size() % 2) return false;
    for (size_t i = 0; i < word.size(); i += 2) {
        int hi = HexDigit(word[i]), lo = HexDigit(word[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(uint8_t(hi * 16 + lo));
    }
    return true;
}

std::string Hex32(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

bool ReadBinary(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
    if (!ReadHostFile(path, size_t(1) << 30, out)) {
        *error = path + ": cannot be read";
        return false;
    }
    return true;
}

bool WriteOutput(const std::string& path, const void* data, size_t size, std::string* error) {
    if (!WriteHostFileAtomic(path, data, size)) {
        *error = path + ": cannot be written";
        return false;
    }
    return true;
}

int ToolFail(const std::string& reason) {
    // Messages go to stderr, which keeps them out of a dump written to stdout.
    std::fprintf(stderr, "yunmira-tool: %s\n", reason.c_str());
    return 2;
}
