// ending_video.cpp: the screen after the last command of an ending event.
#include "audio/sound.h"
#include "screens/screens.h"

int PlayEndingVideo() {
    ReleaseAllSounds();
    // "end.avi" would play here, then the title. This build has no video
    // player: as after a video that fails to play, the title follows at once.
    SetScreen(ShowTitle);
    return 0;
}
