// blend.h: drawing with alpha onto a surface of any of the four layouts:
// pictures of blue-green-red-alpha pixels, a keyed surface at one alpha for
// all its pixels, and a rectangle shaded darker. The port's own panels, the
// faint menu tab and the map's dimmed places draw with these; the game's own
// pictures go through the display's blend operations as they always did.
//
// Every procedure clips to the target, marks what it writes and draws
// nothing for a null surface or an empty area.
#pragma once

#include <cstdint>

#include "draw/surface.h"
#include "platform/rect.h"

// Red, green and blue of a pixel value of the layout, widened to 8 bits.
void UnpackPixel(PixelLayout layout, uint32_t value, uint8_t rgb[3]);

// The pixel value of the layout nearest to red, green and blue.
uint32_t PackPixel(PixelLayout layout, int r, int g, int b);

// Draws width x height pixels of 4 bytes each (blue, green, red, alpha;
// rows stride bytes apart) at (x, y) of dst, each over what is there by
// its own alpha.
void BlendPixels(PlatformSurface* dst, int x, int y, const uint8_t* bgra, int width, int height,
                 int stride);

// Draws the whole of src at (x, y) of dst over what is there at alpha out
// of 256, leaving dst alone where src holds its colour key. Both surfaces
// have the same layout; another layout draws nothing.
void BlendSurfaceFaint(PlatformSurface* dst, int x, int y, const PlatformSurface* src, int alpha);

// Darkens the rectangle of dst to keep/256 of its brightness where mask (a
// surface of the same layout, its top-left corner at the rectangle's) does
// not hold its colour key; a null mask shades the whole rectangle.
void ShadeArea(PlatformSurface* dst, const PlatformRect& area, const PlatformSurface* mask,
               int keep);
