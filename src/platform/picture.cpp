// picture.cpp: the last picture presented, what of it the window was
// given, and the pixel layouts.
#include "platform/picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/rect.h"
#include "platform/window.h"

namespace {

// Counts the pictures given to PlatformPresent and PlatformPresentWritten.
uint64_t PresentCount = 0;

// The last picture presented, packed. It is what the window shows (or will
// show once it can be seen), what a frame's picture is compared with, and
// what PlatformLastPictureRgba gives.
bool HavePicture = false;
PictureView LastView;
std::vector<uint8_t> LastRaw;
// The part of the last picture the window has not been given yet (empty
// when it shows the picture), and whether that is the whole picture even if
// nothing changed: the window was exposed, resized or switched to or from
// full screen, and what it showed is gone.
PlatformRect Unshown;
bool ShowWhole = true;
PlatformRect LastShownArea;
uint64_t PicturesShown = 0;

// A 5- or 6-bit channel widened to 8 bits the way a display does it: the top
// bits repeated below, so that full intensity stays 255 and black 0.
uint8_t Widen5(uint32_t v) {
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}
uint8_t Widen6(uint32_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// Bytes from the start of two rows that are the same, at most `limit`.
size_t SameFromLeft(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    for (uint64_t x, y; n + 8 <= limit; n += 8) {
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) break;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

// Where the row bytes differ last (one past it), from `length` bytes down to
// `floor` at least.
size_t DifferentToRight(const uint8_t* a, const uint8_t* b, size_t length, size_t floor) {
    size_t n = length;
    for (uint64_t x, y; n >= floor + 8; n -= 8) {
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        if (x != y) break;
    }
    while (n > floor && a[n - 1] == b[n - 1])
        --n;
    return n;
}

bool SameAsLast(const PictureView& picture) {
    return HavePicture && picture.width == LastView.width && picture.height == LastView.height &&
           picture.layout == LastView.layout;
}

// The rectangle of the picture's pixels inside `within` that differ from
// the last one's; false when none does.
bool ChangedAreaWithin(const PictureView& picture, const PlatformRect& within, PlatformRect* area) {
    PlatformRect w = RectClip(within, picture.width, picture.height);
    if (RectIsEmpty(w)) return false;
    int bpp = BytesPerPixel(picture.layout);
    size_t from = static_cast<size_t>(w.left) * bpp, to = static_cast<size_t>(w.right) * bpp;
    auto now = [&](int y) {
        return picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch + from;
    };
    auto last = [&](int y) {
        return LastView.pixels + static_cast<ptrdiff_t>(y) * LastView.pitch + from;
    };
    size_t bytes = to - from;
    int top = w.top, bottom = w.bottom;
    while (top < bottom && std::memcmp(now(top), last(top), bytes) == 0)
        ++top;
    if (top == bottom) return false;
    while (std::memcmp(now(bottom - 1), last(bottom - 1), bytes) == 0)
        --bottom;
    // Rows between the first and last changed ones are searched only
    // outside the columns already known to change.
    size_t left = bytes, right = 0;
    for (int y = top; y < bottom; ++y) {
        size_t l = SameFromLeft(now(y), last(y), left);
        if (l == bytes) continue;
        left = l;
        right = std::max(right, DifferentToRight(now(y), last(y), bytes, std::max(right, l)));
    }
    *area = {static_cast<int32_t>((from + left) / bpp), top,
             static_cast<int32_t>((from + right + bpp - 1) / bpp), bottom};
    return true;
}

// A build with assertions checks that nothing differs outside what the
// caller marked written: an unmarked write shows here, where it would
// otherwise leave the window showing an old picture.
void CheckMarked(const PictureView& picture, const PlatformRect* marked, int count) {
#ifndef NDEBUG
    int bpp = BytesPerPixel(picture.layout);
    size_t rowBytes = static_cast<size_t>(picture.width) * bpp;
    std::vector<PlatformRect> rects(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rects[i] = RectClip(marked[i], picture.width, picture.height);
    std::vector<int> left(rects.size() + 1), right(rects.size() + 1);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* now = picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch;
        const uint8_t* last = LastView.pixels + static_cast<ptrdiff_t>(y) * LastView.pitch;
        if (std::memcmp(now, last, rowBytes) == 0) continue;
        // A changed row: the spans of the rectangles that hold it, in
        // order, and the gaps between them must be as they were.
        int n = 0;
        for (int i = 0; i < count; ++i) {
            if (y < rects[i].top || y >= rects[i].bottom || rects[i].left >= rects[i].right)
                continue;
            int at = n++;
            for (; at > 0 && left[at - 1] > rects[i].left; --at)
                left[at] = left[at - 1], right[at] = right[at - 1];
            left[at] = rects[i].left, right[at] = rects[i].right;
        }
        left[n] = right[n] = picture.width;
        for (int i = 0, x = 0; i <= n; x = std::max(x, right[i]), ++i) {
            if (left[i] <= x || std::memcmp(now + x * bpp, last + x * bpp,
                                            static_cast<size_t>(left[i] - x) * bpp) == 0)
                continue;
            std::fprintf(stderr,
                         "present: row %d changed between x %d and %d, which were not "
                         "marked written\n",
                         y, x, left[i]);
            std::abort();
        }
    }
#else
    (void)picture, (void)marked, (void)count;
#endif
}

// Copies `area` of the picture into the last picture, or the whole picture
// when the last one has another size or layout.
void KeepAsLast(const PictureView& picture, PlatformRect area) {
    int rowBytes = picture.width * BytesPerPixel(picture.layout);
    if (!SameAsLast(picture)) {
        LastRaw.resize(static_cast<size_t>(rowBytes) * picture.height);
        area = {0, 0, picture.width, picture.height};
    }
    int bpp = BytesPerPixel(picture.layout);
    size_t from = static_cast<size_t>(area.left) * bpp;
    size_t bytes = static_cast<size_t>(area.right - area.left) * bpp;
    for (int y = area.top; y < area.bottom; ++y)
        std::memcpy(&LastRaw[static_cast<size_t>(y) * rowBytes + from],
                    picture.pixels + static_cast<ptrdiff_t>(y) * picture.pitch + from, bytes);
    LastView = picture;
    LastView.pixels = LastRaw.data();
    LastView.pitch = rowBytes;
    HavePicture = true;
}

// Showing a picture (scaling it, uploading it, the window system's copy)
// costs far more than comparing it, and most frames of this game repeat the
// last picture: only a changed picture, or a window that needs its picture
// again, reaches the backend. Only the rectangles `written` can differ from
// the last picture, when that is the same size and layout.
void Present(const PictureView& picture, const PlatformRect* written, int count) {
    ++PresentCount;
    PlatformRect changed{0, 0, picture.width, picture.height};
    if (SameAsLast(picture)) {
        CheckMarked(picture, written, count);
        changed = {};
        for (int i = 0; i < count; ++i) {
            PlatformRect c;
            if (ChangedAreaWithin(picture, written[i], &c)) changed = RectUnion(changed, c);
        }
    }
    if (!RectIsEmpty(changed)) {
        KeepAsLast(picture, changed);
        Unshown = RectUnion(Unshown, changed);
    }
    if (ShowWhole) Unshown = {0, 0, LastView.width, LastView.height};
    if (!PlatformWindowExists() || RectIsEmpty(Unshown)) return;
    // A minimised or hidden window is given nothing; it is exposed when it
    // comes back, and the picture is shown then.
    if (!PlatformRunningBackend().windowSeen()) return;
    LastShownArea = Unshown;
    Unshown = {};
    ShowWhole = false;
    ++PicturesShown;
    PlatformRunningBackend().present(LastView, LastShownArea);
}

bool Presentable(const PictureView& picture) {
    return picture.pixels && picture.width > 0 && picture.height > 0;
}

} // namespace

int BytesPerPixel(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::RGB565:
    case PixelLayout::RGB555:
        return 2;
    case PixelLayout::BGR24:
        return 3;
    case PixelLayout::XRGB8888:
        return 4;
    }
    return 4;
}

int BitsPerPixel(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::RGB565:
    case PixelLayout::RGB555:
        return 16;
    case PixelLayout::BGR24:
        return 24;
    case PixelLayout::XRGB8888:
        return 32;
    }
    return 32;
}

void PlatformPresent(const PictureView& picture) {
    if (!Presentable(picture)) return;
    const PlatformRect whole{0, 0, picture.width, picture.height};
    Present(picture, &whole, 1);
}

void PlatformPresentWritten(const PictureView& picture, const PlatformRect* written, int count) {
    if (!Presentable(picture)) return;
    Present(picture, written, count);
}

uint64_t PlatformPicturesPresented() {
    return PresentCount;
}

void PlatformPictureLost() {
    ShowWhole = true;
}

PlatformRect PlatformLastShownArea() {
    return LastShownArea;
}

uint64_t PlatformPicturesShown() {
    return PicturesShown;
}

std::vector<uint8_t> PlatformLastPictureRgba() {
    if (!HavePicture) return PlatformPictureRgba(PictureView{});
    return PlatformPictureRgba(LastView);
}

std::vector<uint8_t> PlatformPictureRgba(const PictureView& view) {
    std::vector<uint8_t> rgba(640 * 480 * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    if (!view.pixels) return rgba;
    int w = view.width < 640 ? view.width : 640;
    int h = view.height < 480 ? view.height : 480;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = view.pixels + static_cast<ptrdiff_t>(y) * view.pitch;
        for (int x = 0; x < w; ++x) {
            uint8_t* d = &rgba[(static_cast<size_t>(y) * 640 + x) * 4];
            uint32_t v;
            switch (view.layout) {
            case PixelLayout::RGB565:
                v = row[x * 2] | (row[x * 2 + 1] << 8);
                d[0] = Widen5((v >> 11) & 31);
                d[1] = Widen6((v >> 5) & 63);
                d[2] = Widen5(v & 31);
                break;
            case PixelLayout::RGB555:
                v = row[x * 2] | (row[x * 2 + 1] << 8);
                d[0] = Widen5((v >> 10) & 31);
                d[1] = Widen5((v >> 5) & 31);
                d[2] = Widen5(v & 31);
                break;
            case PixelLayout::BGR24:
                d[0] = row[x * 3 + 2];
                d[1] = row[x * 3 + 1];
                d[2] = row[x * 3];
                break;
            case PixelLayout::XRGB8888:
                d[0] = row[x * 4 + 2];
                d[1] = row[x * 4 + 1];
                d[2] = row[x * 4];
                break;
            }
            d[3] = 255;
        }
    }
    return rgba;
}
