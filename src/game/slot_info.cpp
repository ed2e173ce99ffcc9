// slot_info.cpp: the slot's picture and play time file.
#include "game/slot_info.h"

#include <cstdio>
#include <cstring>

#include "game/byte_reader.h"
#include "game/hash.h"
#include "game/save_file.h"
#include "platform/files.h"

namespace {

// Builds and checks the info file that accompanies a save slot, and prepares its picture and time
// text. SlotInfoBytes and ParseSlotInfo mirror each other field by field. Two hashes do separate
// jobs: the closing one tells whether the info file is whole, the one in the head whether it goes
// with the slot bytes the caller passes in. Writing and reading must therefore be given the exact
// contents of the slot file.
constexpr char Magic[8] = {'Y', 'M', 'S', 'L', 'O', 'T', 0, 1};
constexpr size_t HeadBytes = 32;
// Head, largest picture and closing hash: 32 + 230400 + 8 = 230440 bytes.
constexpr size_t MaxBytes = HeadBytes + 3u * SLOT_PICTURE_MAX_WIDTH * SLOT_PICTURE_MAX_HEIGHT + 8;

} // namespace

std::string SlotInfoName(int slot) {
    return SaveFileName(slot) + ".info";
}

uint64_t SlotFileHash(const std::vector<uint8_t>& slotBytes) {
    return HashBytes(slotBytes.data(), slotBytes.size());
}

std::vector<uint8_t> SlotInfoBytes(const SlotInfo& info, uint64_t slotHash) {
    ByteWriter w;
    // Pixels that do not match the stated size are dropped and 0 x 0 is written, since
    // ParseSlotInfo would refuse the mismatch and the play time would be lost with it.
    bool picture = info.Width > 0 && info.Height > 0 &&
                   info.Rgb.size() == size_t(info.Width) * size_t(info.Height) * 3;
    w.Bytes(Magic, sizeof Magic);
    w.U64(slotHash);
    w.U64(info.PlayTimeMs);
    w.I32(picture ? info.Width : 0);
    w.I32(picture ? info.Height : 0);
    if (picture) w.Bytes(info.Rgb.data(), info.Rgb.size());
    // The hash is computed before its own bytes are appended, so it covers everything up to here.
    w.U64(HashBytes(w.out.data(), w.out.size()));
    return w.out;
}

SlotInfoResult ParseSlotInfo(const std::vector<uint8_t>& bytes, uint64_t slotHash, SlotInfo* out) {
    ByteReader r(bytes);
    const uint8_t* magic = r.Take(sizeof Magic);
    if (!magic || std::memcmp(magic, Magic, sizeof Magic) != 0) return SLOT_INFO_DAMAGED;
    uint64_t belongsTo = r.U64();
    SlotInfo info;
    info.PlayTimeMs = r.U64();
    info.Width = r.I32();
    info.Height = r.I32();
    if (r.failed || info.Width < 0 || info.Height < 0 || info.Width > SLOT_PICTURE_MAX_WIDTH ||
        info.Height > SLOT_PICTURE_MAX_HEIGHT || (info.Width == 0) != (info.Height == 0))
        return SLOT_INFO_DAMAGED;
    size_t pixels = size_t(info.Width) * size_t(info.Height) * 3;
    // The rest must fit exactly, with nothing left over: a 112 x 84 picture needs 28224 + 8 =
    // 28232 bytes.
    if (r.Left() != pixels + 8) return SLOT_INFO_DAMAGED;
    const uint8_t* rgb = r.Take(pixels);
    // Noted before r.U64() moves the position on, because the closing hash does not cover itself.
    size_t hashed = r.pos;
    // Comes before the owner's hash is compared, so that a damaged head is reported as damage and
    // not mistaken for another save's file.
    if (!rgb || r.U64() != HashBytes(bytes.data(), hashed)) return SLOT_INFO_DAMAGED;
    // A whole file of another save: the slot was saved over without it.
    if (belongsTo != slotHash) return SLOT_INFO_MISSING;
    info.Rgb.assign(rgb, rgb + pixels);
    *out = std::move(info);
    return SLOT_INFO_SOUND;
}

bool WriteSlotInfo(int slot, const std::vector<uint8_t>& slotBytes, const SlotInfo& info) {
    std::vector<uint8_t> bytes = SlotInfoBytes(info, SlotFileHash(slotBytes));
    return WriteGameFileAtomic(SlotInfoName(slot).c_str(), bytes.data(), bytes.size());
}

SlotInfoResult ReadSlotInfo(int slot, const std::vector<uint8_t>& slotBytes, SlotInfo* out) {
    std::string name = SlotInfoName(slot);
    if (!GameFileExists(name.c_str())) return SLOT_INFO_MISSING;
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(name.c_str(), MaxBytes, &bytes)) return SLOT_INFO_DAMAGED;
    return ParseSlotInfo(bytes, SlotFileHash(slotBytes), out);
}

std::vector<uint8_t> ShrinkPicture(const std::vector<uint8_t>& rgba, int width, int height) {
    constexpr int W = SLOT_PICTURE_WIDTH, H = SLOT_PICTURE_HEIGHT;
    // The minimum size also guarantees that each box below covers at least one pixel, so n is
    // never 0.
    if (width < W || height < H || rgba.size() != size_t(width) * size_t(height) * 4) return {};
    std::vector<uint8_t> out(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y) {
        int y0 = y * height / H, y1 = (y + 1) * height / H;
        for (int x = 0; x < W; ++x) {
            // Each box ends where the next begins, so no source pixel is skipped or counted twice.
            // At width 640, x = 0 covers columns 0 to 4 and x = 1 covers 5 to 10.
            int x0 = x * width / W, x1 = (x + 1) * width / W;
            uint32_t sum[3] = {};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = &rgba[(size_t(sy) * width + x0) * 4];
                for (int sx = x0; sx < x1; ++sx, p += 4)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c];
            }
            uint32_t n = uint32_t(y1 - y0) * uint32_t(x1 - x0);
            uint8_t* o = &out[(size_t(y) * W + x) * 3];
            // Adding half of n rounds to the nearest value: with n = 30, a sum of 105 gives 120 /
            // 30 = 4, where plain division would give 3.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

std::string PlayTimeText(uint64_t ms) {
    // Part seconds are dropped and hours are neither padded nor wrapped: 3725999 ms gives 3725 s,
    // shown as "1:02:05".
    uint64_t s = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02u:%02u", static_cast<unsigned long long>(s / 3600),
                  static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60));
    return text;
}
