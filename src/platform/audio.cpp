// audio.cpp: the shared half of the sound layer: which backend answers.
#include "platform/audio.h"

#include "platform/audio_backend.h"
#include "platform/start.h"

namespace {

// Passes each sound call to one backend's table of procedures, chosen when the device opens. A
// null Audio means no device: calls then do nothing or return 0 or false, so callers need not
// check first. The stream calls test StreamOpen alone, which relies on the stream being closed
// before Audio is cleared. The stream volume is kept here, so it can be set before a device
// exists.
const PlatformAudioBackend* Audio = nullptr; // the backend of the open device
int StreamVolume = 100;                      // given to every device opened

} // namespace

bool PlatformWaveFormatSupported(const PlatformWaveFormat& f) {
    if (f.channels < 1 || f.channels > 8) return false;
    if (f.samplesPerSec < 1000 || f.samplesPerSec > 384000) return false;
    bool pcm = f.formatTag == 1 && (f.bitsPerSample == 8 || f.bitsPerSample == 16 ||
                                    f.bitsPerSample == 24 || f.bitsPerSample == 32);
    bool real = f.formatTag == 3 && f.bitsPerSample == 32;
    if (!pcm && !real) return false;
    // A frame must be packed without padding: 16-bit stereo needs 2 * 2 = 4 bytes.
    return f.blockAlign == f.channels * (f.bitsPerSample / 8);
}

bool PlatformOpenAudio() {
    if (Audio) return true;
    const PlatformAudioBackend* backend =
        PlatformIsHeadless() ? &HeadlessAudioBackend : &SdlAudioBackend;
    if (!backend->open()) return false;
    // Set only after open succeeded, so a failed open leaves the layer closed and can be tried
    // again.
    Audio = backend;
    Audio->setStreamVolume(StreamVolume);
    return true;
}

void PlatformCloseAudio() {
    if (!Audio) return;
    // Must come before Audio becomes null, since the stream functions use Audio whenever
    // StreamOpen is true.
    PlatformCloseAudioStream();
    Audio->close();
    Audio = nullptr;
}

int PlatformCreateSoundBuffer(const PlatformWaveFormat& format, const uint8_t* data, size_t size) {
    if (!Audio || !data || size == 0 || !PlatformWaveFormatSupported(format)) return 0;
    // Cuts an incomplete last frame: 1003 bytes at 4 per frame become 1000. The format check has
    // already ruled out a blockAlign of 0.
    size -= size % format.blockAlign;
    if (size == 0) return 0;
    return Audio->createBuffer(format, data, size);
}

void PlatformReleaseSoundBuffer(int buffer) {
    if (Audio && buffer > 0) Audio->releaseBuffer(buffer);
}

void PlatformPlaySoundBuffer(int buffer, bool loop) {
    if (Audio && buffer > 0) Audio->play(buffer, loop);
}

void PlatformStopSoundBuffer(int buffer) {
    if (Audio && buffer > 0) Audio->stop(buffer);
}

bool PlatformSoundBufferPlaying(int buffer) {
    return Audio && buffer > 0 && Audio->playing(buffer);
}

void PlatformSetSoundBufferVolume(int buffer, int percent) {
    if (Audio && buffer > 0) Audio->setVolume(buffer, percent);
}

void PlatformSetAudioStreamVolume(int percent) {
    StreamVolume = percent;
    if (Audio) Audio->setStreamVolume(StreamVolume);
}

namespace {

// True only while Audio is set and its stream is open.
bool StreamOpen = false;

} // namespace

bool PlatformOpenAudioStream() {
    if (!Audio) return false;
    // Opening again replaces the old stream, and whatever it had queued is dropped.
    if (StreamOpen) Audio->closeStream();
    StreamOpen = Audio->openStream();
    return StreamOpen;
}

void PlatformQueueAudioStream(const int16_t* samples, size_t frames) {
    if (StreamOpen && samples && frames > 0) Audio->queueStream(samples, frames);
}

uint64_t PlatformAudioStreamPlayed() {
    return StreamOpen ? Audio->streamPlayed() : 0;
}

uint64_t PlatformAudioStreamQueued() {
    return StreamOpen ? Audio->streamQueued() : 0;
}

void PlatformCloseAudioStream() {
    if (!StreamOpen) return;
    Audio->closeStream();
    StreamOpen = false;
}
