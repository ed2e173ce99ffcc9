// images.h: the start-up and exit steps of the game settings that load
// shared pictures from image archives and make the game font.
#pragma once

// Start-up, after the display is ready and before the item table is read:
// start values, empty slots, the ten hour signs from "img\story.im4", story
// flags zero, "faxsys.tvx", the game font.
void LoadGameSettings();

// Exit: releases the slots and the hour signs and deletes the game font.
void FreeGameSettings();
