// rect_list.h: a few rectangles that hold every pixel written, for the
// surfaces' marks of what changed.
#pragma once

#include <cstdint>

#include "platform/rect.h"

// A few rectangles that together hold every pixel added to them, and maybe
// a few more: writes far apart (a figure, a counter in a corner) stay apart,
// so that what is copied or compared again is not the box around them all.
struct RectList {
    static constexpr int Capacity = 8;
    PlatformRect rects[Capacity];
    int count = 0;
};

// The pixels in r (0 when empty).
inline int64_t RectArea(const PlatformRect& r) {
    return RectIsEmpty(r) ? 0 : int64_t{r.right - r.left} * (r.bottom - r.top);
}

// True when the rectangles overlap or touch.
inline bool RectsMeet(const PlatformRect& a, const PlatformRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Adds r: it joins the rectangles it meets; with the list full, it joins the
// one that grows least by it.
inline void RectListAdd(RectList* list, PlatformRect r) {
    if (RectIsEmpty(r)) return;
    for (int i = 0; i < list->count;) {
        if (RectsMeet(list->rects[i], r)) {
            r = RectUnion(r, list->rects[i]);
            list->rects[i] = list->rects[--list->count];
            i = 0; // the larger rectangle may meet one already passed
        } else {
            ++i;
        }
    }
    if (list->count < RectList::Capacity) {
        list->rects[list->count++] = r;
        return;
    }
    int best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (int i = 0; i < list->count; ++i) {
        const PlatformRect& e = list->rects[i];
        int64_t growth = RectArea(RectUnion(e, r)) - RectArea(e);
        if (growth < bestGrowth) best = i, bestGrowth = growth;
    }
    PlatformRect joined = RectUnion(list->rects[best], r);
    list->rects[best] = list->rects[--list->count];
    RectListAdd(list, joined);
}

// A list that holds r.
inline RectList RectListOf(const PlatformRect& r) {
    RectList list;
    RectListAdd(&list, r);
    return list;
}
