// art.cpp: SVG sources to PNG pictures that follow their drawing rules.
#include "tools/demo/art.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/png.h"
#include "platform/processes.h"

namespace {

// Turns a list of sections into folders of PNG files by running rsvg-convert on each distinct
// layer and combining the results. RenderArt drives it: four threads fill a shared map of rendered
// layers, then a single thread stacks, crops, adjusts and writes the pictures. Pictures shrunk
// from others wait for a second pass, because their source must already be in memory. Each picture
// has to pass PictureFollowsRule before it is written, and the first one that fails ends the run
// with its manifest line. LayerKey ties the steps together, so a file and variant used by several
// pictures is rendered once.
std::string LayerKey(const ArtLayer& layer) {
    return layer.file + ":" + layer.variant;
}

// A variant is shown by a style sheet, so that the file keeps its place
// and the pictures it refers to: elements marked data-v="NAME" (written
// hidden, so that the plain file is the resting look) become visible, and
// elements marked data-off="NAME" are hidden. "a,b" shows both variants.
std::string VariantStyle(const std::string& variants) {
    // With "a,b" the first turn finds the comma at 1 and takes "a", the second starts at 2, finds
    // no comma, takes "b" and returns. The ~= selector matches one word of a space-separated list,
    // so an element may name several variants. All these rules have equal weight, so where two
    // match the same element the later one wins: a later variant can undo an earlier one, and
    // within one variant data-off beats data-v.
    std::string css;
    size_t start = 0;
    for (;;) {
        size_t comma = variants.find(',', start);
        std::string one =
            variants.substr(start, comma == std::string::npos ? comma : comma - start);
        css += "[data-v~=\"" + one + "\"] { visibility: visible; }\n";
        css += "[data-off~=\"" + one + "\"] { visibility: hidden; }\n";
        if (comma == std::string::npos) return css;
        start = comma + 1;
    }
}

// Runs on several threads at once and shares nothing with the other calls: index must be different
// for each layer, since it names the temporary files. On failure *error begins with a file name
// and the caller adds nothing to it.
bool RenderLayer(const ArtLayer& layer, const std::string& artDir, const std::string& tmpDir,
                 int index, RgbaPicture* out, std::string* error) {
    std::string source = artDir + "/" + layer.file;
    std::vector<std::string> args = {"--format=png"};
    // Without a variant no style sheet is written or passed, and the file renders in its resting
    // look.
    if (!layer.variant.empty()) {
        std::string css = VariantStyle(layer.variant);
        std::string path = tmpDir + "/layer" + std::to_string(index) + ".css";
        if (!WriteHostFileAtomic(path, css.data(), css.size())) {
            *error = path + ": cannot be written";
            return false;
        }
        args.push_back("-s");
        args.push_back(path);
    }
    std::string png = tmpDir + "/layer" + std::to_string(index) + ".png";
    args.insert(args.end(), {"-o", png, source});
    std::string why;
    if (!PlatformRunProgram("rsvg-convert", args, false, &why)) {
        *error = layer.file + ": rsvg-convert failed" + (why.empty() ? "" : ": " + why);
        return false;
    }
    if (!ReadPngRgba(png, 4096, &out->width, &out->height, &out->rgba, &why)) {
        *error = layer.file + ": " + why;
        return false;
    }
    return true;
}

// Source-over in straight alpha.
void Over(RgbaPicture* dst, const RgbaPicture& src) {
    // Walks both pictures with one index, so src must be at least as large as dst; Compose makes
    // sure that the sizes are equal.
    for (size_t i = 0; i + 3 < dst->rgba.size(); i += 4) {
        const uint8_t* s = &src.rgba[i];
        uint8_t* d = &dst->rgba[i];
        int sa = s[3], da = d[3];
        // The lower picture shows through by what the upper leaves free. With sa 128 over da 255,
        // oa is 128 + 127 = 255, and a channel of 200 over 100 becomes (25600 + 12700) / 255 =
        // 150.
        int oa = sa + da * (255 - sa) / 255;
        // Both pixels are fully transparent here; leaving now also avoids dividing by zero below.
        if (oa == 0) {
            d[0] = d[1] = d[2] = d[3] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            d[c] = uint8_t((s[c] * sa + d[c] * da * (255 - sa) / 255) / oa);
        d[3] = uint8_t(oa);
    }
}

// Layers are listed from the bottom up. Each key must already be in the map, as at() throws for
// one that is not; RenderArt enters them all before it starts.
bool Compose(const ArtImage& image, const std::map<std::string, RgbaPicture>& layers,
             RgbaPicture* out, std::string* why) {
    RgbaPicture full;
    for (const ArtLayer& layer : image.layers) {
        const RgbaPicture& pic = layers.at(LayerKey(layer));
        // An empty buffer means that no layer has been taken yet: the bottom one is copied whole
        // and sets the size the others must have.
        if (full.rgba.empty()) {
            full = pic;
        } else if (pic.width != full.width || pic.height != full.height) {
            *why = layer.file + " differs in size from the layers below it";
            return false;
        } else {
            Over(&full, pic);
        }
    }
    // Without a crop nothing is scaled or cut to fit, so the rendered size must equal the
    // manifest's exactly.
    if (!image.crop) {
        if (full.width != image.width || full.height != image.height) {
            *why = "renders at " + std::to_string(full.width) + "x" + std::to_string(full.height);
            return false;
        }
        *out = full;
        return true;
    }
    if (image.cropX + image.width > full.width || image.cropY + image.height > full.height) {
        *why = "crop reaches outside the rendered picture";
        return false;
    }
    out->width = image.width;
    out->height = image.height;
    out->rgba.resize(size_t(image.width) * image.height * 4);
    // Here x counts bytes, four to a pixel, while cropX counts pixels; that is why cropX is
    // multiplied by 4 in the source index and x is not.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width * 4; ++x)
            out->rgba[(size_t(y) * image.width) * 4 + x] =
                full.rgba[(size_t(y + image.cropY) * full.width + image.cropX) * 4 + x];
    return true;
}

void ApplyRule(const ArtImage& image, RgbaPicture* pic) {
    for (size_t i = 0; i + 3 < pic->rgba.size(); i += 4) {
        uint8_t* p = &pic->rgba[i];
        int a = p[3];
        switch (image.rule) {
        case DrawRule::Opaque:
            // This lays the picture over black: a channel of 200 at alpha 128 becomes 100.
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(p[c] * a / 255);
            p[3] = 255;
            break;
        case DrawRule::Key:
            // The surface keeps no alpha: half-covered edge pixels become the
            // key or are mixed onto the colour they will be drawn over.
            if (a < 128) {
                p[0] = uint8_t(kDemoKeyRgb >> 16);
                p[1] = uint8_t(kDemoKeyRgb >> 8);
                p[2] = uint8_t(kDemoKeyRgb);
            } else if (image.matte) {
                // At alpha 200 a channel of 100 over a matte of 50 becomes (20000 + 2750) / 255 =
                // 89. Without a matte the pixel keeps its colour and merely turns opaque.
                unsigned m = image.matteRgb;
                int mc[3] = {int(m >> 16) & 255, int(m >> 8) & 255, int(m) & 255};
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t((p[c] * a + mc[c] * (255 - a)) / 255);
            }
            p[3] = 255;
            // An opaque pixel that a 16-bit display turns into the key's value
            // would vanish with it.
            if (a >= 128 && p[0] >= 248 && p[1] < 4 && p[2] >= 248) p[1] = 8;
            break;
        case DrawRule::Alpha:
            // The colour under full transparency is cleared, so invisible leftovers of the drawing
            // do not reach the file.
            if (a == 0) p[0] = p[1] = p[2] = 0;
            break;
        case DrawRule::Alpha1:
            if (a < 128) {
                p[0] = p[1] = p[2] = p[3] = 0;
            } else {
                p[3] = 255;
            }
            break;
        }
    }
}

// The top of a picture shrunk to the width of out (and as high as out is):
// each pixel averages 4 x 4 samples of the area it covers.
bool Shrink(const RgbaPicture& from, RgbaPicture* out, std::string* why) {
    // One step serves both directions, so the proportions are kept and any rows of the source
    // below the covered area are left out. The caller sets the width and height of out beforehand.
    // The half pixel of tolerance allows for rounded heights: 7 x 10 shrunk to 2 x 3 has step 3.5
    // and needs 10.5 rows.
    double step = double(from.width) / out->width;
    if (step < 1 || out->height * step > from.height + 0.5) {
        *why = "cannot be shrunk from a picture of " + std::to_string(from.width) + "x" +
               std::to_string(from.height);
        return false;
    }
    out->rgba.assign(size_t(out->width) * out->height * 4, 0);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the middle of each quarter: with step 4, pixel 0 reads source
                    // columns 0, 1, 2 and 3. The min keeps the last samples inside when the
                    // tolerance above lets the area pass the edge.
                    int px = std::min(from.width - 1, int((x + (sx + 0.5) / 4) * step));
                    int py = std::min(from.height - 1, int((y + (sy + 0.5) / 4) * step));
                    const uint8_t* p = &from.rgba[(size_t(py) * from.width + px) * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            uint8_t* o = &out->rgba[(size_t(y) * out->width + x) * 4];
            for (int c = 0; c < 4; ++c)
                o[c] = uint8_t((sum[c] + 8) / 16);
        }
    return true;
}

} // namespace

// Only the section's own part has its spaces replaced, workDir stays as given: a relative path
// "img/a b" ends in "img/a_b.d".
std::string SectionFolder(const std::string& workDir, const ArtSection& section) {
    std::string rel = HostRelative(section.path);
    for (char& c : rel)
        if (c == ' ') c = '_';
    return workDir + "/" + rel + ".d";
}

// Changes nothing and writes *why only when it returns false. The size test comes first because
// the later tests read the corner pixels.
bool PictureFollowsRule(const RgbaPicture& pic, DrawRule rule, std::string* why) {
    if (pic.width <= 0 || pic.height <= 0 ||
        pic.rgba.size() != size_t(pic.width) * pic.height * 4) {
        *why = "empty or malformed picture";
        return false;
    }
    auto at = [&](int x, int y) { return &pic.rgba[(size_t(y) * pic.width + x) * 4]; };
    bool soft = false;
    for (size_t i = 0; i + 3 < pic.rgba.size(); i += 4) {
        int a = pic.rgba[i + 3];
        if ((rule == DrawRule::Opaque || rule == DrawRule::Key) && a != 255) {
            *why = "has a pixel that is not opaque";
            return false;
        }
        if (rule == DrawRule::Alpha1 && a != 0 && a != 255) {
            *why = "has an alpha other than 0 and 255";
            return false;
        }
        // Matters only for the Alpha rule, which demands at least one partly transparent pixel.
        if (a != 0 && a != 255) soft = true;
    }
    if (rule == DrawRule::Key) {
        const uint8_t* tl = at(0, 0);
        unsigned rgb = unsigned(tl[0]) << 16 | unsigned(tl[1]) << 8 | tl[2];
        if (rgb != kDemoKeyRgb) {
            *why = "top-left pixel is not the key colour";
            return false;
        }
        // Stops at the first pixel that differs from the key; a picture without one would show
        // nothing.
        bool drawn = false;
        for (size_t i = 0; i + 3 < pic.rgba.size() && !drawn; i += 4)
            drawn = (unsigned(pic.rgba[i]) << 16 | unsigned(pic.rgba[i + 1]) << 8 |
                     pic.rgba[i + 2]) != kDemoKeyRgb;
        if (!drawn) {
            *why = "is all key colour";
            return false;
        }
    }
    if (rule == DrawRule::Alpha) {
        if (at(0, 0)[3] != 0 || at(pic.width - 1, pic.height - 1)[3] != 0) {
            *why = "corners are not transparent";
            return false;
        }
        if (!soft) {
            *why = "has no soft alpha edge";
            return false;
        }
    }
    return true;
}

bool RenderArt(const std::vector<ArtSection>& sections, const std::string& artDir,
               const std::string& workDir, std::string* error) {
    // Cleared at the start as well, since a run that fails returns without removing it.
    std::string tmpDir = workDir + "/.layers";
    RemoveHostTree(tmpDir);
    MakeHostDirectories(tmpDir);

    std::map<std::string, RgbaPicture> layers;
    std::vector<ArtLayer> todo;
    for (const ArtSection& section : sections)
        for (const ArtImage& image : section.images)
            for (const ArtLayer& layer : image.layers)
                // (a shrunk picture has none)
                if (layers.emplace(LayerKey(layer), RgbaPicture()).second) todo.push_back(layer);

    std::atomic<size_t> next{0};
    std::mutex lock;
    std::string firstError;
    auto worker = [&] {
        // The atomic counter gives each index to one thread only. A failure does not stop the
        // others: they finish the list, and the error recorded first is the one reported.
        for (size_t i = next++; i < todo.size(); i = next++) {
            RgbaPicture pic;
            std::string why;
            bool ok = RenderLayer(todo[i], artDir, tmpDir, int(i), &pic, &why);
            // Taken after the rendering, so that rsvg-convert runs in parallel and only the map
            // and firstError are guarded.
            std::lock_guard<std::mutex> hold(lock);
            if (ok) {
                layers[LayerKey(todo[i])] = std::move(pic);
            } else if (firstError.empty()) {
                firstError = why;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
    if (!firstError.empty()) {
        *error = firstError;
        return false;
    }

    // The pictures drawn from their layers first, then those shrunk from
    // them, which may stand in an earlier section.
    std::map<std::string, RgbaPicture> made; // only the pictures some shrink names
    // The keys have the form "section path:image name", as built after writing below. An entry
    // stays empty until its picture is made, which is how a wrong name is noticed.
    for (const ArtSection& section : sections)
        for (const ArtImage& image : section.images)
            if (!image.shrinkOf.empty()) made[image.shrinkOf];
    for (int pass = 0; pass < 2; ++pass)
        for (const ArtSection& section : sections) {
            std::string folder = SectionFolder(workDir, section);
            // Folders are emptied in the first pass only; doing it again would delete the pictures
            // just written.
            if (pass == 0) {
                RemoveHostTree(folder);
                MakeHostDirectories(folder);
            }
            for (const ArtImage& image : section.images) {
                // The first pass takes pictures with layers, the second those with shrinkOf set.
                if (image.shrinkOf.empty() != (pass == 0)) continue;
                RgbaPicture pic;
                std::string why;
                bool ok = false;
                if (pass == 0) {
                    ok = Compose(image, layers, &pic, &why);
                    if (ok) ApplyRule(image, &pic);
                } else {
                    auto from = made.find(image.shrinkOf);
                    pic.width = image.width;
                    pic.height = image.height;
                    if (from == made.end() || from->second.rgba.empty()) {
                        why = "no picture " + image.shrinkOf + " to shrink";
                    } else {
                        ok = Shrink(from->second, &pic, &why);
                        // Averaging can bring back alphas between 0 and 255, so the rule is
                        // applied anew.
                        if (ok) ApplyRule(image, &pic);
                    }
                }
                if (ok && PictureFollowsRule(pic, image.rule, &why)) {
                    if (WritePngRgba(folder + "/" + image.name + ".png", pic.width, pic.height,
                                     pic.rgba.data())) {
                        auto wanted = made.find(section.path + ":" + image.name);
                        // Moved only after the file is written, as the write still needs the
                        // pixels. Only first-pass pictures are kept, so a shrunk picture cannot be
                        // the source of another.
                        if (pass == 0 && wanted != made.end()) wanted->second = std::move(pic);
                        continue;
                    }
                    why = "cannot be written";
                }
                *error =
                    "manifest line " + std::to_string(image.line) + " (" + image.name + "): " + why;
                return false;
            }
        }
    RemoveHostTree(tmpDir);
    return true;
}
