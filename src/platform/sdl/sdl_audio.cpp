// sdl_audio.cpp: the sound device through SDL, and the mixer.
//
// The device runs at the game's output format, 22050 Hz 16-bit stereo; SDL
// converts that to what the hardware takes. Each sound is converted once,
// when its buffer is made, to that format with SDL's converter. The device's
// callback adds up every playing buffer and clips the sum at the 16-bit
// limits. The main thread changes the voices only while the device is locked.
// A video's sound is one more voice, a stream that the main thread tops up
// while the device plays it; its count of frames handed to the device is the
// video's clock. Without a sound device a thread of its own takes the
// mixed periods at the device's pace and drops them, so that sounds end and
// a video's clock runs as they would with one.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio_backend.h"

namespace {

constexpr int OutputRate = 22050;
constexpr int OutputChannels = 2;

struct Voice {
    std::vector<int16_t> samples; // interleaved stereo
    size_t position = 0;          // in samples
    bool playing = false;
    bool loop = false;
};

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
std::map<int, Voice> Voices;
int NextHandle = 1;

// The stream: samples from StreamRead on are still to be played.
bool StreamActive = false;
std::vector<int16_t> StreamSamples;
size_t StreamRead = 0;
// The device plays one period while the next is mixed: the frames mixed
// in the period before the last one are what sounds now.
uint64_t StreamHeardBase = 0; // frames of the periods played out
uint64_t StreamPrevTaken = 0; // frames of the period playing now
uint64_t StreamLastTaken = 0; // frames of the period being mixed
uint64_t StreamPeriodNs = 0;  // when the period playing now began

uint64_t NowNs() {
    return SDL_GetPerformanceCounter() * 1000000000ull / SDL_GetPerformanceFrequency();
}

// Adds the stream's next samples to sum; called for each chunk.
void MixStream(int32_t* sum, size_t n) {
    if (!StreamActive) return;
    size_t take = StreamSamples.size() - StreamRead;
    if (take > n) take = n;
    const int16_t* src = StreamSamples.data() + StreamRead;
    for (size_t k = 0; k < take; ++k)
        sum[k] += src[k];
    StreamRead += take;
    StreamLastTaken += take / OutputChannels;
}

void Mix(void*, Uint8* stream, int length) {
    StreamHeardBase += StreamPrevTaken;
    StreamPrevTaken = StreamLastTaken;
    StreamLastTaken = 0;
    StreamPeriodNs = NowNs();
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t count = static_cast<size_t>(length) / sizeof(int16_t);
    constexpr size_t Chunk = 512;
    int32_t sum[Chunk];
    for (size_t done = 0; done < count; done += Chunk) {
        size_t n = count - done < Chunk ? count - done : Chunk;
        std::memset(sum, 0, sizeof sum);
        for (auto& [handle, v] : Voices) {
            size_t i = 0;
            while (v.playing && i < n && !v.samples.empty()) {
                size_t take = v.samples.size() - v.position;
                if (take > n - i) take = n - i;
                const int16_t* src = v.samples.data() + v.position;
                for (size_t k = 0; k < take; ++k)
                    sum[i + k] += src[k];
                i += take;
                v.position += take;
                if (v.position >= v.samples.size()) {
                    v.position = 0;
                    if (!v.loop) v.playing = false;
                }
            }
        }
        MixStream(sum, n);
        for (size_t k = 0; k < n; ++k) {
            int32_t s = sum[k];
            out[done + k] = static_cast<int16_t>(s > 32767 ? 32767 : s < -32768 ? -32768 : s);
        }
    }
}

bool OpenDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = OutputChannels;
    want.samples = PeriodFrames;
    want.callback = Mix;
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return Device != 0;
}

// Mixes a period each time one would have been played, and drops it.
void PlaySilently() {
    std::vector<Uint8> period(PeriodFrames * OutputChannels * sizeof(int16_t));
    auto length = std::chrono::nanoseconds(1000000000ll * PeriodFrames / OutputRate);
    auto next = std::chrono::steady_clock::now();
    while (SilentRuns) {
        next += length;
        std::this_thread::sleep_until(next);
        std::lock_guard<std::mutex> lock(SilentLock);
        Mix(nullptr, period.data(), static_cast<int>(period.size()));
    }
}

bool Open() {
    Voices.clear();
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
    StreamActive = false;
    StreamSamples.clear();
    StreamRead = 0;
    Device = 0;
    Voices.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SDL_AudioFormat SourceFormat(const PlatformWaveFormat& f) {
    if (f.formatTag == 3) return AUDIO_F32LSB;
    switch (f.bitsPerSample) {
    case 8:
        return AUDIO_U8;
    case 16:
        return AUDIO_S16LSB;
    default:
        return AUDIO_S32LSB; // 24-bit samples are widened first
    }
}

int CreateBuffer(const PlatformWaveFormat& format, const uint8_t* data, size_t size) {
    std::vector<uint8_t> widened;
    if (format.formatTag == 1 && format.bitsPerSample == 24) {
        // SDL has no 24-bit samples: each becomes the top of a 32-bit one.
        widened.resize(size / 3 * 4);
        for (size_t i = 0, o = 0; i + 3 <= size; i += 3, o += 4) {
            widened[o] = 0;
            widened[o + 1] = data[i];
            widened[o + 2] = data[i + 1];
            widened[o + 3] = data[i + 2];
        }
        data = widened.data();
        size = widened.size();
    }
    if (size > 0x7FFFFFFF / 16) return 0;
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, SourceFormat(format), static_cast<Uint8>(format.channels),
                                  static_cast<int>(format.samplesPerSec), AUDIO_S16SYS,
                                  OutputChannels, OutputRate);
    if (built < 0) return 0;
    std::vector<uint8_t> work(size * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, size);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(size);
    bool ok = built == 0 || SDL_ConvertAudio(&cvt) == 0;
    int length = built == 0 ? static_cast<int>(size) : cvt.len_cvt;
    Voice v;
    if (ok) {
        v.samples.resize(static_cast<size_t>(length) / sizeof(int16_t));
        std::memcpy(v.samples.data(), work.data(), v.samples.size() * sizeof(int16_t));
    }
    if (!ok) return 0;
    // A sound too short to leave a sample at the output rate still plays
    // (and ends) like any other.
    if (v.samples.empty()) v.samples.assign(OutputChannels, 0);
    int handle = NextHandle++;
    LockVoices();
    Voices[handle] = std::move(v);
    UnlockVoices();
    return handle;
}

void ReleaseBuffer(int buffer) {
    Voice gone;
    LockVoices();
    auto it = Voices.find(buffer);
    if (it != Voices.end()) {
        gone = std::move(it->second); // freed after the lock is given back
        Voices.erase(it);
    }
    UnlockVoices();
}

void Play(int buffer, bool loop) {
    LockVoices();
    auto it = Voices.find(buffer);
    if (it != Voices.end()) {
        it->second.position = 0;
        it->second.playing = true;
        it->second.loop = loop;
    }
    UnlockVoices();
}

void Stop(int buffer) {
    LockVoices();
    auto it = Voices.find(buffer);
    if (it != Voices.end()) it->second.playing = false;
    UnlockVoices();
}

bool Playing(int buffer) {
    LockVoices();
    auto it = Voices.find(buffer);
    bool playing = it != Voices.end() && it->second.playing;
    UnlockVoices();
    return playing;
}

bool OpenStream() {
    LockVoices();
    StreamActive = true;
    StreamSamples.clear();
    StreamRead = 0;
    StreamHeardBase = StreamPrevTaken = StreamLastTaken = 0;
    StreamPeriodNs = NowNs();
    UnlockVoices();
    return true;
}

void QueueStream(const int16_t* samples, size_t frames) {
    LockVoices();
    if (StreamRead > 0 && StreamRead >= StreamSamples.size() / 2) {
        StreamSamples.erase(StreamSamples.begin(),
                            StreamSamples.begin() + static_cast<ptrdiff_t>(StreamRead));
        StreamRead = 0;
    }
    StreamSamples.insert(StreamSamples.end(), samples, samples + frames * OutputChannels);
    UnlockVoices();
}

// What has been heard: the periods played out and as much of the one
// playing now as the time since it began covers.
uint64_t StreamPlayed() {
    LockVoices();
    uint64_t base = StreamHeardBase, playing = StreamPrevTaken, at = StreamPeriodNs;
    UnlockVoices();
    uint64_t now = NowNs();
    uint64_t since = now > at ? (now - at) * OutputRate / 1000000000ull : 0;
    return base + (since < playing ? since : playing);
}

uint64_t StreamQueued() {
    LockVoices();
    uint64_t left = (StreamSamples.size() - StreamRead) / OutputChannels;
    UnlockVoices();
    return left;
}

void CloseStream() {
    std::vector<int16_t> gone;
    LockVoices();
    StreamActive = false;
    gone.swap(StreamSamples); // freed after the lock is given back
    StreamRead = 0;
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
    .openStream = OpenStream,
    .queueStream = QueueStream,
    .streamPlayed = StreamPlayed,
    .streamQueued = StreamQueued,
    .closeStream = CloseStream,
};
