// snapshot.h: the frozen picture of the screen behind menus and dialogs.
#pragma once

#include "draw/surface.h"

// One screen-sized surface in the display's layout, made on first need and
// kept until ReleaseSnapshot; null until then. The system menu also blits
// it itself as its backdrop.
extern PlatformSurface* MenuSnapshot;

// Menus when they open: makes MenuSnapshot if there is none.
void EnsureSnapshot();

// Menus when they open: copies the whole back buffer into MenuSnapshot,
// making it first when EnsureSnapshot was not called.
void TakeSnapshot();

// Menus each frame: draws MenuSnapshot onto the back buffer at (0, 0);
// nothing when there is none.
void DrawSnapshot();

// Dialogs that keep their own backdrop: copies the whole back buffer into a
// surface of the screen's size and layout that the caller owns; another
// surface is left as it was.
void CopyBackBufferTo(PlatformSurface* surface);

// Before the back buffer is read: makes sure its memory can be locked.
void CheckBackBuffer();

// Display shutdown: releases MenuSnapshot (it becomes null).
void ReleaseSnapshot();
