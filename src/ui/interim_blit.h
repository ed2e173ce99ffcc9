// interim_blit.h: the two pixel copies the toolkit needs, kept here (and
// used only by ui/) until the display floor's blits take their place: a
// fast blit for region cells and digits, and a whole-surface copy for the
// menu snapshot.
#pragma once

#include <cstdint>

#include "platform/surface.h"
#include "ui/hotregion.h"

// BltFast: srcRect (which must lie inside src, else BltInvalidRect) copied to
// dst at (x, y), clipped to dst. With BltSourceKey in flags and a colour key
// on src, source pixels equal to the key are skipped. Surfaces of different
// layouts give BltInvalidParams. Returns BltOk when copied.
int32_t InterimBltFast(PlatformSurface* dst, int32_t x, int32_t y, const PlatformSurface* src,
                       const BoxRect& srcRect, uint32_t flags);

// Blt of the whole of src onto the whole of dst without stretching: both
// must be the same size and layout, else nothing is copied and
// BltInvalidParams is returned.
int32_t InterimCopyWhole(PlatformSurface* dst, const PlatformSurface* src);
