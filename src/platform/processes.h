// processes.h: this program among the others on the machine.
#pragma once

#include <string>
#include <vector>

// True when no other copy of the game runs for this user and desktop. The
// lock is held until the process ends. lockName keys the headless backend,
// which has no desktop of its own.
bool PlatformAcquireInstanceLock(const std::string& lockName);

// Starts one of our programs that lie beside the game binary, detached and
// not waited for. Returns false when it could not be started. The headless
// backend starts nothing: it writes "start: NAME ARGS" to standard error.
bool PlatformStartProgram(const char* programName, const std::vector<std::string>& args);

// The directory holding the running binary.
std::string PlatformProgramDirectory();
