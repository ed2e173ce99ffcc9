// hotregion.h: the table of hot regions that every screen registers its
// buttons, places, item slots and story options in, hit-tests the mouse
// against once per frame and draws hovered entries from.
#pragma once

#include <cstdint>

#include "draw/surface.h"
#include "frame/frame.h"
#include "ui/rect.h"

struct HotRegion {
    int32_t Cols = 0;              // grid: cell columns; rectangle: rect.left
    int32_t Rows = 0;              // grid: cell rows; rectangle: rect.top
    int32_t CellWidth = 0;         // grid: image width / Cols; rectangle: rect.right
    int32_t CellHeight = 0;        // grid: image height / Rows; rectangle: rect.bottom
    int32_t X = 0, Y = 0;          // the box's top-left corner on the screen (inclusive)
    int32_t Right = 0, Bottom = 0; // the box's far edges (exclusive)
    // A grid entry's surface, or whatever a rectangle entry was given (the
    // text of a story option). Null = the entry is free.
    const void* Image = nullptr;
    // The procedure a click on the entry installs (a button's), or null.
    // Entries that stand for something else (a place of the map, a story
    // option) are told by their index.
    ScreenProc Action = nullptr;
    // Set only by SetHotRegion: Image is a surface DrawRegionCell may draw.
    bool ImageIsSurface = false;
};

constexpr int HotRegionCount = 64;

// The table and the index the last hit test found (-1 = none). Screens read
// both directly and may set HoverIndex to -1 to switch a button off.
extern HotRegion HotRegionTable[HotRegionCount];
extern int32_t HoverIndex;

// Every screen calls this before registering its entries: all entries zero,
// HoverIndex -1.
void ClearHotRegions();

// A screen registers one image of cols x rows equal cells as entry index at
// (x, y); its box is one cell. Returns the box's Bottom; 0 for a null surface
// or an index outside 0..63, an error code for a surface that cannot be
// described or cols/rows below 1. On failure the entry stays as it was.
int32_t SetHotRegion(int index, PlatformSurface* surface, ScreenProc action, int32_t x, int32_t y,
                     int32_t cols, int32_t rows);

// A screen registers a hit area that DrawRegionCell does not draw (story
// options, item slots): its box is the rectangle's size placed at (x, y).
// An index outside 0..63 is ignored.
void SetHotRect(int index, const void* image, ScreenProc action, int32_t x, int32_t y,
                const BoxRect& rect);

// Each frame: the first of entries 0..count-1 whose box holds (x, y) becomes
// HoverIndex, else -1.
void HitTestRegions(int32_t x, int32_t y, int count);

// Each frame where the caller does not count its entries: as HitTestRegions
// over the entries before the first free one.
void HitTestUsedRegions(int32_t x, int32_t y);

// True when entry index is registered: not all zero (cleared entries and
// indexes outside 0..63 are not).
bool HotRegionInUse(int index);

// The action of the entry clicked in this frame: that of the hovered entry
// when the left button was clicked (MouseLeftClick), else null. Screens that
// follow their buttons install it as their step or screen.
ScreenProc ClickedRegionAction();

// Draws cell number cell of entry index's image onto BackBuffer at the
// entry's (X, Y) with bltFlags (16, or 17 to keep the colour key
// transparent). Nothing and 0 for a negative index or a free entry, so
// screens pass HoverIndex straight in; an error code when the cell lies
// outside the image or the entry is a rectangle entry.
int32_t DrawRegionCell(int index, int cell, uint32_t bltFlags);
