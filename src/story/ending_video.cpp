// ending_video.cpp: the screen after the last command of an ending event.
#include "audio/sound.h"
#include "screens/screens.h"

int PlayEndingVideo() {
    ReleaseAllSounds();
    // "end.avi" would play here, then the title. This build has neither a
    // video player nor a title screen: the screen is left empty.
    SetScreen(EmptyScreenProc);
    return 0;
}
