// screen_images.h: the shared screen image slots and the hour signs. A
// slot's surface lives for one screen: every screen releases all slots when
// it starts and loads what it needs again.
#pragma once

#include "draw/surface.h"

extern PlatformSurface* ScreenImages[32];      // buttons and pictures of the current screen
extern PlatformSurface* ScreenBackground;      // the current screen's full background
extern PlatformSurface* PanelImages[8];        // the item panel and the workroom
extern PlatformSurface* DialogButtonImages[2]; // yes and no of the yes/no dialog
extern PlatformSurface* DayCounterImages[2];   // the day badge and the digit strip
extern PlatformSurface* StoryButtonImages[4];  // [1]: the dialogue's menu button

// The ten signs of the time of day, "卯" to "子", loaded at start-up; an
// entry is null when its picture was missing.
extern PlatformSurface* HourSigns[10];

// Start-up: empties every slot without releasing anything.
void EmptyScreenImageSlots();

// Screens call it when they start: destroys every slot's surface and
// empties the slot. A second call finds nothing to release.
void ReleaseScreenImages();

// Exit: destroys the hour signs.
void ReleaseHourSigns();

// The sign for an hour: (hour - 5) / 2 truncated toward zero, or -1 when
// that lies outside 0..9 (hours 4 to 6 give 0, 23 and 24 give 9).
int HourSignIndex(int hour);

// Draws the sign of GameState's Hour onto surface at (x, y), with the
// sign's source colour key; nothing when the hour has no sign or the sign
// was not loaded. Screens call it while drawing their frame.
void DrawHourSign(PlatformSurface* surface, int x, int y);
