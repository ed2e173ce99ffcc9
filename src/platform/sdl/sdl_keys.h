// sdl_keys.h: SDL scancodes to DirectInput key codes.
#pragma once

#include <SDL.h>

#include <cstdint>

// The DirectInput key code of an SDL scancode, or 0 when it has none.
uint8_t DikFromScancode(SDL_Scancode scancode);
