// audio_backend.h: the procedures each backend gives the sound layer
// (internal to platform/).
#pragma once

#include "platform/audio.h"

// Holds one plain function pointer per sound operation, so that the sound layer can work through
// either constant record, SDL or headless, without knowing which. The entries keep the parameters
// and results of the public sound calls.
struct PlatformAudioBackend {
    bool (*open)();
    void (*close)();
    int (*createBuffer)(const PlatformWaveFormat& format, const uint8_t* data, size_t size);
    void (*releaseBuffer)(int buffer);
    void (*play)(int buffer, bool loop);
    void (*stop)(int buffer);
    bool (*playing)(int buffer);
    bool (*openStream)();
    void (*queueStream)(const int16_t* samples, size_t frames);
    uint64_t (*streamPlayed)();
    uint64_t (*streamQueued)();
    void (*closeStream)();
};

extern const PlatformAudioBackend SdlAudioBackend;
extern const PlatformAudioBackend HeadlessAudioBackend;
