// state_json.h: the game's state as one JSON object, for scripts and tests.
#pragma once

#include <string>

// The state JSON: every key of the subsystems that exist, text in UTF-8.
std::string StateJson();
