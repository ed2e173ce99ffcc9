// gallery_pictures.h: the gallery's table of pictures and the record of
// the ones seen, "image.see", shared by every saved game.
#pragma once

#include <cstdint>

constexpr int GALLERY_GROUPS = 7;
constexpr int GALLERY_PLACES = 12;
constexpr int GALLERY_SLOTS = GALLERY_GROUPS * GALLERY_PLACES; // 84
constexpr int SEEN_FILE_BYTES = GALLERY_SLOTS * 4;             // 336

// The picture name (Big5) of slot group * 12 + place, or null when the
// place is empty.
const char* GalleryPictureName(int slot);

// Reads "image.see" into seen (all zero when it is missing; a short file
// leaves the rest zero). False when the file is missing.
bool ReadSeenPictures(int32_t seen[GALLERY_SLOTS]);

// Replaces "image.see" with the 84 values, atomically.
bool WriteSeenPictures(const int32_t seen[GALLERY_SLOTS]);
