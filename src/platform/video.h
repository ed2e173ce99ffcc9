// video.h: playing one video file in the game window.
//
// A clip (an AVI file, read as AVI whatever its content looks like, and
// only through the game's file handle: no second file is opened for it) is
// decoded on the main thread in
// small slices: while the message queue is read (PlatformPeekMessage,
// PlatformGetMessage) the picture due now is decoded, scaled into the 640 x
// 480 picture and shown through PlatformPresent, and the sound is kept about
// half a second ahead in the device's audio stream. The picture follows the
// sound: when the machine is slow, pictures are skipped, never sound. The
// player reports what happens as events, and posts the notification message
// given to PlatformRunVideo whenever an event waits (and, while a clip plays,
// whenever a new picture has been shown, so that a screen waiting for
// messages runs a frame). Headless, everything runs on the virtual clock:
// a screen waiting for a message gets one at once, and each frame shows the
// picture its time calls for.
#pragma once

#include <cstdint>
#include <string>

// The event that ends a clip: its last picture and sound have been played
// (a sound that goes on more than 5 seconds after the last picture is cut
// there), or its data stopped decoding (DirectShow's EC_COMPLETE).
constexpr int32_t VIDEO_EVENT_COMPLETE = 1;

// Where the picture goes, in picture coordinates (right and bottom
// exclusive).
struct PlatformVideoRect {
    int32_t left = 0, top = 0, right = 640, bottom = 480;
};

// Opens a game path (resolved as files.h says) and the decoders of its
// picture and of its sound. False when the file is missing or refused, is
// no AVI file, or holds no picture that a decoder here takes; a sound that
// cannot be decoded, or whose header claims a rate outside 4,000 to 192,000
// samples a second or more than 8 channels, is left out. An open clip is
// closed first. Pairs with PlatformCloseVideo.
bool PlatformOpenVideo(const char* gamePath);

// Starts the open clip: decodes and shows its first picture in rect (null:
// the whole picture), the clip's own aspect kept with black bars, starts its
// sound and its clock, and posts notifyMessage (wParam and lParam 0) when
// an event waits. False when no clip is open or its first picture cannot be
// decoded.
bool PlatformRunVideo(const PlatformVideoRect* rect, uint32_t notifyMessage);

// Shows the running clip's current picture again (the window was exposed).
// False when no clip runs.
bool PlatformRepaintVideo();

// Takes the oldest waiting event. False when none waits.
bool PlatformGetVideoEvent(int32_t* code, intptr_t* param1, intptr_t* param2);

// Stops the clip, drops its sound and events and frees its decoders. Safe
// when none is open.
void PlatformCloseVideo();

// True between PlatformOpenVideo and PlatformCloseVideo.
bool PlatformVideoOpen();

// For the message queue (platform.cpp): decodes and shows what is due now.
// When waiting is true, the caller is about to wait for a message; the
// return value is then how many milliseconds it may wait before the next
// picture is due (0 after posting the notification message). Returns -1
// when no clip runs.
int PlatformPumpVideo(bool waiting);

// Counters of the running clip, for tests and benchmarks.
struct PlatformVideoCounters {
    uint32_t decoded = 0;      // pictures decoded
    uint32_t shown = 0;        // pictures shown (the others were skipped)
    uint64_t soundFrames = 0;  // sample frames queued for the device
    int width = 0, height = 0; // of the clip's picture
};
PlatformVideoCounters PlatformVideoStats();

// True when this machine's FFmpeg has a decoder of that name.
bool PlatformHasVideoDecoder(const char* name);
