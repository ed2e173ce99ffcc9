// synth.cpp: a small additive and FM synthesizer for the demo's sounds.
#include "tools/demo/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/files.h"

namespace {

// Reads a note list, mixes its notes into a stereo buffer of doubles, and turns that into 16-bit
// samples which can be wrapped as a WAVE file. ReadSong collects settings, tracks and notes first
// and calls Render only after the last line, so a setting may stand below the notes it affects.
// Render asks VoiceLength how long each note sounds and Voice for its value at each moment, adds
// two echoes, then folds or trims the ringing end and limits the peak. WaveFileBytes needs a song
// whose samples have already been rendered.
constexpr double kPi = 3.14159265358979323846;

enum class Instrument { Harp, Flute, Bell, Pad, Bass, Chime, Noise };

struct Track {
    Instrument instrument = Instrument::Harp;
    double volume = 0.3;
    double pan = 0; // -1 left .. 1 right
    double echo = 0.25;
};

// Times are in beats and become seconds only in Render, once the tempo is known. The track field
// is an index into the track list, which Render uses without checking.
struct Note {
    double startBeat = 0, beats = 0;
    double freq = 0, freqEnd = 0; // a sweep when they differ
    int track = 0;
};

bool InstrumentByName(const std::string& s, Instrument* out) {
    static const struct {
        const char* name;
        Instrument instrument;
    } names[] = {{"harp", Instrument::Harp},  {"flute", Instrument::Flute},
                 {"bell", Instrument::Bell},  {"pad", Instrument::Pad},
                 {"bass", Instrument::Bass},  {"chime", Instrument::Chime},
                 {"noise", Instrument::Noise}};
    for (const auto& n : names)
        if (s == n.name) {
            *out = n.instrument;
            return true;
        }
    return false;
}

// "A4" = 440 Hz; sharps "#", flats "b".
bool PitchFrequency(const std::string& s, double* freq) {
    // Semitones above C, indexed by letter from A. Octaves start at C, so A4 is 9 semitones above
    // C4 and B4 is 11.
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    int semis = steps[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#')
        ++semis, ++i;
    else if (s[i] == 'b')
        --semis, ++i;
    // A letter with only an accidental, such as "A#", has no octave and is refused here.
    if (i >= s.size()) return false;
    char* end = nullptr;
    long octave = std::strtol(s.c_str() + i, &end, 10);
    if (*end != 0 || octave < 0 || octave > 9) return false;
    // Numbers semitones as MIDI does, with A4 at 69: (4 + 1) * 12 + 9 = 69, which gives exactly
    // 440 Hz. F#4 is 60 + 6 = 66, about 370 Hz. A flat C4 gives 59, the same pitch as B3.
    int midi = int(octave + 1) * 12 + semis;
    *freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Envelope-shaped voice of one note, t seconds after its start; hold is the
// written length in seconds. Returns 0 after the note has died away.
double Voice(Instrument inst, double t, double hold, double f, uint32_t* noise) {
    // Full level while the note is held, then a straight line down to 0 over r seconds. With hold
    // 0.5 and r 0.25, the level at 0.625 s is one half.
    auto release = [&](double r) { return t < hold ? 1.0 : std::max(0.0, 1.0 - (t - hold) / r); };
    // A 4 ms ramp from zero, so that struck notes do not begin with a click.
    double attack = std::min(1.0, t / 0.004);
    switch (inst) {
    case Instrument::Harp: {
        double env = attack * std::exp(-t * 2.6) * release(0.25);
        double p = 2 * kPi * f * t;
        // The second and third harmonics die faster than the fundamental, so the tone starts
        // bright and turns mellow, as a plucked string does.
        return env * (std::sin(p) + 0.45 * std::exp(-t * 4) * std::sin(2 * p) +
                      0.2 * std::exp(-t * 7) * std::sin(3 * p));
    }
    case Instrument::Flute: {
        double env = std::min(1.0, t / 0.06) * release(0.12);
        double vib = t > 0.18 ? 0.004 * std::sin(2 * kPi * 5.2 * t) : 0;
        double p = 2 * kPi * f * t * (1 + vib);
        return env * (std::sin(p) + 0.18 * std::sin(2 * p) + 0.05 * std::sin(3 * p));
    }
    case Instrument::Bell: {
        double env = attack * std::exp(-t * 1.6) * release(0.6);
        // The modulation depth shrinks with time, so the overtones fade sooner than the note
        // itself. The modulator runs at 3.5 times the pitch, and that ratio, not being whole,
        // makes the sound metallic.
        double index = 2.2 * std::exp(-t * 2.5);
        return env * std::sin(2 * kPi * f * t + index * std::sin(2 * kPi * f * 3.5 * t));
    }
    case Instrument::Pad: {
        double env = std::min(1.0, t / 0.35) * release(0.5);
        double s = 0;
        // Three slightly detuned copies beat against each other and give a slow shimmer. The sum
        // is divided by 3 to bring it back to the level of one copy.
        for (double d : {-0.004, 0.0, 0.005})
            s += std::sin(2 * kPi * f * (1 + d) * t) + 0.25 * std::sin(4 * kPi * f * (1 + d) * t);
        return env * s / 3;
    }
    case Instrument::Bass: {
        double env = std::min(1.0, t / 0.01) * std::exp(-t * 1.4) * release(0.1);
        // The position within the current cycle, from 0 up to 1. The triangle below goes from -1
        // at 0 up to 1 at one half and back down to -1.
        double ph = std::fmod(f * t, 1.0);
        double tri = ph < 0.5 ? 4 * ph - 1 : 3 - 4 * ph;
        return env * (0.6 * tri + 0.4 * std::sin(2 * kPi * f * t));
    }
    case Instrument::Chime: {
        double env = attack * std::exp(-t * 9) * release(0.05);
        return env * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * f * 2.76 * t));
    }
    case Instrument::Noise: {
        *noise = *noise * 1664525u + 1013904223u;
        // Drops the low 8 bits and scales the remaining 24 to the range from -1 up to, but not
        // including, 1. The state belongs to the caller and must carry on from sample to sample,
        // or the output would repeat one value.
        double white = double(*noise >> 8) / double(1u << 24) * 2 - 1;
        // The note's pitch sets how fast it dies: higher is shorter.
        double env = attack * std::exp(-t * f / 40) * release(0.02);
        return env * white;
    }
    }
    return 0;
}

// Seconds of sound Render computes for a note. Each length has to reach past the release used in
// Voice for the same instrument, or the note is cut off audibly, so change the two together.
double VoiceLength(Instrument inst, double hold) {
    switch (inst) {
    case Instrument::Harp:
        return hold + 1.6;
    case Instrument::Flute:
        return hold + 0.12;
    case Instrument::Bell:
        return hold + 2.5;
    case Instrument::Pad:
        return hold + 0.5;
    case Instrument::Bass:
        return hold + 0.1;
    case Instrument::Chime:
        // The chime decays so fast that long holds are capped: a note held for 2 s stops after 0.9
        // s, when its envelope is down to about 0.0003.
        return std::min(hold, 0.3) + 0.6;
    case Instrument::Noise:
        return hold + 0.02;
    }
    return hold;
}

// Expects a nonzero tempo and rate and valid track indexes, which ReadSong ensures. It returns
// false only when the song has no length.
bool Render(SynthSong* song, const std::vector<Track>& tracks, const std::vector<Note>& notes) {
    double beatSec = 60.0 / song->tempo;
    double endBeat = song->lengthBeats;
    if (endBeat <= 0)
        for (const Note& n : notes)
            endBeat = std::max(endBeat, n.startBeat + n.beats);
    // The written length in frames, rounded up. Four beats at tempo 120 last 2 s, which is 44100
    // frames at a rate of 22050.
    size_t length = size_t(std::ceil(endBeat * beatSec * song->rate));
    if (length == 0) return false;
    // Four seconds of room after the written end. A bell's 2.5 s after its hold plus the last
    // echo's 0.46 s comes to 2.96 s, so a note that ends by the written end rings out inside it.
    size_t tail = size_t(4.0 * song->rate);
    std::vector<double> mix((length + tail) * 2, 0.0);
    // A fixed seed makes the noise, and so the rendered file, the same on every run.
    uint32_t noise = 12345;
    for (const Note& n : notes) {
        const Track& tr = tracks[size_t(n.track)];
        double hold = n.beats * beatSec;
        double span = VoiceLength(tr.instrument, hold);
        // Constant-power panning: the squares of the two gains add up to volume squared. Pan -1
        // gives cos 0 = 1 on the left and 0 on the right; pan 0 gives about 0.707 on both.
        double gl = tr.volume * std::cos((tr.pan + 1) * kPi / 4);
        double gr = tr.volume * std::sin((tr.pan + 1) * kPi / 4);
        // Two soft repeats stand in for the room.
        const double delays[3] = {0, 0.23, 0.46};
        const double gains[3] = {1, tr.echo, tr.echo * tr.echo};
        for (int e = 0; e < 3; ++e) {
            // Skips repeats too quiet to matter. An echo of 0.03 keeps the first repeat, but the
            // second has gain 0.0009 and is dropped.
            if (gains[e] <= 0.001) continue;
            size_t start = size_t((n.startBeat * beatSec + delays[e]) * song->rate);
            size_t count = size_t(span * song->rate);
            double phase = 0;
            for (size_t i = 0; i < count && start + i < length + tail; ++i) {
                double t = double(i) / song->rate;
                // The sweep moves in a straight line and reaches its end pitch when the hold ends,
                // then stays there. The lower bound keeps a tiny hold from blowing up the
                // division.
                double f = n.freq + (n.freqEnd - n.freq) * std::min(1.0, t / std::max(hold, 1e-3));
                // Sweeps integrate their frequency so the pitch glides smoothly.
                phase += f / song->rate;
                // Voice multiplies frequency by t to get its phase, so a sweep passes phase / t,
                // the average frequency so far, and the product is the summed phase again. The
                // first sample has t = 0 and takes the start pitch to avoid dividing by zero.
                double v = Voice(tr.instrument, t, hold,
                                 n.freq == n.freqEnd || i == 0 ? n.freq : phase / t, &noise) *
                           gains[e];
                double pe = e == 1 ? -0.3 : e == 2 ? 0.3 : 0; // repeats wander left and right
                mix[(start + i) * 2] += v * gl * (1 - pe);
                mix[(start + i) * 2 + 1] += v * gr * (1 + pe);
            }
        }
    }
    if (song->loop) {
        // Adds the ringing after the end onto the start, so the loop point has no gap. The tail
        // can be longer than the song, hence the modulo: a 1 s loop receives it in four passes.
        // The modulus is even, so left samples stay on the left.
        for (size_t i = 0; i < tail * 2; ++i)
            mix[i % (length * 2)] += mix[length * 2 + i];
        mix.resize(length * 2);
    } else {
        size_t last = mix.size() / 2;
        // Drops near-silent frames from the end, but never cuts into the written length, so a
        // closing rest keeps its time.
        while (last > length && std::fabs(mix[last * 2 - 1]) < 1e-4 &&
               std::fabs(mix[last * 2 - 2]) < 1e-4)
            --last;
        mix.resize(last * 2);
    }
    // Starts above zero so that a silent mix gives no division by zero. The gain only ever lowers
    // the level: a peak of 1.8 is halved to 0.9, while a quiet song stays quiet.
    double peak = 1e-9;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    double gain = peak > 0.9 ? 0.9 / peak : 1.0;
    song->samples.clear();
    size_t frames = mix.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
        double l = mix[i * 2] * gain, r = mix[i * 2 + 1] * gain;
        if (song->channels == 1) {
            song->samples.push_back(int16_t(std::lround((l + r) * 0.5 * 32767)));
        } else {
            song->samples.push_back(int16_t(std::lround(l * 32767)));
            song->samples.push_back(int16_t(std::lround(r * 32767)));
        }
    }
    return true;
}

// Writes the low byte first, as RIFF requires, and drops bits beyond the requested width.
void PutLe(std::vector<uint8_t>* out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}

} // namespace

bool ReadSong(const std::string& hostPath, SynthSong* song, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(hostPath, 1 << 20, &bytes)) {
        *error = hostPath + ": cannot be read";
        return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<Track> tracks;
    // Runs parallel to tracks and holds the beat at which each track's next note starts. Both
    // lists must grow together.
    std::vector<double> trackBeat;
    std::vector<Note> notes;
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        *error = hostPath + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // "#" opens a comment only after a space, since sharps are written F#4.
        std::string line = raw;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.resize(i);
                break;
            }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "|") {
            if (tracks.empty()) return fail("notes before the first track");
            std::string pitch, beats;
            while (words >> pitch) {
                if (!(words >> beats)) return fail("note \"" + pitch + "\" without a length");
                char* end = nullptr;
                double b = std::strtod(beats.c_str(), &end);
                // Written as a negated test so that NaN, for which every comparison is false, is
                // refused too.
                if (*end != 0 || !(b > 0) || b > 64) return fail("bad length \"" + beats + "\"");
                if (pitch != "r") {
                    std::stringstream chord(pitch);
                    std::string one;
                    // Commas join the notes of a chord: "C4,E4,G4 2" makes three notes with the
                    // same start and length.
                    while (std::getline(chord, one, ',')) {
                        Note n;
                        n.track = int(tracks.size()) - 1;
                        n.startBeat = trackBeat.back();
                        n.beats = b;
                        // An arrow marks a sweep, as in "A4>A5". Without one, find returns npos,
                        // the first substr takes the whole word, and both frequencies stay equal.
                        size_t arrow = one.find('>');
                        if (!PitchFrequency(one.substr(0, arrow), &n.freq))
                            return fail("bad pitch \"" + one + "\"");
                        n.freqEnd = n.freq;
                        if (arrow != std::string::npos &&
                            !PitchFrequency(one.substr(arrow + 1), &n.freqEnd))
                            return fail("bad pitch \"" + one + "\"");
                        notes.push_back(n);
                    }
                }
                // Advances once per group, not once per chord note, and for rests as well. After
                // "C4,E4 2 r 1" the next note starts three beats later.
                trackBeat.back() += b;
            }
            continue;
        }
        std::string value;
        // Handled ahead of the other settings because it takes several words, whereas those below
        // share a single value read.
        if (word == "track") {
            std::string name, inst;
            Track t;
            if (!(words >> name >> inst) || !InstrumentByName(inst, &t.instrument))
                return fail("expected: track NAME INSTRUMENT [volume V] [pan P] [echo E]");
            std::string key;
            double v = 0;
            while (words >> key >> v) {
                if (key == "volume" && v >= 0 && v <= 1)
                    t.volume = v;
                else if (key == "pan" && v >= -1 && v <= 1)
                    t.pan = v;
                else if (key == "echo" && v >= 0 && v < 1)
                    t.echo = v;
                else
                    return fail("bad track setting \"" + key + "\"");
            }
            tracks.push_back(t);
            trackBeat.push_back(0);
        } else if (!(words >> value)) {
            return fail("\"" + word + "\" needs a value");
        } else if (word == "out") {
            song->out = value;
        } else if (word == "rate") {
            // atoi returns 0 for text that is not a number, so the range test also refuses such
            // values.
            song->rate = std::atoi(value.c_str());
            if (song->rate < 8000 || song->rate > 48000) return fail("bad rate");
        } else if (word == "channels") {
            song->channels = std::atoi(value.c_str());
            if (song->channels != 1 && song->channels != 2) return fail("channels must be 1 or 2");
        } else if (word == "tempo") {
            song->tempo = std::atof(value.c_str());
            if (!(song->tempo >= 20 && song->tempo <= 400)) return fail("bad tempo");
        } else if (word == "loop") {
            if (value != "on" && value != "off") return fail("loop must be on or off");
            song->loop = value == "on";
        } else if (word == "length") {
            song->lengthBeats = std::atof(value.c_str());
            if (!(song->lengthBeats > 0 && song->lengthBeats <= 1024)) return fail("bad length");
        } else {
            return fail("unknown word \"" + word + "\"");
        }
    }
    lineNo = 0;
    if (song->out.empty()) return fail("no \"out\" line");
    if (notes.empty()) return fail("no notes");
    if (!Render(song, tracks, notes)) return fail("the song is empty");
    return true;
}

std::vector<uint8_t> WaveFileBytes(const SynthSong& song) {
    uint32_t dataBytes = uint32_t(song.samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 26 for the format chunk with
    // its header, and 8 for the data header make 38. Samples take two bytes each, so the data size
    // is even and needs no padding byte.
    PutLe(&out, 38 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The whole 18-byte WAVEFORMATEX, so a reader that takes 18 bytes from
    // the chunk stays inside it.
    PutLe(&out, 18, 4);
    PutLe(&out, 1, 2); // PCM
    PutLe(&out, uint32_t(song.channels), 2);
    PutLe(&out, uint32_t(song.rate), 4);
    // Bytes per second: 22050 Hz in stereo gives 88200. The next field is the size of one frame, 4
    // bytes in that case.
    PutLe(&out, uint32_t(song.rate * song.channels * 2), 4);
    PutLe(&out, uint32_t(song.channels * 2), 2);
    PutLe(&out, 16, 2);
    PutLe(&out, 0, 2); // no extra format bytes
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(&out, dataBytes, 4);
    for (int16_t s : song.samples)
        PutLe(&out, uint16_t(s), 2);
    return out;
}
