// snapshot.cpp: the menu snapshot.
#include "ui/snapshot.h"

#include "display/display.h"
#include "ui/interim_blit.h"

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
    if (MenuSnapshot && BackBuffer) InterimCopyWhole(BackBuffer, MenuSnapshot);
}

void CopyBackBufferTo(PlatformSurface* surface) {
    CheckBackBuffer();
    if (BackBuffer) InterimCopyWhole(surface, BackBuffer);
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
