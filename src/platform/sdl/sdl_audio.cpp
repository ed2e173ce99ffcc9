// sdl_audio.cpp: the sound device through SDL.
//
// The device runs at the game's output format, 22050 Hz 16-bit stereo; SDL
// converts that to what the hardware takes. Each sound is converted once,
// when its buffer is made, to that format. The device's callback runs the
// mixer (audio_mixer.h); the main thread changes the voices only while the
// device is locked. A video's sound is the mixer's stream, which the main
// thread tops up while the device plays it; its count of frames handed to
// the device is the video's clock.
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/audio_mixer.h"

namespace {

SDL_AudioDeviceID Device = 0;

// The device plays one period while the next is mixed: the stream frames
// mixed in the period before the last one are what sounds now.
uint64_t StreamHeardBase = 0; // frames of the periods played out
uint64_t StreamPrevTaken = 0; // frames of the period playing now
uint64_t StreamLastTaken = 0; // frames of the period being mixed
uint64_t StreamPeriodNs = 0;  // when the period playing now began

uint64_t NowNs() {
    return SDL_GetPerformanceCounter() * 1000000000ull / SDL_GetPerformanceFrequency();
}

void Mix(void*, Uint8* stream, int length) {
    StreamHeardBase += StreamPrevTaken;
    StreamPrevTaken = StreamLastTaken;
    StreamPeriodNs = NowNs();
    size_t frames = static_cast<size_t>(length) / sizeof(int16_t) / MIXER_CHANNELS;
    StreamLastTaken = MixerMix(reinterpret_cast<int16_t*>(stream), frames);
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIXER_CHANNELS;
    want.samples = 1024;
    want.callback = Mix;
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (Device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool Open() {
    MixerReset();
    if (!OpenDevice()) {
        // No sound card or no sound server: play on without sound.
        std::fprintf(stderr, "yunmira: no sound device (%s); playing without sound\n",
                     SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice()) return false;
    }
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void Close() {
    if (Device) SDL_CloseAudioDevice(Device);
    Device = 0;
    MixerReset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int CreateBuffer(const PlatformWaveFormat& format, const uint8_t* data, size_t size) {
    std::vector<int16_t> samples;
    if (!MixerConvert(format, data, size, &samples)) return 0;
    SDL_LockAudioDevice(Device);
    int handle = MixerAddVoice(std::move(samples));
    SDL_UnlockAudioDevice(Device);
    return handle;
}

void ReleaseBuffer(int buffer) {
    std::vector<int16_t> gone; // freed after the lock is given back
    SDL_LockAudioDevice(Device);
    MixerRemoveVoice(buffer, &gone);
    SDL_UnlockAudioDevice(Device);
}

void Play(int buffer, bool loop) {
    SDL_LockAudioDevice(Device);
    MixerPlay(buffer, loop);
    SDL_UnlockAudioDevice(Device);
}

void Stop(int buffer) {
    SDL_LockAudioDevice(Device);
    MixerStop(buffer);
    SDL_UnlockAudioDevice(Device);
}

bool Playing(int buffer) {
    SDL_LockAudioDevice(Device);
    bool playing = MixerPlaying(buffer);
    SDL_UnlockAudioDevice(Device);
    return playing;
}

void SetVolume(int buffer, int percent) {
    SDL_LockAudioDevice(Device);
    MixerSetVolume(buffer, percent);
    SDL_UnlockAudioDevice(Device);
}

void SetStreamVolume(int percent) {
    SDL_LockAudioDevice(Device);
    MixerSetStreamVolume(percent);
    SDL_UnlockAudioDevice(Device);
}

bool OpenStream() {
    SDL_LockAudioDevice(Device);
    MixerOpenStream();
    StreamHeardBase = StreamPrevTaken = StreamLastTaken = 0;
    StreamPeriodNs = NowNs();
    SDL_UnlockAudioDevice(Device);
    return true;
}

void QueueStream(const int16_t* samples, size_t frames) {
    SDL_LockAudioDevice(Device);
    MixerQueueStream(samples, frames);
    SDL_UnlockAudioDevice(Device);
}

// What has been heard: the periods played out and as much of the one
// playing now as the time since it began covers.
uint64_t StreamPlayed() {
    SDL_LockAudioDevice(Device);
    uint64_t base = StreamHeardBase, playing = StreamPrevTaken, at = StreamPeriodNs;
    SDL_UnlockAudioDevice(Device);
    uint64_t now = NowNs();
    uint64_t since = now > at ? (now - at) * MIXER_RATE / 1000000000ull : 0;
    return base + (since < playing ? since : playing);
}

uint64_t StreamQueued() {
    SDL_LockAudioDevice(Device);
    uint64_t left = MixerStreamQueued();
    SDL_UnlockAudioDevice(Device);
    return left;
}

void CloseStream() {
    std::vector<int16_t> gone; // freed after the lock is given back
    SDL_LockAudioDevice(Device);
    MixerCloseStream(&gone);
    SDL_UnlockAudioDevice(Device);
}

} // namespace

const PlatformAudioBackend SdlAudioBackend = {
    .open = Open,
    .close = Close,
    .createBuffer = CreateBuffer,
    .releaseBuffer = ReleaseBuffer,
    .play = Play,
    .stop = Stop,
    .playing = Playing,
    .setVolume = SetVolume,
    .openStream = OpenStream,
    .queueStream = QueueStream,
    .streamPlayed = StreamPlayed,
    .streamQueued = StreamQueued,
    .closeStream = CloseStream,
    .setStreamVolume = SetStreamVolume,
};
