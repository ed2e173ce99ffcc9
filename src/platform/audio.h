// audio.h: the sound device and its sound buffers.
//
// A sound buffer holds one whole sound, converted once to the device's
// format when it is made. The device mixes every playing buffer (adding them
// and clipping at the limits), so any number play together. Play always
// starts a buffer from its beginning; a buffer plays once or loops. The
// headless backend has no device: a buffer's play position runs on the
// virtual clock, so whether it still plays is answered as with a device.
// Each buffer and the stream have a volume of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The format of a sound as a WAVE file's "fmt " chunk gives it.
struct PlatformWaveFormat {
    uint16_t formatTag = 0; // 1 PCM, 3 IEEE float
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Opens the default sound device, mixing in 22050 Hz 16-bit stereo. When no
// device opens (no sound card, no sound server) the sound goes on silently
// through SDL's dummy driver, with one line on standard error. Returns false
// only when even that fails. Pairs with PlatformCloseAudio.
bool PlatformOpenAudio();

// Releases every buffer and closes the device. Safe without a device.
void PlatformCloseAudio();

// Makes a buffer from the sound's bytes (whole frames of the format).
// Returns its handle (above 0), or 0 when the format cannot be played or the
// data is empty.
int PlatformCreateSoundBuffer(const PlatformWaveFormat& format, const uint8_t* data, size_t size);

// Stops and frees a buffer; 0 is ignored.
void PlatformReleaseSoundBuffer(int buffer);

// Starts the buffer from its beginning, looping when loop is true.
void PlatformPlaySoundBuffer(int buffer, bool loop);

// Stops the buffer; its position is kept, Play starts from 0 again.
void PlatformStopSoundBuffer(int buffer);

// True while the buffer plays (a looping buffer plays until stopped).
bool PlatformSoundBufferPlaying(int buffer);

// The buffer's volume, 0 (silent) to 100 (as the file is; the default). A
// playing buffer gets there over a few milliseconds, without a click; one
// started later starts at it.
void PlatformSetSoundBufferVolume(int buffer, int percent);

// True when the format is one a buffer can be made of (PCM 8 or 16 bits,
// 24 and 32 bits, or 32-bit float, 1 to 8 channels, a sane rate).
bool PlatformWaveFormatSupported(const PlatformWaveFormat& format);

// ---------------------------------------------------------------------------
// The sound of a video: one stream at a time
// ---------------------------------------------------------------------------

// The stream's format: the device's, 22050 Hz, 16-bit, stereo.
constexpr int AUDIO_STREAM_RATE = 22050;

// Opens the stream that a playing video feeds. Returns false without a
// device (PlatformOpenAudio not called or failed); the video then keeps its
// time by the clock alone. Pairs with PlatformCloseAudioStream.
bool PlatformOpenAudioStream();

// Appends interleaved stereo sample frames; the device plays them after
// those queued before, mixed with the sound buffers.
void PlatformQueueAudioStream(const int16_t* samples, size_t frames);

// Sample frames heard so far, counted from the opening of the stream. It
// moves smoothly between the device's periods and stops when the queue runs
// dry; the headless backend counts on the virtual clock. 0 without a stream.
uint64_t PlatformAudioStreamPlayed();

// Sample frames queued and not yet played.
uint64_t PlatformAudioStreamQueued();

// Drops what is queued and closes the stream. Safe without one.
void PlatformCloseAudioStream();

// The volume of the stream, 0 to 100 (the default), for the stream playing
// now (reached without a click) and every stream opened later.
void PlatformSetAudioStreamVolume(int percent);

// ---------------------------------------------------------------------------
// What a headless run sounded like
// ---------------------------------------------------------------------------

// The headless backend mixes every sound and the stream on the virtual
// clock as a device would, and writes the result as a 22050 Hz 16-bit
// stereo WAVE file at hostPath when the device closes. Called before
// PlatformOpenAudio; the real backend ignores it.
void PlatformCaptureAudio(const std::string& hostPath);
