// data_files.h: the files each screen opens, for the data check. A screen
// that opens a new archive, picture, sound or video adds a row here: an
// ".im4" archive is read with the pictures named, a ".wav" sound is read as
// the sound player reads it, any other file (a video) must be there.
#pragma once

#include <cstddef>

struct ScreenDataFile {
    const char* User;       // who opens it, in words ("title screen")
    const char* Path;       // game path ("img\\start.im4")
    const char* Images[24]; // UTF-8 names the screen asks the archive for
};

extern const ScreenDataFile ScreenDataFiles[];
extern const size_t ScreenDataFileCount;
