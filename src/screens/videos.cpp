// videos.cpp: the opening video, the first screen after start-up.
#include "audio/sound.h"
#include "screens/screens.h"

int PlayOpeningVideo() {
    ReleaseAllSounds();
    // "open.avi" would play here until its end or a click. This build has
    // no video player, so the video cannot start, and as after any video
    // that fails to play the title follows at once.
    SetScreen(ShowTitle);
    return 0;
}
