// videos.cpp: the opening video, the first screen after start-up, and the
// ending video after an ending event; the title follows either.
#include "audio/sound.h"
#include "audio/video.h"
#include "input/input.h"
#include "platform/messages.h"
#include "screens/screens.h"

namespace {

// Plays a clip that the title follows, at its end or on a click.
void PlayTitleVideo(const char* path) {
    ReleaseAllSounds();
    if (PlayVideo(path, ShowTitle, nullptr))
        SetScreen(VideoClickWait);
    else
        SetScreen(ShowTitle);
}

} // namespace

int PlayOpeningVideo() {
    PlayTitleVideo("open.avi");
    return 0;
}

int PlayEndingVideo() {
    PlayTitleVideo("end.avi");
    return 0;
}

int VideoClickWait() {
    // The clip's pictures are shown and its end reported while the queue is
    // waited on; the end arrives as a message and installs the title.
    PlatformMessage message;
    if (PlatformGetMessage(&message))
        PlatformDispatchMessage(message);
    else
        PlatformPostQuit(static_cast<int>(message.wParam)); // the main loop must see it
    if (MouseLeftClick) StopVideo(ShowTitle);
    return 0;
}
