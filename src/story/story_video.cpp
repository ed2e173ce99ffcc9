// story_video.cpp: videos inside a story event.
#include <string>

#include "audio/sound.h"
#include "audio/video.h"
#include "frame/frame.h"
#include "input/input.h"
#include "platform/messages.h"
#include "story/story_screen.h"

// Plays a video within an event: StoryVideoWait is the screen while it runs, and
// StoryVideoFinished hands control back to the event runner. A video that cannot start goes
// straight to StoryVideoFinished, so the event still goes on.
void StartStoryVideo(const char* name) {
    std::string path = std::string("story\\") + (name ? name : "");
    StopAllSounds();
    if (PlayVideo(path.c_str(), StoryVideoFinished, nullptr))
        SetScreen(StoryVideoWait);
    else
        SetScreen(StoryVideoFinished);
}

int StoryVideoWait() {
    PlatformMessage message;
    if (PlatformGetMessage(&message))
        PlatformDispatchMessage(message);
    else
        PlatformPostQuit(static_cast<int>(message.wParam)); // the main loop must see it
    if (MouseRightClick) StopVideo(StoryVideoFinished);
    return 0;
}

int StoryVideoFinished() {
    // StartStoryVideo stopped all sounds, even for a video that did not start.
    RestartMusic(1);
    SetScreen(ResumeEventRunner);
    return 0;
}
