// seen_pages.h: the dialogue pages the player has seen, in this game or any
// earlier one, so that a second playthrough can skip what was read (a
// comfort of the port's own; the game's screens never read it).
//
// A page is known by a key: a hash of the story file's name, the event's
// name and the bytes of the dialogue text as the story file holds them
// (before the fox's name is filled in), with the page's number within that
// text. A text changed in the story file has another key, so its pages
// count as not seen; the same text read under another fox's name is the
// same.
//
// The keys are kept in the per-game folder as "seen-pages" (not in the game
// folder: they are the port's), written whole through the atomic writer:
//
//   offset  size  what
//   0       8     "YMSEEN" 0 1 (the format's version)
//   8       4     N, the number of keys
//   12      8 N   the keys, ascending, each a 64-bit little-endian number
//   12+8N   8     the hash of everything before it
//
// A file that is damaged (short, too long, out of order or failing its
// hash) counts as no pages seen, with one line on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The most keys kept; a story has far fewer pages.
constexpr size_t SEEN_PAGES_MAX = 1u << 20;

// The key of a dialogue text of an event of a story file, and of its pages.
uint64_t SeenTextKey(const std::string& storyFile, const std::string& event, const char* text);
uint64_t SeenPageKey(uint64_t textKey, int page);

// Whether a page was seen; marking it returns true when it was not.
bool PageSeen(uint64_t pageKey);
bool MarkPageSeen(uint64_t pageKey);

// How many pages have been seen.
size_t SeenPageCount();

// Reads the per-game folder's file (forgetting what was held); called at
// start-up once the game folder is set.
void LoadSeenPages();

// Writes the file when pages were seen since it was read or written. The
// story calls it when an event ends, the saves and the game's end too.
// False when it could not be written (the pages stay held to be written
// the next time).
bool SaveSeenPages();

// The host path of the file ("" without a per-game folder).
std::string SeenPagesPath();

// The file's bytes for a set of keys, and the keys of the bytes (false for
// a damaged file). For the writer and the tests.
std::vector<uint8_t> SeenPagesBytes(const std::vector<uint64_t>& keys);
bool ParseSeenPages(const std::vector<uint8_t>& bytes, std::vector<uint64_t>* keys);
