// audio_backend.h: the procedures each backend gives the sound layer
// (internal to platform/).
#pragma once

#include "platform/audio.h"

struct PlatformAudioBackend {
    // Opens the device (or its stand-in); false when none opens.
    bool (*open)();
    // Releases every buffer and the stream and closes the device.
    void (*close)();
    // A buffer of the sound's bytes (whole frames); its handle, 0 on failure.
    int (*createBuffer)(const PlatformWaveFormat& format, const uint8_t* data, size_t size);
    // Stops and frees a buffer.
    void (*releaseBuffer)(int buffer);
    // Starts a buffer from its beginning, once or looping.
    void (*play)(int buffer, bool loop);
    // Stops a buffer.
    void (*stop)(int buffer);
    // Whether a buffer plays.
    bool (*playing)(int buffer);
    // A buffer's volume, 0 to 100, reached without a jump while it plays.
    void (*setVolume)(int buffer, int percent);
    // Opens the stream of a video's sound, empty.
    bool (*openStream)();
    // Appends interleaved stereo frames to the stream.
    void (*queueStream)(const int16_t* samples, size_t frames);
    // Frames of the stream heard so far.
    uint64_t (*streamPlayed)();
    // Frames of the stream queued and not yet heard.
    uint64_t (*streamQueued)();
    // Drops what is queued and closes the stream.
    void (*closeStream)();
    // The stream's volume, 0 to 100, kept for the streams opened later.
    void (*setStreamVolume)(int percent);
};

extern const PlatformAudioBackend SdlAudioBackend;
extern const PlatformAudioBackend HeadlessAudioBackend;
