// sdl_audio.cpp: the sound device through SDL.
//
// The device runs at the game's output format, 22050 Hz 16-bit stereo; SDL
// converts that to what the hardware takes. Each sound is converted once,
// when its buffer is made, to that format. The device's callback runs the
// mixer (audio_mixer.h); the main thread changes the voices only while the
// device is locked. A video's sound is the mixer's stream, which the main
// thread tops up while the device plays it; its count of frames handed to
// the device is the video's clock. Without a sound device a thread of its
// own takes the mixed periods at the device's pace and drops them, so that
// sounds end and a video's clock runs as they would with one.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/audio_mixer.h"

namespace {

SDL_AudioDeviceID Device = 0;
constexpr int PeriodFrames = 1024;
// The silent device: its lock over the voices, its switch and its thread
// (stopped at the latest when the program ends).
std::mutex SilentLock;
std::atomic<bool> SilentRuns{false};
struct SilentThread {
    std::thread thread;
    ~SilentThread() {
        SilentRuns = false;
        if (thread.joinable()) thread.join();
    }
} Silent;

// The voices and the stream change only under the lock of whoever mixes.
void LockVoices() {
    if (Device)
        SDL_LockAudioDevice(Device);
    else
        SilentLock.lock();
}
void UnlockVoices() {
    if (Device)
        SDL_UnlockAudioDevice(Device);
    else
        SilentLock.unlock();
}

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
    SDL_AudioSpec want{}, have{};
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIXER_CHANNELS;
    want.samples = PeriodFrames;
    want.callback = Mix;
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return Device != 0;
}

// Mixes a period each time one would have been played, and drops it.
void PlaySilently() {
    std::vector<Uint8> period(PeriodFrames * MIXER_CHANNELS * sizeof(int16_t));
    auto length = std::chrono::nanoseconds(1000000000ll * PeriodFrames / MIXER_RATE);
    auto next = std::chrono::steady_clock::now();
    while (SilentRuns) {
        next += length;
        std::this_thread::sleep_until(next);
        std::lock_guard<std::mutex> lock(SilentLock);
        Mix(nullptr, period.data(), static_cast<int>(period.size()));
    }
}

bool Open() {
    MixerReset();
    // The audio system stays up even without a device: taking it down again
    // waits for its device watcher, a tenth of a second at start-up.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenDevice()) {
        // No sound card or no sound server: play on without sound.
        std::fprintf(stderr, "yunmira: no sound device (%s); playing without sound\n",
                     SDL_GetError());
        SilentRuns = true;
        Silent.thread = std::thread(PlaySilently);
        return true;
    }
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void Close() {
    if (Device) SDL_CloseAudioDevice(Device);
    SilentRuns = false;
    if (Silent.thread.joinable()) Silent.thread.join();
    Device = 0;
    MixerReset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int CreateBuffer(const PlatformWaveFormat& format, const uint8_t* data, size_t size) {
    std::vector<int16_t> samples;
    if (!MixerConvert(format, data, size, &samples)) return 0;
    LockVoices();
    int handle = MixerAddVoice(std::move(samples));
    UnlockVoices();
    return handle;
}

void ReleaseBuffer(int buffer) {
    std::vector<int16_t> gone; // freed after the lock is given back
    LockVoices();
    MixerRemoveVoice(buffer, &gone);
    UnlockVoices();
}

void Play(int buffer, bool loop) {
    LockVoices();
    MixerPlay(buffer, loop);
    UnlockVoices();
}

void Stop(int buffer) {
    LockVoices();
    MixerStop(buffer);
    UnlockVoices();
}

bool Playing(int buffer) {
    LockVoices();
    bool playing = MixerPlaying(buffer);
    UnlockVoices();
    return playing;
}

void SetVolume(int buffer, int percent) {
    LockVoices();
    MixerSetVolume(buffer, percent);
    UnlockVoices();
}

void SetStreamVolume(int percent) {
    LockVoices();
    MixerSetStreamVolume(percent);
    UnlockVoices();
}

bool OpenStream() {
    LockVoices();
    MixerOpenStream();
    StreamHeardBase = StreamPrevTaken = StreamLastTaken = 0;
    StreamPeriodNs = NowNs();
    UnlockVoices();
    return true;
}

void QueueStream(const int16_t* samples, size_t frames) {
    LockVoices();
    MixerQueueStream(samples, frames);
    UnlockVoices();
}

// What has been heard: the periods played out and as much of the one
// playing now as the time since it began covers.
uint64_t StreamPlayed() {
    LockVoices();
    uint64_t base = StreamHeardBase, playing = StreamPrevTaken, at = StreamPeriodNs;
    UnlockVoices();
    uint64_t now = NowNs();
    uint64_t since = now > at ? (now - at) * MIXER_RATE / 1000000000ull : 0;
    return base + (since < playing ? since : playing);
}

uint64_t StreamQueued() {
    LockVoices();
    uint64_t left = MixerStreamQueued();
    UnlockVoices();
    return left;
}

void CloseStream() {
    std::vector<int16_t> gone; // freed after the lock is given back
    LockVoices();
    MixerCloseStream(&gone);
    UnlockVoices();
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
