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

// Runs a program to its end (the tools run one another and the picture
// converter so) and returns true when it exits with status 0. program is a
// path, or a name looked for on PATH as a shell would; args follow it, each
// one argument as it is, with no shell between. The program's standard
// output is ours, or nothing when quiet. Its standard error is collected in
// *errors (the first 64 KiB, without the line ends at its end) when errors
// is given, else it is ours; a program that cannot be started leaves
// "cannot start PROGRAM" there. Both backends run it alike; the game itself
// only starts programs, with PlatformStartProgram.
bool PlatformRunProgram(const std::string& program, const std::vector<std::string>& args,
                        bool quiet, std::string* errors);

// The directory holding the running binary.
std::string PlatformProgramDirectory();
