// story_video.cpp: videos inside a story event.
#include <string>

#include "audio/sound.h"
#include "frame/frame.h"
#include "input/input.h"
#include "story/story_screen.h"

void StartStoryVideo(const char* name) {
    std::string path = std::string("story\\") + (name ? name : "");
    StopAllSounds();
    // This build has no video player: the video cannot start, and the event
    // goes on at once as after any video that fails to play.
    (void)path;
    SetScreen(StoryVideoFinished);
}

int StoryVideoWait() {
    // Only entered while a video plays, which this build never starts.
    SetScreen(StoryVideoFinished);
    return 0;
}

int StoryVideoFinished() {
    RestartMusic(1);
    SetScreen(ResumeEventRunner);
    return 0;
}
