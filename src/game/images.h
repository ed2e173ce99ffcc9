// images.h: what the game data takes from the display and text modules:
// shared pictures loaded from image archives and the game font. Only
// images.cpp calls these.
#pragma once

#include <cstdint>

#include "platform/surface.h"

// Display module: an image of an archive as a colour-keyed surface, or null.
PlatformSurface* LoadImageSurface(const char* archivePath, const char* imageName,
                                  uint32_t extraCaps);

// Text module: makes GameFont with the settings' height (weight 400, face
// "新細明體" as Big5) and deletes it at exit.
void CreateGameFont(int height, const char* faceNameBig5);
void DeleteGameFont();

// Start-up, after the display is ready and before the item table is read:
// start values, empty slots, the ten hour signs from "img\story.im4", story
// flags zero, "faxsys.tvx", the game font.
void LoadGameSettings();

// Exit: releases the slots and the hour signs and deletes the game font.
void FreeGameSettings();
