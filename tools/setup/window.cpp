// window.cpp: the configurator's window.
#include <cstdio>

#include "tools/setup/setup.h"

int RunSetupWindow(const std::string& gameDir) {
    std::fprintf(stderr,
                 "yunmira-setup: the settings window is not available in this build; "
                 "write %s/system.tvx with --defaults\n",
                 gameDir.c_str());
    return 1;
}
