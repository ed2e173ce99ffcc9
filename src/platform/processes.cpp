// processes.cpp: starting our other programs, the same on every system but
// for the start itself (host_processes.h).
#include "platform/processes.h"

#include <cstdio>

#include "platform/host_processes.h"
#include "platform/start.h"

bool PlatformStartProgram(const char* programName, const std::vector<std::string>& args) {
    std::string file = HostProgramFile(programName);
    if (file.empty()) return false;
    if (PlatformIsHeadless()) {
        // A headless run opens no windows of its own nor of other programs:
        // the start is only reported.
        std::string line = "start: " + std::string(programName);
        for (const std::string& a : args)
            line += " " + a;
        std::fprintf(stderr, "%s\n", line.c_str());
        return true;
    }
    return HostStartDetached(file, args);
}
