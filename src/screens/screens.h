// screens.h: every screen, step and draw procedure the game installs, the
// table of contents of the game's flow. Screens name each other only through
// this header.
#pragma once

#include "app/mainloop.h"

// Installed when no screen is: frames do nothing but poll input.
int EmptyScreenProc();

// The story screen (story/story_screen.h): the entries screens install after
// StartEvent, the screen itself and the procedures it moves through.
int EnterStory();
int EnterStoryClean();
int StoryScreen();
int ResumeEventRunner();
int ReturnFromMenu();
int StoryVideoWait();
int StoryVideoFinished();

// The return of an event that ends the game: the ending video, then the
// title.
int PlayEndingVideo();

// The name the code gives a screen, step or draw procedure ("StoryScreen",
// "MapFrame"), or null for a procedure that is not in the table. The state
// JSON and the script's "until" use it.
const char* ProcName(void (*proc)());

template <typename R, typename... A> const char* ProcName(R (*proc)(A...)) {
    return ProcName(reinterpret_cast<void (*)()>(proc));
}

// The procedure of a name, or null.
void (*ProcByName(const char* name))();
