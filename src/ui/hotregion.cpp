// hotregion.cpp: the 64-entry hot-region table.
#include "ui/hotregion.h"

#include <cstdint>
#include <cstdlib>

#include "display/display.h"
#include "input/input.h"
#include "platform/rect.h"

// Keeps the clickable boxes of a screen and the one index that ties a frame's steps together. The
// two Set functions fill entries, a hit test turns the mouse position into HoverIndex, and
// ClickedRegionAction then reads that index back to find the procedure to run. Registering an
// entry leaves HoverIndex alone, so an index found earlier stands until the next hit test or
// ClearHotRegions. A click must therefore be asked for after the frame's hit test.
HotRegion HotRegionTable[HotRegionCount];
int32_t HoverIndex = -1;

namespace {

bool ValidIndex(int index) {
    return index >= 0 && index < HotRegionCount;
}

bool Inside(const HotRegion& r, int32_t x, int32_t y) {
    // The far edges are excluded, so boxes that touch share no pixel, and a cleared entry (all
    // edges 0) holds no point at all.
    return x >= r.X && y >= r.Y && x < r.Right && y < r.Bottom;
}

// Boxes from story data may be anything; they must not overflow.
int32_t Saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

} // namespace

void ClearHotRegions() {
    for (HotRegion& r : HotRegionTable)
        r = HotRegion{};
    HoverIndex = -1;
}

int32_t SetHotRegion(int index, PlatformSurface* surface, ScreenProc action, int32_t x, int32_t y,
                     int32_t cols, int32_t rows) {
    if (!surface || !ValidIndex(index)) return 0;
    // A surface without a size cannot be described; a grid without cells
    // would divide by zero.
    if (surface->width <= 0 || surface->height <= 0 || cols < 1 || rows < 1)
        return DDERR_INVALIDPARAMS;
    HotRegion& r = HotRegionTable[index];
    r.Cols = cols;
    r.Rows = rows;
    // Unsigned division: pixels left over at the right or bottom never show.
    r.CellWidth =
        static_cast<int32_t>(static_cast<uint32_t>(surface->width) / static_cast<uint32_t>(cols));
    // A height of 100 with 3 rows gives cells of 33. More rows than pixels gives 0, and such a box
    // can never be hit.
    r.CellHeight =
        static_cast<int32_t>(static_cast<uint32_t>(surface->height) / static_cast<uint32_t>(rows));
    r.X = x;
    r.Y = y;
    // The sum is made in 64 bits and then clamped: x = 2147483600 with a cell of 100 ends at
    // 2147483647 instead of wrapping to a negative edge.
    r.Right = Saturate(int64_t{x} + r.CellWidth);
    r.Bottom = Saturate(int64_t{y} + r.CellHeight);
    // Only the pointer is kept, so the surface must live as long as the entry may be drawn.
    r.Image = surface;
    r.Action = action;
    r.ImageIsSurface = true;
    return r.Bottom;
}

void SetHotRect(int index, const void* image, ScreenProc action, int32_t x, int32_t y,
                const BoxRect& rect) {
    if (!ValidIndex(index)) return;
    HotRegion& r = HotRegionTable[index];
    // These four fields hold raw rectangle edges here and may be zero or negative. DrawRegionCell
    // must test ImageIsSurface before it divides by Cols.
    r.Cols = rect.left;
    r.Rows = rect.top;
    r.CellWidth = rect.right;
    r.CellHeight = rect.bottom;
    r.X = x;
    r.Y = y;
    // Only the size of rect counts, and reversed edges still give a width: left 50 and right 20 at
    // x = 100 put Right at 130.
    r.Right = Saturate(x + std::llabs(int64_t{rect.right} - rect.left));
    r.Bottom = Saturate(y + std::llabs(int64_t{rect.bottom} - rect.top));
    r.Image = image;
    r.Action = action;
    r.ImageIsSurface = false;
}

void HitTestRegions(int32_t x, int32_t y, int count) {
    if (count > HotRegionCount) count = HotRegionCount;
    for (int i = 0; i < count; ++i) {
        if (Inside(HotRegionTable[i], x, y)) {
            // Where boxes overlap, the lowest index wins.
            HoverIndex = i;
            return;
        }
    }
    HoverIndex = -1;
}

void HitTestUsedRegions(int32_t x, int32_t y) {
    // The scan ends at the first null Image, so entries behind a gap, or behind one registered
    // without an image, are not found.
    for (int i = 0; i < HotRegionCount && HotRegionTable[i].Image; ++i) {
        if (Inside(HotRegionTable[i], x, y)) {
            HoverIndex = i;
            return;
        }
    }
    HoverIndex = -1;
}

bool HotRegionInUse(int index) {
    if (!ValidIndex(index)) return false;
    const HotRegion& r = HotRegionTable[index];
    return r.Cols || r.Rows || r.CellWidth || r.CellHeight || r.X || r.Y || r.Right || r.Bottom ||
           r.Image || r.Action || r.ImageIsSurface;
}

ScreenProc ClickedRegionAction() {
    // Screens write HoverIndex themselves, so its range is checked again before it indexes the
    // table.
    if (!MouseLeftClick || !ValidIndex(HoverIndex)) return nullptr;
    return HotRegionTable[HoverIndex].Action;
}

int32_t DrawRegionCell(int index, int cell, uint32_t bltFlags) {
    if (index < 0 || index >= HotRegionCount || !HotRegionTable[index].Image) return 0;
    const HotRegion& r = HotRegionTable[index];
    // A rectangle entry's Image is the screen's own data, not a picture.
    if (!r.ImageIsSurface || r.Cols < 1) return DDERR_INVALIDPARAMS;
    // With 3 columns, cell 5 is column 2 of row 1. A negative cell gives a negative column or row,
    // which the check on left and top turns away.
    int64_t column = cell % r.Cols;
    int64_t row = cell / r.Cols;
    int64_t left = column * r.CellWidth, top = row * r.CellHeight;
    // A cell beyond the image lies outside the surface: the blit refuses it.
    if (left < 0 || top < 0 || left > INT32_MAX / 2 || top > INT32_MAX / 2)
        return DDERR_INVALIDRECT;
    PlatformRect source;
    source.left = static_cast<int32_t>(left);
    source.top = static_cast<int32_t>(top);
    source.right = source.left + r.CellWidth;
    source.bottom = source.top + r.CellHeight;
    return BlitSurfaceFast(BackBuffer, r.X, r.Y,
                           static_cast<PlatformSurface*>(const_cast<void*>(r.Image)), &source,
                           bltFlags);
}
