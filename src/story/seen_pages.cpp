// seen_pages.cpp: the set of seen pages and its file.
#include "story/seen_pages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/byte_reader.h"
#include "game/hash.h"
#include "platform/files.h"

namespace {

// Keeps one sorted vector of page keys in memory and carries it to and from a checked file.
// SeenTextKey and SeenPageKey make the key that PageSeen looks up and MarkPageSeen inserts, and
// each insertion sets Unsaved. LoadSeenPages drops whatever is held, so it has to come before any
// marking whose result should last; SaveSeenPages writes only while Unsaved is set.
constexpr char Magic[8] = {'Y', 'M', 'S', 'E', 'E', 'N', 0, 1};
constexpr const char* FileName = "seen-pages";

// Holds no duplicates either: ParseSeenPages refuses a file in which two neighbours are equal.
std::vector<uint64_t> Seen; // ascending
bool Unsaved = false;

// Mixes a number into a hash so that nearby numbers give far apart keys.
uint64_t Mix(uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

} // namespace

uint64_t SeenTextKey(const std::string& storyFile, const std::string& event, const char* text) {
    // The file as the game names it, whatever case or separator it was
    // given in.
    std::string file = storyFile;
    for (char& c : file)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The extra byte is the string's ending zero. It keeps the names apart: file "ab" with event
    // "c" hashes other bytes than "a" with "bc".
    uint64_t h = HashBytes(file.data(), file.size() + 1);
    h = HashBytes(event.c_str(), event.size() + 1, h);
    return HashBytes(text, std::strlen(text), h);
}

uint64_t SeenPageKey(uint64_t textKey, int page) {
    // Mix is reversible (shifted xors and odd multipliers), so two pages of one text never get the
    // same key.
    return Mix(textKey + static_cast<uint64_t>(page));
}

bool PageSeen(uint64_t key) {
    return std::binary_search(Seen.begin(), Seen.end(), key);
}

bool MarkPageSeen(uint64_t key) {
    auto at = std::lower_bound(Seen.begin(), Seen.end(), key);
    if (at != Seen.end() && *at == key) return false;
    // A full set takes no more keys, because ParseSeenPages refuses a larger count; false then
    // means "not added", not "seen before".
    if (Seen.size() >= SEEN_PAGES_MAX) return false;
    Seen.insert(at, key);
    Unsaved = true;
    return true;
}

size_t SeenPageCount() {
    return Seen.size();
}

std::string SeenPagesPath() {
    const std::string& dir = PerGameDirectory();
    return dir.empty() ? "" : dir + "/" + FileName;
}

std::vector<uint8_t> SeenPagesBytes(const std::vector<uint64_t>& keys) {
    ByteWriter w;
    w.out.reserve(20 + 8 * keys.size());
    w.Bytes(Magic, sizeof Magic);
    w.U32(static_cast<uint32_t>(keys.size()));
    for (uint64_t k : keys)
        w.U64(k);
    w.U64(HashBytes(w.out.data(), w.out.size()));
    return w.out;
}

bool ParseSeenPages(const std::vector<uint8_t>& bytes, std::vector<uint64_t>* keys) {
    ByteReader r(bytes);
    const uint8_t* magic = r.Take(sizeof Magic);
    if (!magic || std::memcmp(magic, Magic, sizeof Magic) != 0) return false;
    uint32_t n = r.U32();
    // With two keys, 8 * 2 + 8 = 24 bytes must follow the count. Checking this first means the
    // vector is never sized by a count the bytes do not bear out.
    if (r.failed || n > SEEN_PAGES_MAX || r.Left() != 8ull * n + 8) return false;
    std::vector<uint64_t> read(n);
    for (uint32_t i = 0; i < n; ++i) {
        read[i] = r.U64();
        if (i && read[i] <= read[i - 1]) return false;
    }
    size_t hashed = r.pos;
    if (r.U64() != HashBytes(bytes.data(), hashed)) return false;
    // Swapped in only after every check, so a damaged file leaves the caller's keys as they were.
    keys->swap(read);
    return true;
}

void LoadSeenPages() {
    Seen.clear();
    Unsaved = false;
    std::string path = SeenPagesPath();
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadHostFile(path, 20 + 8 * SEEN_PAGES_MAX, &bytes)) return;
    if (!ParseSeenPages(bytes, &Seen))
        std::fprintf(stderr, "yunmira: %s is damaged; no page counts as read\n", path.c_str());
}

bool SaveSeenPages() {
    if (!Unsaved) return true;
    std::string path = SeenPagesPath();
    if (path.empty() || !MakeHostDirectories(PerGameDirectory())) return false;
    std::vector<uint8_t> bytes = SeenPagesBytes(Seen);
    if (!WriteHostFileAtomic(path, bytes.data(), bytes.size())) return false;
    Unsaved = false;
    return true;
}
