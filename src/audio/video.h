// video.h: the game's video player ("DXAVI"). One clip plays at a time in
// the game window; the screen that plays it installs its own screen
// procedure meanwhile, which lets a click skip the clip by StopVideo. The
// player tells the game of the clip's end by VideoNotifyMessage on the
// window's queue; the window procedure hands that message to
// VideoWindowProc, which calls the finish procedure once. Every box of this
// module is captioned "DXAVI Error".
#pragma once

#include <cstdint>
#include <string>

// The message the player posts when it has something to report.
constexpr uint32_t VideoNotifyMessage = 10000;

// Called when the clip has ended or has been stopped; its result is
// StopVideo's.
using VideoFinishProc = int (*)();

// Where the picture goes in client (picture) coordinates.
struct VideoRect {
    int32_t left, top, right, bottom;
};

// Plays path (a game path, Big5) with finishProc to follow; rect null means
// the whole client area. Returns 1 when the clip runs; 0 after its message
// when it cannot ("無法開啟 AVI 檔案": missing, unreadable or undecodable
// file; "無法撥放 AVI 檔案": its first picture does not decode). On 0 the
// caller goes on with what follows the video. The opening and ending video
// and the story's video command call it.
int PlayVideo(const char* path, VideoFinishProc finishProc, const VideoRect* rect);

// Stops and releases the clip (nothing when none plays), then calls
// finishProc when it is set and returns its result (0 otherwise). Screens
// call it to skip a clip; VideoWindowProc calls it at the clip's end with
// the procedure given to PlayVideo.
int StopVideo(VideoFinishProc finishProc);

// The window procedure of the player's messages: takes the waiting events,
// and at the clip's end calls StopVideo with the finish procedure. Returns 1
// when it took the events, 0 when no clip exists.
intptr_t VideoWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The window needs its picture again: while a clip plays, shows the clip's
// current picture and returns 1; 0 otherwise (the game repaints its own).
int RepaintVideo();

// The path of the clip playing (Big5), or null. The state JSON reports it.
const char* PlayingVideoPath();
