// gallery_pictures.cpp: the gallery's picture table and "image.see".
#include "story/gallery_pictures.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

const char* const SEEN_FILE = "image.see";

// One group of pictures. The count must stay within GALLERY_PLACES, or the names would run into
// the next group's slots.
struct Group {
    const char* prefix;
    int count;
};
// Picture n of a group sits at place n - 1; the names are plain ASCII.
const Group Groups[GALLERY_GROUPS] = {{"EC", 8}, {"ED", 6}, {"EE", 1},  {"EG", 6},
                                      {"EH", 5}, {"EJ", 5}, {"end", 11}};

// Lays the groups out twelve slots apart and leaves unused places as empty strings. ED picture 2
// is at 1 * 12 + 2 - 1 = 13 as ED002, while the last group pads to two digits: end11 is at 6 * 12
// + 11 - 1 = 82.
struct Table {
    std::string names[GALLERY_SLOTS];
    Table() {
        for (int g = 0; g < GALLERY_GROUPS; ++g)
            for (int n = 1; n <= Groups[g].count; ++n) {
                char name[16];
                std::snprintf(name, sizeof name, g == 6 ? "%s%02d" : "%s%03d", Groups[g].prefix, n);
                names[g * GALLERY_PLACES + n - 1] = name;
            }
    }
};

// Built on the first call and kept until exit, so the pointers GalleryPictureName returns stay
// valid.
const Table& Names() {
    static const Table table;
    return table;
}

} // namespace

const char* GalleryPictureName(int slot) {
    if (slot < 0 || slot >= GALLERY_SLOTS) return nullptr;
    const std::string& n = Names().names[slot];
    return n.empty() ? nullptr : n.c_str();
}

bool ReadSeenPictures(int32_t seen[GALLERY_SLOTS]) {
    for (int i = 0; i < GALLERY_SLOTS; ++i)
        seen[i] = 0;
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(SEEN_FILE, 1 << 20, &bytes)) return false;
    // Only whole values are taken: a file of 10 bytes fills two slots, and the rest keep the zero
    // set above.
    for (int i = 0; i < GALLERY_SLOTS && size_t(i) * 4 + 4 <= bytes.size(); ++i) {
        const uint8_t* p = &bytes[size_t(i) * 4];
        seen[i] = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                       uint32_t(p[3]) << 24);
    }
    return true;
}

bool WriteSeenPictures(const int32_t seen[GALLERY_SLOTS]) {
    uint8_t bytes[SEEN_FILE_BYTES];
    for (int i = 0; i < GALLERY_SLOTS; ++i) {
        uint32_t v = static_cast<uint32_t>(seen[i]);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    return WriteGameFileAtomic(SEEN_FILE, bytes, sizeof bytes);
}
