// audio_mixer.cpp: the voices, their gains and the sum of what plays.
#include "platform/audio_mixer.h"

#include <SDL.h>

#include <cstring>
#include <map>

namespace {

// A gain on its way to a target: step is added for each of the frames left.
struct Gain {
    // step has a meaning only while left is above 0; a gain at rest has current equal to target.
    float current = 1, target = 1, step = 0;
    int left = 0;
};

// Without a ramp, or when already at the target, the gain is set at once and any ramp under way
// ends. Otherwise a new ramp starts from the current value, even in the middle of an old one, so
// the level does not jump.
void Aim(Gain* g, float target, bool ramp) {
    g->target = target;
    if (!ramp || g->current == target) {
        g->current = target;
        g->left = 0;
        return;
    }
    g->step = (target - g->current) / MIXER_RAMP_FRAMES;
    g->left = MIXER_RAMP_FRAMES;
}

float Advance(Gain* g) {
    // The last frame takes the target itself instead of adding step, so rounding errors do not
    // remain. With left at 2, one call adds step and the next lands on the target.
    if (g->left > 0 && --g->left == 0)
        g->current = g->target;
    else if (g->left > 0)
        g->current += g->step;
    return g->current;
}

struct Voice {
    std::vector<int16_t> samples; // interleaved stereo
    // Counts single samples, not frames, so it moves in multiples of MIXER_CHANNELS.
    size_t position = 0;          // in samples
    bool playing = false;
    bool loop = false;
    Gain gain;
};

std::map<int, Voice> Voices;
// Starts at 1, which leaves 0 free to mean no buffer.
int NextHandle = 1;

bool StreamActive = false;
std::vector<int16_t> StreamSamples; // from StreamRead on still to be mixed
// Also in samples. What lies before it has been mixed and waits to be erased by MixerQueueStream.
size_t StreamRead = 0;
Gain StreamGain;

int Clamp(int percent) {
    return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

SDL_AudioFormat SourceFormat(const PlatformWaveFormat& f) {
    // Float is decided by the tag alone; the sample size was checked by
    // PlatformWaveFormatSupported.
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

// Adds one voice's next n frames to sum; false once it has stopped.
void MixVoice(Voice* v, float* sum, size_t n) {
    size_t i = 0;
    // The test for empty samples matters for a looping voice: it would take 0 frames each time
    // round and never finish.
    while (v->playing && i < n && !v->samples.empty()) {
        size_t take = (v->samples.size() - v->position) / MIXER_CHANNELS;
        // One pass ends at the end of the sound or of the request. A looping sound of 100 frames
        // asked for 256 gives 100, 100 and 56, and stands at sample 112.
        if (take > n - i) take = n - i;
        const int16_t* src = v->samples.data() + v->position;
        for (size_t k = 0; k < take; ++k) {
            // Advanced once per frame, so both channels get the same gain.
            float g = Advance(&v->gain);
            sum[2 * (i + k)] += src[2 * k] * g;
            sum[2 * (i + k) + 1] += src[2 * k + 1] * g;
        }
        i += take;
        v->position += take * MIXER_CHANNELS;
        if (v->position >= v->samples.size()) {
            // Rewound in both cases; only a voice that does not loop also stops, which ends the
            // outer loop.
            v->position = 0;
            if (!v->loop) v->playing = false;
        }
    }
}

size_t MixStream(float* sum, size_t n) {
    if (!StreamActive) return 0;
    size_t take = (StreamSamples.size() - StreamRead) / MIXER_CHANNELS;
    // When too little is queued the rest of sum is left without stream sound. The count returned
    // is what was really taken, and the gain's ramp waits as well.
    if (take > n) take = n;
    const int16_t* src = StreamSamples.data() + StreamRead;
    for (size_t k = 0; k < take; ++k) {
        float g = Advance(&StreamGain);
        sum[2 * k] += src[2 * k] * g;
        sum[2 * k + 1] += src[2 * k + 1] * g;
    }
    StreamRead += take * MIXER_CHANNELS;
    return take;
}

} // namespace

// Converts a whole sound to 16-bit samples at the mixer's rate and channel count, so that mixing
// needs only a gain and a sum. On false *out is left as it was.
bool MixerConvert(const PlatformWaveFormat& format, const uint8_t* data, size_t size,
                  std::vector<int16_t>* out) {
    std::vector<uint8_t> widened;
    if (format.formatTag == 1 && format.bitsPerSample == 24) {
        // SDL has no 24-bit samples: each becomes the top of a 32-bit one.
        widened.resize(size / 3 * 4);
        for (size_t i = 0, o = 0; i + 3 <= size; i += 3, o += 4) {
            // The added byte is the lowest one, to match the little-endian 32-bit format: bytes 01
            // 02 03 become 00 01 02 03.
            widened[o] = 0;
            widened[o + 1] = data[i];
            widened[o + 2] = data[i + 1];
            widened[o + 3] = data[i + 2];
        }
        data = widened.data();
        size = widened.size();
    }
    // SDL counts bytes in an int. The limit, 134217727 bytes after widening, leaves room for the
    // data to grow in conversion.
    if (size > 0x7FFFFFFF / 16) return false;
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, SourceFormat(format), static_cast<Uint8>(format.channels),
                                  static_cast<int>(format.samplesPerSec), AUDIO_S16SYS,
                                  MIXER_CHANNELS, MIXER_RATE);
    if (built < 0) return false;
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input.
    std::vector<uint8_t> work(size * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, size);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(size);
    if (built != 0 && SDL_ConvertAudio(&cvt) != 0) return false;
    // SDL_BuildAudioCVT gives 0 when the formats already match; no conversion runs then and
    // len_cvt is not filled in.
    int length = built == 0 ? static_cast<int>(size) : cvt.len_cvt;
    // Rounds down to whole frames: 10 bytes are 5 samples, of which 4 are kept in stereo.
    out->resize(static_cast<size_t>(length) / sizeof(int16_t) / MIXER_CHANNELS * MIXER_CHANNELS);
    std::memcpy(out->data(), work.data(), out->size() * sizeof(int16_t));
    // A sound too short to give one frame becomes a frame of silence, so a converted voice is not
    // empty.
    if (out->empty()) out->assign(MIXER_CHANNELS, 0);
    return true;
}

// NextHandle is left alone, so a handle from before the reset does not name a voice made after it.
void MixerReset() {
    Voices.clear();
    StreamActive = false;
    StreamSamples.clear();
    StreamRead = 0;
    StreamGain = Gain{};
}

// The voice is silent until MixerPlay; its gain starts at 1.
int MixerAddVoice(std::vector<int16_t>&& samples) {
    int handle = NextHandle++;
    Voices[handle].samples = std::move(samples);
    return handle;
}

void MixerRemoveVoice(int voice, std::vector<int16_t>* gone) {
    auto it = Voices.find(voice);
    if (it == Voices.end()) return;
    // The samples go to the caller, who decides when their memory is freed.
    gone->swap(it->second.samples);
    Voices.erase(it);
}

void MixerPlay(int voice, bool loop) {
    auto it = Voices.find(voice);
    if (it == Voices.end()) return;
    Voice& v = it->second;
    v.position = 0;
    v.playing = true;
    v.loop = loop;
    // Jumps to the target, so a ramp cut off by a stop is not heard at the start of the next play.
    Aim(&v.gain, v.gain.target, false);
}

void MixerStop(int voice) {
    auto it = Voices.find(voice);
    if (it != Voices.end()) it->second.playing = false;
}

bool MixerPlaying(int voice) {
    auto it = Voices.find(voice);
    return it != Voices.end() && it->second.playing;
}

float MixerGain(int percent) {
    float f = static_cast<float>(Clamp(percent)) / 100.0f;
    // Squared, so the lower percentages fall off faster: 50 gives 0.25, 10 gives 0.01.
    return f * f;
}

void MixerSetVolume(int voice, int percent) {
    auto it = Voices.find(voice);
    if (it == Voices.end()) return;
    // Ramps only while the voice sounds; a silent one takes the new gain at once.
    Aim(&it->second.gain, MixerGain(percent), it->second.playing);
}

void MixerSetStreamVolume(int percent) {
    // The gain outlives the stream, so a volume set between streams applies to the next one.
    Aim(&StreamGain, MixerGain(percent), StreamActive);
}

void MixerOpenStream() {
    StreamActive = true;
    StreamSamples.clear();
    StreamRead = 0;
    Aim(&StreamGain, StreamGain.target, false);
}

void MixerQueueStream(const int16_t* samples, size_t frames) {
    // Mixed samples are erased only once they make up half of the vector, so an erase moves about
    // as many samples as it removes, or fewer. With 10000 held, 4000 read are kept and 5000 read
    // are dropped.
    if (StreamRead > 0 && StreamRead >= StreamSamples.size() / 2) {
        StreamSamples.erase(StreamSamples.begin(),
                            StreamSamples.begin() + static_cast<ptrdiff_t>(StreamRead));
        StreamRead = 0;
    }
    StreamSamples.insert(StreamSamples.end(), samples, samples + frames * MIXER_CHANNELS);
}

void MixerCloseStream(std::vector<int16_t>* gone) {
    StreamActive = false;
    gone->swap(StreamSamples);
    // After the swap the vector holds whatever *gone brought along, which must not be left as
    // queued sound.
    StreamSamples.clear();
    StreamRead = 0;
}

bool MixerStreamOpen() {
    return StreamActive;
}

uint64_t MixerStreamQueued() {
    return (StreamSamples.size() - StreamRead) / MIXER_CHANNELS;
}

// Fills out with frames of everything that plays and returns how many of them the stream supplied.
// Voices and stream are summed as floats first and clipped once at the end, so the order of adding
// does not change where clipping happens.
size_t MixerMix(int16_t* out, size_t frames) {
    // Working in chunks keeps sum a small fixed array whatever the request: 600 frames are mixed
    // as 256, 256 and 88.
    constexpr size_t Chunk = 256; // frames
    float sum[Chunk * MIXER_CHANNELS];
    size_t fromStream = 0;
    for (size_t done = 0; done < frames; done += Chunk) {
        size_t n = frames - done < Chunk ? frames - done : Chunk;
        std::memset(sum, 0, sizeof sum);
        for (auto& [handle, v] : Voices)
            MixVoice(&v, sum, n);
        fromStream += MixStream(sum, n);
        for (size_t k = 0; k < n * MIXER_CHANNELS; ++k) {
            float s = sum[k];
            // The limits are tested before the cast, because a float outside the range of int16_t
            // has no defined conversion. Two voices at 20000 sum to 40000 and come out as 32767.
            out[done * MIXER_CHANNELS + k] = static_cast<int16_t>(s >= 32767.0f    ? 32767
                                                                  : s <= -32768.0f ? -32768
                                                                                   : s);
        }
    }
    return fromStream;
}
