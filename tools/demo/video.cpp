// video.cpp: the demo's videos. Each scene is a small procedure that paints
// one picture for a time in seconds; the soundtrack is a note list of the
// demo's synthesizer, and its length is the clip's.
#include "tools/demo/video.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "tools/demo/manifest.h"
#include "tools/demo/synth.h"
#include "tools/demo/video_writer.h"

namespace {

// Scenes are drawn in coordinates of a 320 x 240 picture; the canvas
// scales them to the clip's size.
constexpr int SceneW = 320;
constexpr int SceneH = 240;
// Sets both the frame count and the time at which each frame is painted, so picture and sound keep
// the same pace.
constexpr int Fps = 15;

// A 4 x 4 ordered dither of up to 1.4 levels either way: the slow
// gradients of the skies and glows come out without bands. A whole level
// every few rows shows as steps, the more so once the encoder has flattened
// its blocks; a finer dither than this one the encoder's quantizer would
// smooth away at its best quality. The pattern stays put from frame to
// frame, so that it costs the encoder little.
constexpr double Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr double DitherLevels = 3;

uint8_t Level(double v, int x, int y) {
    double d = ((Bayer[y & 3][x & 3] + 0.5) / 16 - 0.5) * DitherLevels;
    return static_cast<uint8_t>(std::clamp(std::floor(v + 0.5 + d), 0.0, 255.0));
}

struct Canvas {
    uint8_t* rgba;
    int w, h;
    double k; // clip pixels per scene pixel
    void Pixel(int x, int y, double r, double g, double b, double a = 1) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
        a = std::min(a, 1.0);
        p[0] = Level(p[0] * (1 - a) + std::clamp(r, 0.0, 255.0) * a, x, y);
        p[1] = Level(p[1] * (1 - a) + std::clamp(g, 0.0, 255.0) * a, x, y);
        p[2] = Level(p[2] * (1 - a) + std::clamp(b, 0.0, 255.0) * a, x, y);
        p[3] = 255;
    }
    // A scene pixel: a block of clip pixels.
    void Put(int x, int y, double r, double g, double b, double a = 1) {
        int x0 = static_cast<int>(x * k), x1 = static_cast<int>((x + 1) * k);
        int y0 = static_cast<int>(y * k), y1 = static_cast<int>((y + 1) * k);
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px)
                Pixel(px, py, r, g, b, a);
    }
    // A vertical gradient from top to bottom colour.
    void Sky(const double top[3], const double bottom[3]) {
        for (int y = 0; y < h; ++y) {
            double f = static_cast<double>(y) / (h - 1);
            for (int x = 0; x < w; ++x)
                Pixel(x, y, top[0] + (bottom[0] - top[0]) * f, top[1] + (bottom[1] - top[1]) * f,
                      top[2] + (bottom[2] - top[2]) * f);
        }
    }
    // A soft disc: full inside radius, fading over glow pixels beyond it.
    void Glow(double cx, double cy, double radius, double glow, const double c[3], double a = 1) {
        cx *= k, cy *= k, radius *= k, glow *= k;
        int x0 = static_cast<int>(cx - radius - glow), x1 = static_cast<int>(cx + radius + glow);
        int y0 = static_cast<int>(cy - radius - glow), y1 = static_cast<int>(cy + radius + glow);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double d = std::hypot(x - cx, y - cy);
                double f = d <= radius ? 1 : glow > 0 ? 1 - (d - radius) / glow : 0;
                if (f > 0) Pixel(x, y, c[0], c[1], c[2], f * f * a);
            }
    }
    // Rolling hills: everything below a wave line in one colour.
    void Hills(double base, double height, double phase, const double c[3]) {
        for (int x = 0; x < w; ++x) {
            double sx = x / k;
            double top = base - height * (0.6 * std::sin(sx * 0.021 + phase) +
                                          0.4 * std::sin(sx * 0.047 + phase * 1.7));
            for (int y = std::max(0, static_cast<int>(top * k)); y < h; ++y)
                Pixel(x, y, c[0], c[1], c[2]);
        }
    }
    // Fades the whole picture to black by f (0 none, 1 black).
    void Fade(double f) {
        if (f <= 0) return;
        for (int i = 0; i < w * h; ++i)
            for (int c = 0; c < 3; ++c)
                rgba[i * 4 + c] = Level(rgba[i * 4 + c] * (1 - std::min(f, 1.0)), i % w, i / w);
    }
};

// A fixed scatter of points from a seed (the same every frame).
double Scatter(int i, int salt) {
    uint32_t s = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 0x9E3779B9u;
    for (int k = 0; k < 3; ++k) {
        s ^= s >> 15;
        s *= 0x2C1B3C6Du;
        s ^= s >> 12;
    }
    return (s & 0xFFFF) / 65535.0;
}

// How black the picture is: 1 at the very start, 0.5 after 0.3 s, and back up to 1 over the last
// 0.6 s. The larger of the two ramps wins, so in a clip under 1.2 s they overlap and the picture
// never becomes fully clear.
double FadeAt(double t, double length) {
    return std::max(1 - t / 0.6, (t - (length - 0.6)) / 0.6);
}

// The opening: a night sky, the moon rising over the hills, a fox-fire
// drifting up.
void Opening(Canvas& c, double t, double length) {
    const double top[3] = {8, 10, 40}, bottom[3] = {60, 40, 90};
    c.Sky(top, bottom);
    for (int i = 0; i < 60; ++i) {
        // Used as the star's opacity. Adding i shifts each star's phase, so they do not all blink
        // together.
        double twinkle = 0.5 + 0.5 * std::sin(t * 3 + i);
        c.Put(static_cast<int>(Scatter(i, 1) * SceneW), static_cast<int>(Scatter(i, 2) * 150), 255,
              250, 220, twinkle);
    }
    const double moon[3] = {250, 240, 200};
    // Climbs 18 scene pixels a second from behind the hills. It is painted before them so that
    // they cover its lower part.
    c.Glow(220, 150 - t * 18, 22, 18, moon);
    const double far[3] = {30, 30, 60}, near[3] = {15, 20, 30};
    c.Hills(180, 20, 0.5, far);
    c.Hills(210, 14, 2.0, near);
    const double fire[3] = {150, 220, 255};
    c.Glow(90 + 20 * std::sin(t * 1.5), 220 - t * 30, 4, 10, fire, 0.9);
    c.Fade(FadeAt(t, length));
}

// The ending: dawn, the sun rising, petals falling.
void Ending(Canvas& c, double t, double length) {
    // Progress through the clip from 0 to 1. Sky colours and the sun's height follow it, so dawn
    // takes the whole clip whatever its length.
    double k = std::min(t / length, 1.0);
    const double top[3] = {60 + 120 * k, 40 + 100 * k, 100 + 80 * k};
    const double bottom[3] = {200 + 50 * k, 120 + 80 * k, 90 + 40 * k};
    c.Sky(top, bottom);
    const double sun[3] = {255, 220, 150};
    c.Glow(160, 200 - 60 * k, 26, 30, sun);
    const double hill[3] = {50, 70, 50};
    c.Hills(200, 16, 1.0, hill);
    const double petal[3] = {255, 190, 210};
    for (int i = 0; i < 24; ++i) {
        // The remainder brings a petal that leaves one edge back in at the opposite one. Each
        // drifts right at 15 to 25 and falls at 25 to 40 scene pixels a second, so the pattern
        // does not move as one sheet.
        double x = std::fmod(Scatter(i, 3) * SceneW + t * (15 + 10 * Scatter(i, 4)), SceneW);
        double y = std::fmod(Scatter(i, 5) * SceneH + t * (25 + 15 * Scatter(i, 6)), SceneH);
        c.Glow(x, y, 1.5, 1.5, petal);
    }
    c.Fade(FadeAt(t, length));
}

// A story video: fox-fires circling between dark trees.
void FoxFire(Canvas& c, double t, double length) {
    const double top[3] = {5, 15, 20}, bottom[3] = {20, 40, 30};
    c.Sky(top, bottom);
    for (int i = 0; i < 7; ++i) {
        int x0 = static_cast<int>(Scatter(i, 7) * SceneW),
            w = 8 + static_cast<int>(Scatter(i, 8) * 10);
        for (int y = 0; y < SceneH; ++y)
            for (int x = x0; x < x0 + w; ++x)
                c.Put(x, y, 10, 20, 15);
    }
    for (int i = 0; i < 3; ++i) {
        // 2.094 is about a third of a full turn, which spaces the three lights evenly. At 1.6
        // radians a second, one turn takes about 3.9 s.
        double a = t * 1.6 + i * 2.094;
        const double fire[3] = {120.0 + 40 * i, 200, 255};
        // The height runs 1.3 times as fast as the sideways motion, so the lights weave up and
        // down instead of tracing one fixed ellipse.
        c.Glow(160 + 70 * std::cos(a), 130 + 30 * std::sin(a * 1.3), 5, 14, fire, 0.95);
    }
    c.Fade(FadeAt(t, length));
}

struct Scene {
    const char* name; // the note list's file name without ".txt"
    void (*paint)(Canvas& c, double t, double length);
};

// A scene is chosen by the note list's file name: "open.txt" selects Opening. A new video needs
// both an entry here and a list of that name.
const Scene Scenes[] = {{"open", Opening}, {"end", Ending}, {"foxfire", FoxFire}};

} // namespace

bool WriteSceneVideo(const std::string& notesPath, const std::string& outPath, std::string* error,
                     const SceneVideoOptions& options) {
    // The scene is the list's name without its extension.
    std::string name = HostPathName(notesPath);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    const Scene* scene = nullptr;
    for (const Scene& s : Scenes)
        if (name == s.name) scene = &s;
    if (!scene) {
        *error = notesPath + ": no scene of that name";
        return false;
    }
    SynthSong song;
    if (!ReadSong(notesPath, &song, error)) return false;
    if (song.channels != 1 && song.channels != 2) {
        *error = notesPath + ": 1 or 2 channels";
        return false;
    }
    size_t frames = song.samples.size() / song.channels;
    double length = static_cast<double>(frames) / song.rate;
    VideoWriterOptions o;
    o.videoCodec = options.codec;
    o.audioCodec = "adpcm_ima_wav";
    o.width = options.width;
    o.height = options.height;
    o.framesPerSecond = Fps;
    o.frameCount = std::max(1, static_cast<int>(length * Fps));
    // Enough that the encoder keeps to its finest quantizer (the scenes are
    // simple; it spends far less).
    o.bitRate = int64_t{1000000} * options.width * options.height / (SceneW * SceneH);
    o.audioRate = song.rate;
    o.audioChannels = song.channels;
    auto paint = [&](int index, uint8_t* rgba) {
        Canvas c{rgba, options.width, options.height, static_cast<double>(options.width) / SceneW};
        scene->paint(c, static_cast<double>(index) / Fps, length);
    };
    const std::string& out = outPath;
    MakeHostDirectories(HostPathFolder(out));
    std::string why;
    if (!WriteVideo(out, o, paint, song.samples, &why)) {
        *error = out + ": " + why;
        return false;
    }
    return true;
}

bool BuildVideos(const std::string& src, const std::string& game, std::string* error) {
    for (const std::string& list : TextSources(src + "/video")) {
        SynthSong song;
        if (!ReadSong(list, &song, error)) return false;
        if (!WriteSceneVideo(list, game + "/" + HostRelative(song.out), error, SceneVideoOptions{}))
            return false;
    }
    return true;
}
