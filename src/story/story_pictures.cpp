// story_pictures.cpp: the steps of the event store that reach the pictures
// of the display and of the story screen.
#include "display/image_archive.h"
#include "story/event_store.h"
#include "story/story_screen.h"

void ResetStoryEngine() {
    ClearStoryStore();
    ForgetStoryPictures();
}

void StopAllEvents() {
    PopAllRunnerFrames();
    FreeAllImageRecords();
    ForgetStoryPictures();
}

void FreeStoryEngine() {
    ClearStoryStore();
    StopAllEvents();
}
