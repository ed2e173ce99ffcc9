// item_icon.cpp: turning an item's file pixels into its icon surface.
#include <cstring>

#include "display/display.h"
#include "game/item_file.h"
#include "game/items.h"
#include "platform/picture.h"

PlatformSurface* MakeItemIcon(const uint8_t* pixels) {
    // A plain cleared surface in the display's layout, filled as a 24-bit
    // bitmap copied onto it would be: each channel cut to the target's bits.
    PlatformSurface* s = CreateSurface(ITEM_ICON_SIDE, ITEM_ICON_SIDE, DisplayLayout);
    if (!s) return nullptr;
    uint8_t* base = LockSurface(s);
    int bpp = BytesPerPixel(s->layout);
    for (int y = 0; y < ITEM_ICON_SIDE; ++y) {
        // The file's rows run bottom-up.
        const uint8_t* src = pixels + (ITEM_ICON_SIDE - 1 - y) * ITEM_ICON_SIDE * 3;
        uint8_t* dst = base + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < ITEM_ICON_SIDE; ++x, src += 3, dst += bpp) {
            uint32_t b = src[0], g = src[1], r = src[2], v = 0;
            switch (s->layout) {
            case PixelLayout::RGB565:
                v = ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3);
                break;
            case PixelLayout::RGB555:
                v = ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3);
                break;
            case PixelLayout::BGR24:
            case PixelLayout::XRGB8888:
                v = (r << 16) | (g << 8) | b;
                break;
            }
            std::memcpy(dst, &v, bpp); // little-endian: the low bytes first
        }
    }
    UnlockSurface(s);
    return s;
}
