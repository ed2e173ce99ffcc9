// host_processes.h: the system's part of starting our other programs
// (processes.h), in posix/host.cpp and windows/host.cpp.
#pragma once

#include <string>
#include <vector>

// The file of one of our programs beside the running one: NAME, on Windows
// NAME.exe; "" when there is no such program.
std::string HostProgramFile(const char* programName);

// Starts a program detached: it is neither waited for nor left behind as
// our child. False when it could not be started.
bool HostStartDetached(const std::string& file, const std::vector<std::string>& args);
