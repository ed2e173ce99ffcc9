// picture.h: the picture the window shows.
//
// The game hands the platform a whole 640 x 480 picture in one of the four
// pixel layouts of its display modes; the platform keeps the last one and
// gives the window only what changed, scaled to the window's size keeping
// 4:3.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"

enum class PixelLayout { RGB565, RGB555, BGR24, XRGB8888 };

struct PictureView {
    const uint8_t* pixels = nullptr;
    int width = 640, height = 480;
    int pitch = 0; // bytes from one row to the next
    PixelLayout layout = PixelLayout::XRGB8888;
};

// Bytes per pixel of a layout (2, 3 or 4).
int BytesPerPixel(PixelLayout layout);

// Bits per pixel as a display reports them (16, 16, 24, 32).
int BitsPerPixel(PixelLayout layout);

// Shows a picture in the window, scaled to the window's size keeping 4:3.
// A copy is kept as the last presented picture. The window is given the
// picture only when it differs from the last one or the window needs it
// again (exposed, resized, switched to or from full screen), and never while
// it is minimised or hidden; the frames run all the same.
void PlatformPresent(const PictureView& picture);

// Presents as PlatformPresent does, when the caller knows that the picture
// can differ from the last one presented only inside the `count` rectangles
// at `written`: the picture is compared with the last one only there. A
// build with assertions stops the program when it differs elsewhere.
void PlatformPresentWritten(const PictureView& picture, const PlatformRect* written, int count);

// How many pictures were presented so far, shown or not: a caller that
// presented the last one knows it by this count.
uint64_t PlatformPicturesPresented();

// How many pictures the window has been given so far.
uint64_t PlatformPicturesShown();

// The part of the picture the window was given last time (left, top, right,
// bottom in picture pixels): where it differed from the picture before, or
// the whole picture when the window needed all of it.
PlatformRect PlatformLastShownArea();

// The last picture presented, shown or not, as 640 x 480 RGBA bytes (black
// before the first).
std::vector<uint8_t> PlatformLastPictureRgba();

// A picture as 640 x 480 RGBA bytes (cut or padded with black).
std::vector<uint8_t> PlatformPictureRgba(const PictureView& picture);
