// setup.h: the device configurator "yunmira-setup", which writes the
// engine configuration "system.tvx" of a game folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The settings of a configuration in words, one per line. False (with the
// reason in *why) when bytes are not a usable configuration.
bool DescribeConfig(const std::vector<uint8_t>& bytes, std::string* text, std::string* why);

// What each display mode means, in words.
const char* DisplayModeWords(int32_t mode);

// What hot key index does in the game ("music on/off", ...).
const char* HotKeyWords(int index);

// Runs the configurator's window on the "system.tvx" of the game folder set
// with SetGameDirectory (the file is written when the player saves, with the
// port's own choices). Returns the exit code.
int RunSetupWindow();
