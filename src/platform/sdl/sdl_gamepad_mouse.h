// sdl_gamepad_mouse.h: a gamepad as the mouse, for handhelds and the couch
// (PlatformOptions::gamepadMouse, set in the configurator; off by default).
// The left stick and the d-pad move the pointer, faster the longer they are
// held; A is the left button, B the right one, Start the Esc key.
// The joysticks of the four player slots are read as always: this only adds
// a pointer.
#pragma once

#include <SDL.h>

#include <cstdint>

// Called when the window is made: opens the gamepads when `on` (the game's
// window with the setting on); otherwise nothing happens.
void StartGamepadMouse(bool on);

// Called when the window goes: closes them.
void StopGamepadMouse();

// Takes the gamepad events (plugged in, pulled out, buttons pressed).
void GamepadMouseEvent(const SDL_Event& e);

// Once per read of the devices: moves the window's pointer (picture is the
// picture's rectangle in output pixels), adds Start to keys as Esc, and
// gives whether A and B are down or were pressed since the last read.
void GamepadMouseStep(SDL_Window* window, const SDL_Rect& picture, uint8_t keys[256], bool* left,
                      bool* right);
