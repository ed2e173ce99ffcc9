// exit_region.cpp: the leave buttons of the status screen, the item panel
// and the book, which stay usable when their picture is missing.
#include "screens/screens.h"
#include "ui/hotregion.h"

void SetExitRegion(int index, PlatformSurface* image, ScreenProc action, int x, int y, int w,
                   int h) {
    if (image)
        SetHotRegion(index, image, action, x, y, 1, 1);
    else
        SetHotRect(index, nullptr, action, x, y, BoxRect{0, 0, w, h});
}
