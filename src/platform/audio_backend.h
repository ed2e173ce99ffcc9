// audio_backend.h: the procedures each backend gives the sound layer
// (internal to platform/).
#pragma once

#include "platform/audio.h"

// One backend's procedures for the sound device (see audio.h for what the
// game asks of them).
struct PlatformAudioBackend {
    // Opens the device (or the silent stand-in). False when nothing opens.
    bool (*open)();
    // Releases every buffer and closes the device.
    void (*close)();
    // Makes a buffer of a whole sound in the given format; its handle (above
    // 0), or 0 when the format cannot be played.
    int (*createBuffer)(const PlatformWaveFormat& format, const uint8_t* data, size_t size);
    // Stops and frees a buffer.
    void (*releaseBuffer)(int buffer);
    // Starts a buffer from its beginning, once or looping.
    void (*play)(int buffer, bool loop);
    // Stops a buffer.
    void (*stop)(int buffer);
    // True while a buffer plays.
    bool (*playing)(int buffer);
    // A buffer's volume, 0 to 100, reached without a jump while it plays.
    void (*setVolume)(int buffer, int percent);
    // Opens the stream a video feeds (22050 Hz 16-bit stereo). False
    // without a device.
    bool (*openStream)();
    // Appends interleaved stereo sample frames to the stream.
    void (*queueStream)(const int16_t* samples, size_t frames);
    // Sample frames of the stream heard so far.
    uint64_t (*streamPlayed)();
    // Sample frames queued and not yet heard.
    uint64_t (*streamQueued)();
    // Drops what is queued and closes the stream.
    void (*closeStream)();
    // The stream's volume, 0 to 100, kept for the streams opened later.
    void (*setStreamVolume)(int percent);
};

extern const PlatformAudioBackend SdlAudioBackend;
extern const PlatformAudioBackend HeadlessAudioBackend;
