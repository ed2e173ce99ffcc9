// data_files.h: the files each screen opens, for the data check. A screen
// that opens a new archive, picture or sound adds a row here.
#pragma once

#include <cstddef>

struct ScreenDataFile {
    const char* User;       // who opens it, in words ("title screen")
    const char* Path;       // game path ("img\\start.im4")
    const char* Images[24]; // UTF-8 names the screen asks the archive for
};

extern const ScreenDataFile ScreenDataFiles[];
extern const size_t ScreenDataFileCount;
