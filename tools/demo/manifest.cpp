// manifest.cpp: reads the demo's picture manifest.
#include "tools/demo/manifest.h"

#include <cstdio>
#include <sstream>

#include "platform/files.h"
#include "platform/host_paths.h"

namespace {

// Parses the picture manifest into sections of images, and supplies the path and rule-name helpers
// that other parts of the demo builder use. ReadArtManifest walks the text line by line: a
// bracketed line opens a section, and each image line after it is split at its bars, checked
// column by column and added to the latest section. The small parsers return false on bad input,
// and ReadArtManifest turns that into a message with file and line number. Parsing stops at the
// first error.
std::string Trim(const std::string& s) {
    // Counting \r as blank lets a manifest with Windows line ends parse the same way, as getline
    // removes only the \n.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Empty columns are kept, so "a||b" gives three entries and a trailing bar adds an empty one. The
// column count in ReadArtManifest relies on this.
std::vector<std::string> SplitBars(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        out.push_back(Trim(line.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

// The extra %c detects trailing text: "64x48" fills two fields and passes, while "64x48q" fills
// three and is refused. Both sides must be from 1 to 4096.
bool ParseSize(const std::string& s, int* w, int* h) {
    char tail = 0;
    return std::sscanf(s.c_str(), "%dx%d%c", w, h, &tail) == 2 && *w > 0 && *h > 0 && *w <= 4096 &&
           *h <= 4096;
}

// Compares against DrawRuleName, so each spelling is kept in one place. A new rule needs an entry
// in this array as well as a case there.
bool ParseRule(const std::string& s, DrawRule* rule) {
    static const DrawRule all[] = {DrawRule::Opaque, DrawRule::Key, DrawRule::Alpha,
                                   DrawRule::Alpha1};
    for (DrawRule r : all)
        if (s == DrawRuleName(r)) {
            *rule = r;
            return true;
        }
    return false;
}

// SOURCE: LAYER[+LAYER...] [crop X,Y] [matte #RRGGBB], or shrink SECTION:NAME
bool ParseSource(const std::string& s, ArtImage* image, std::string* why) {
    std::istringstream words(s);
    std::string layers;
    words >> layers;
    if (layers.empty()) {
        *why = "no source";
        return false;
    }
    if (layers == "shrink") {
        std::string extra;
        // The reference is read as one word, so it cannot contain spaces, and a further word is an
        // error. Only the colon is checked here; layers stays empty.
        if (!(words >> image->shrinkOf) || image->shrinkOf.find(':') == std::string::npos ||
            (words >> extra)) {
            *why = "expected shrink SECTION:NAME";
            return false;
        }
        return true;
    }
    size_t start = 0;
    // For example, "back.svg+fox.svg:red" yields two layers in that order, the second with file
    // fox.svg and variant red.
    for (;;) {
        size_t plus = layers.find('+', start);
        std::string one = layers.substr(start, plus == std::string::npos ? plus : plus - start);
        ArtLayer layer;
        size_t colon = one.find(':');
        layer.file = one.substr(0, colon);
        if (colon != std::string::npos) layer.variant = one.substr(colon + 1);
        // The length test comes first because substr would throw on a name shorter than four
        // characters; it also refuses a bare ".svg".
        if (layer.file.size() < 5 || layer.file.substr(layer.file.size() - 4) != ".svg" ||
            layer.file.find('/') != std::string::npos) {
            *why = "source \"" + one + "\" is not an SVG file of the art folder";
            return false;
        }
        image->layers.push_back(layer);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    std::string word;
    // Options come as word and value pairs in either order. The value must be one word, so "crop
    // 12,8" works but "crop 12, 8" does not.
    while (words >> word) {
        std::string arg;
        if (!(words >> arg)) {
            *why = "\"" + word + "\" needs a value";
            return false;
        }
        char tail = 0;
        if (word == "crop") {
            if (std::sscanf(arg.c_str(), "%d,%d%c", &image->cropX, &image->cropY, &tail) != 2 ||
                image->cropX < 0 || image->cropY < 0) {
                *why = "bad crop \"" + arg + "\"";
                return false;
            }
            image->crop = true;
        } else if (word == "matte") {
            // %6x stops after six digits, so a seventh lands in tail, makes the count 2 and is
            // refused.
            if (std::sscanf(arg.c_str(), "#%6x%c", &image->matteRgb, &tail) != 1) {
                *why = "bad matte \"" + arg + "\"";
                return false;
            }
            image->matte = true;
        } else {
            *why = "unknown source word \"" + word + "\"";
            return false;
        }
    }
    return true;
}

} // namespace

const char* DrawRuleName(DrawRule rule) {
    switch (rule) {
    case DrawRule::Opaque:
        return "opaque";
    case DrawRule::Key:
        return "key";
    case DrawRule::Alpha:
        return "alpha";
    case DrawRule::Alpha1:
        return "alpha1";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::string HostRelative(const std::string& gamePath) {
    std::string out = gamePath;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::vector<std::string> TextSources(const std::string& folder) {
    std::vector<std::string> names, paths;
    ListHostFolder(folder, &names);
    // Requires at least one character before .txt; BuildContent cuts those last four characters
    // off to name the compiled story.
    for (const std::string& name : names)
        if (name.size() > 4 && name.ends_with(".txt")) paths.push_back(folder + "/" + name);
    return paths;
}

bool ReadArtManifest(const std::string& hostPath, std::vector<ArtSection>* sections,
                     std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(hostPath, 1 << 20, &bytes)) {
        *error = hostPath + ": cannot be read";
        return false;
    }
    // Old contents are dropped first. After a failure the vector can still hold the sections read
    // before the bad line.
    sections->clear();
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string raw;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the time of the
    // call. Returning false lets callers write return fail(...).
    auto fail = [&](const std::string& why) {
        *error = hostPath + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        // A # starts a comment only as the first character of the trimmed line, so a matte colour
        // further along is left alone.
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // For "[]" the bracket is at index 1, so an empty section name is refused too.
            if (close == std::string::npos || close < 2) return fail("unclosed section");
            ArtSection section;
            section.path = line.substr(1, close - 1);
            section.packed =
                section.path.size() > 4 && section.path.substr(section.path.size() - 4) == ".im4";
            sections->push_back(section);
            continue;
        }
        // Also protects the calls to back() below, which need at least one section.
        if (sections->empty()) return fail("image before the first [section]");
        std::vector<std::string> cols = SplitBars(line);
        // The WHERE column is required but not stored. A bar inside any column would raise the
        // count and be refused.
        if (cols.size() != 5) return fail("expected NAME | SIZE | RULE | SOURCE | WHERE");
        ArtImage image;
        image.line = lineNo;
        image.name = cols[0];
        // The name becomes a PNG file name in the section's folder, so it cannot contain a slash.
        // The limit of 63 counts UTF-8 bytes, not characters.
        if (image.name.empty() || image.name.find('/') != std::string::npos ||
            image.name.size() > 63)
            return fail("bad image name \"" + image.name + "\"");
        if (!ParseSize(cols[1], &image.width, &image.height))
            return fail("bad size \"" + cols[1] + "\"");
        if (!ParseRule(cols[2], &image.rule)) return fail("bad rule \"" + cols[2] + "\"");
        std::string why;
        if (!ParseSource(cols[3], &image, &why)) return fail(why);
        // Names must be unique only within their section, as each section is rendered into its own
        // folder.
        for (const ArtImage& other : sections->back().images)
            if (other.name == image.name) return fail("image \"" + image.name + "\" twice");
        sections->back().images.push_back(image);
    }
    return true;
}
