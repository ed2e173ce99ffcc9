// audio_mixer.h: the mixer the sound backends share (internal to
// platform/): every sound buffer as samples of the output format, each with
// its own volume, and the stream of a video with one volume of its own.
// Mixing adds up whatever plays and clips the sum at the 16-bit limits.
//
// A volume change does not jump: the gain moves to its new value in a
// straight line over MIXER_RAMP_FRAMES sample frames (about 12 ms), so a
// playing sound is heard getting softer or louder without a click. A buffer
// that starts playing starts at its volume.
//
// The mixer keeps no lock of its own: the SDL backend calls it with the
// device locked, the headless one from the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

constexpr int MIXER_RATE = 22050;
constexpr int MIXER_CHANNELS = 2;
constexpr int MIXER_RAMP_FRAMES = 256;

// The sound's bytes as interleaved stereo 16-bit samples at MIXER_RATE, or
// false when the format cannot be converted. A sound too short to give one
// frame at that rate gives one silent frame, so it still plays and ends.
bool MixerConvert(const PlatformWaveFormat& format, const uint8_t* data, size_t size,
                  std::vector<int16_t>* out);

// Forgets every voice and the stream; the volumes go back to 100.
void MixerReset();

// A new voice of the samples (taken over); returns its handle, above 0.
int MixerAddVoice(std::vector<int16_t>&& samples);

// Removes a voice; its samples are handed to *gone so that the caller can
// free them outside its lock. An unknown handle is ignored.
void MixerRemoveVoice(int voice, std::vector<int16_t>* gone);

// Starts a voice from its beginning at its volume, looping when loop is set.
void MixerPlay(int voice, bool loop);

// Stops a voice (its position is kept; MixerPlay starts from 0 again).
void MixerStop(int voice);

// True while the voice plays.
bool MixerPlaying(int voice);

// A voice's volume, 0 to 100 (values outside are clamped); heard at once,
// reached over the ramp while the voice plays.
void MixerSetVolume(int voice, int percent);

// The volume of the stream, kept for every stream opened after it.
void MixerSetStreamVolume(int percent);

// The gain of a volume: the square of its fraction, which the ear hears as
// even steps (50 is a quarter of the amplitude, 0 silence).
float MixerGain(int percent);

// The stream: opening empties it; queued frames play after those before.
void MixerOpenStream();
void MixerQueueStream(const int16_t* samples, size_t frames);
void MixerCloseStream(std::vector<int16_t>* gone);
bool MixerStreamOpen();
// Frames queued and not yet mixed.
uint64_t MixerStreamQueued();

// Mixes the next frames into out (interleaved stereo, frames * 2 samples).
// Returns how many frames of the stream went into them.
size_t MixerMix(int16_t* out, size_t frames);
