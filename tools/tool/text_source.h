// text_source.h: what the text formats of the content tools share: reading
// a source line by line into words and quoted texts, writing Big5 texts as
// quoted UTF-8 that read back to the same bytes, and hex blobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One word of a source line. A quoted text is held as its Big5 bytes.
struct SourceToken {
    bool quoted = false;
    std::string text; // the word as written, or the Big5 bytes of a quoted text
};

struct TextSource {
    std::string path;
    std::vector<std::string> lines; // without line ends
    int lineNumber = 0;             // of the line being read (1-based)
    std::string error;              // "PATH:LINE: reason" once something failed

    // Splits a line into tokens; false (and error set) for a bad quote.
    bool Tokenize(const std::string& line, std::vector<SourceToken>* out);
    // Sets error for the current line; returns false.
    bool Fail(const std::string& reason);
};

// Reads a UTF-8 text file (a byte-order mark is skipped, CR LF taken as a
// line end). False with a reason when it cannot be read.
bool LoadTextSource(const std::string& path, TextSource* out, std::string* error);

// The Big5 bytes as a quoted text: pairs that Big5 and UTF-8 carry both
// ways as UTF-8, quote and backslash escaped, and every other byte as \xHH,
// so that reading the text back gives exactly the bytes.
std::string QuoteBig5(const std::string& big5);

// Numbers: decimal with an optional sign, or 0x and hex digits. Range
// checked against [lo, hi].
bool ParseNumber(const std::string& word, int64_t lo, int64_t hi, int64_t* out);

// Hex blobs: "-" for none, else two hex digits per byte.
std::string HexBytes(const uint8_t* data, size_t n);
bool ParseHexBytes(const std::string& word, std::vector<uint8_t>* out);

// "0x%08X".
std::string Hex32(uint32_t v);

// Reading and writing the tools' files; false with a one-line reason.
bool ReadBinary(const std::string& path, std::vector<uint8_t>* out, std::string* error);
bool WriteOutput(const std::string& path, const void* data, size_t size, std::string* error);

// Prints "yunmira-tool: reason" and returns 2.
int ToolFail(const std::string& reason);
