// slot_info.h: what the port keeps beside each save slot: a small picture
// of the game at the moment of saving and the play time so far, in a file
// of its own ("f%2.2d.sav.info", "quick.sav.info"), so that the slot's own
// file keeps the game's layout byte for byte.
//
// The file belongs to the slot file it was written with: it holds that
// file's hash, and beside any other slot file (one the game itself saved
// over it, say) it counts as missing. Layout (little-endian):
//
//   offset  size  what
//   0       8     "YMSLOT" 0 1 (the format's version)
//   8       8     the hash of the slot file's bytes
//   16      8     the play time in milliseconds
//   24      4     the picture's width W (0: no picture)
//   28      4     its height H
//   32      3 W H its pixels, red, green, blue, rows top first
//   32+3WH  8     the hash of everything before it
//
// It is written after the slot, through the atomic writer; a file that
// cannot be written costs the picture, never the save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The picture's size: a 640 x 480 picture shrunk to a little over a sixth.
constexpr int SLOT_PICTURE_WIDTH = 112, SLOT_PICTURE_HEIGHT = 84;
// The largest picture a file may hold.
constexpr int SLOT_PICTURE_MAX_WIDTH = 320, SLOT_PICTURE_MAX_HEIGHT = 240;

struct SlotInfo {
    uint64_t PlayTimeMs = 0;
    int Width = 0, Height = 0; // 0 x 0: no picture
    std::vector<uint8_t> Rgb;  // Width * Height * 3 bytes
};

enum SlotInfoResult {
    SLOT_INFO_MISSING, // no file, or one that belongs to another slot file
    SLOT_INFO_SOUND,
    SLOT_INFO_DAMAGED, // a file that does not read whole
};

// "f%2.2d.sav.info" with the slot number ("quick.sav.info").
std::string SlotInfoName(int slot);

// The hash of a slot file's bytes that its info file holds.
uint64_t SlotFileHash(const std::vector<uint8_t>& slotBytes);

// The file's bytes, and reading them: SLOT_INFO_MISSING when they belong to
// another slot file, SLOT_INFO_DAMAGED when they do not read whole (*out is
// filled only for SLOT_INFO_SOUND).
std::vector<uint8_t> SlotInfoBytes(const SlotInfo& info, uint64_t slotHash);
SlotInfoResult ParseSlotInfo(const std::vector<uint8_t>& bytes, uint64_t slotHash, SlotInfo* out);

// Writes a slot's info file for the slot file of slotBytes; false when it
// could not be written.
bool WriteSlotInfo(int slot, const std::vector<uint8_t>& slotBytes, const SlotInfo& info);

// Reads a slot's info file for the slot file of slotBytes.
SlotInfoResult ReadSlotInfo(int slot, const std::vector<uint8_t>& slotBytes, SlotInfo* out);

// A picture (R, G, B, A per pixel, rows top first; the game's is 640 x 480)
// shrunk to SLOT_PICTURE_WIDTH x SLOT_PICTURE_HEIGHT, each pixel the mean of
// the pixels it covers. Empty for a picture smaller than that or bytes that
// do not match its size.
std::vector<uint8_t> ShrinkPicture(const std::vector<uint8_t>& rgba, int width, int height);

// The play time as "H:MM:SS".
std::string PlayTimeText(uint64_t ms);
