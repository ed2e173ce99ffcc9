// script.h: the input script that drives the game without a player.
//
// A script is read and checked whole before the game starts; then it runs
// as the main loop's frame hook, one command after another, each input
// command taking effect from the next frame on.
#pragma once

#include <string>

// Reads and checks the script. On a bad line prints "FILE:LINE: reason" to
// standard error and returns false.
bool LoadScript(const std::string& hostPath);

// Installs the script as the frame hook. Without a loaded script it does
// nothing.
void StartScript();

// The exit code the script asks for: 0, or 3 when an "until" failed.
int ScriptExitCode();
