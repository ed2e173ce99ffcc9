// mo_file.h: compiled gettext catalogues (GNU's .mo format, as msgfmt writes
// them) read into memory.
//
// An entry's key is its msgid, or its msgctxt, the byte 4 and its msgid; a
// plural entry is looked up by its singular msgid and gives its first form.
// Every offset and length is checked against the file, so a damaged or
// hostile catalogue is refused whole and never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A catalogue is never larger than this: a lying file cannot make a huge
// allocation.
constexpr size_t MO_FILE_MAX_BYTES = 32u << 20;

// The translations are views into the catalogue's own bytes: a catalogue
// moves (the bytes stay where they are) but is never copied, which would
// leave the copy's views in the original's bytes.
struct MoCatalogue {
    MoCatalogue() = default;
    MoCatalogue(MoCatalogue&&) = default;
    MoCatalogue& operator=(MoCatalogue&&) = default;
    MoCatalogue(const MoCatalogue&) = delete;
    MoCatalogue& operator=(const MoCatalogue&) = delete;

    std::vector<uint8_t> bytes;                                          // the file
    std::unordered_map<std::string_view, std::string_view> translations; // into bytes
};

// Reads a catalogue from the bytes of a .mo file (either byte order). False,
// with *error set to one line saying why, for a file that is not a
// catalogue, is damaged, or declares a charset other than UTF-8. Entries
// with an empty translation are left out.
bool ReadMoCatalogue(std::vector<uint8_t> bytes, MoCatalogue* out, std::string* error);

// The translation of msgid in context (empty: none), or null when the
// catalogue has none.
const std::string_view* FindTranslation(const MoCatalogue& catalogue, std::string_view context,
                                        std::string_view msgid);
