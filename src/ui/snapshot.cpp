// snapshot.cpp: the menu snapshot.
#include "ui/snapshot.h"

#include "display/display.h"

// MenuSnapshot itself is defined by the display, which releases it at shutdown.

void EnsureSnapshot() {
    // A display set up again in another layout needs a new snapshot.
    if (MenuSnapshot && BackBuffer && MenuSnapshot->layout != BackBuffer->layout) ReleaseSnapshot();
    if (!MenuSnapshot) MenuSnapshot = CreateSurface(ScreenWidth, ScreenHeight, DisplayLayout);
}

void TakeSnapshot() {
    EnsureSnapshot();
    CopyBackBufferTo(MenuSnapshot);
}

void DrawSnapshot() {
    if (MenuSnapshot && BackBuffer) BlitSurface(BackBuffer, nullptr, MenuSnapshot, nullptr, 0);
}

void CopyBackBufferTo(PlatformSurface* surface) {
    CheckBackBuffer();
    // Only a surface of the back buffer's size takes the copy; nothing is
    // stretched.
    if (BackBuffer && surface && surface->width == BackBuffer->width &&
        surface->height == BackBuffer->height)
        BlitSurface(surface, nullptr, BackBuffer, nullptr, 0);
}

void CheckBackBuffer() {
    // Software surfaces are never lost; the lock pair stays so that a
    // surface held by a device context is seen the same way.
    if (LockSurface(BackBuffer)) UnlockSurface(BackBuffer);
}

void ReleaseSnapshot() {
    DestroySurface(MenuSnapshot);
    MenuSnapshot = nullptr;
}
