// yunmira-demo: builds the demo game folder from data/demo: renders the art,
// packs it with yunmira-tool and synthesizes the sounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tools/demo/art.h"
#include "tools/demo/content.h"
#include "tools/demo/manifest.h"
#include "tools/demo/synth.h"
#include "tools/demo/video.h"

namespace {

namespace fs = std::filesystem;

// Parses the command line and runs one of three jobs: a full build of the game folder, one song to
// a WAV file, or one scene video. Build goes in a fixed order: the manifest is read and its art
// rendered into the work folder, packed sections become archives, and then come sounds, videos and
// finally the tables and stories, which take rendered icons and textures from the work folder.
// Errors go to stderr and become a nonzero exit code, and a failed build leaves behind what it had
// already written.
int Usage() {
    std::fprintf(
        stderr, "usage: yunmira-demo build SOURCE_DIR GAME_DIR [--tool YUNMIRA_TOOL] [--work DIR]\n"
                "                          [--setup YUNMIRA_SETUP]\n"
                "       yunmira-demo synth NOTES.txt OUT.wav\n"
                "       yunmira-demo video NOTES.txt OUT.avi [WIDTH CODEC]\n");
    return 2;
}

// Makes one shell word of a path, so that spaces and quotes in folder names survive std::system:
// a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Writes to the path given by the caller, unlike Build, which takes the output path from the notes
// themselves.
bool WriteSong(const std::string& notes, const std::string& wavPath) {
    SynthSong song;
    std::string error;
    if (!ReadSong(notes, &song, &error)) {
        std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = WaveFileBytes(song);
    std::error_code ec;
    fs::create_directories(fs::path(wavPath).parent_path(), ec);
    if (!WriteHostFileAtomic(wavPath, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "yunmira-demo: %s: cannot be written\n", wavPath.c_str());
        return false;
    }
    return true;
}

// Packs one rendered folder; *unsupported is set when the tool does not
// know the im4 format yet.
bool Pack(const std::string& tool, const std::string& dir, const std::string& archive,
          const std::string& errFile, bool* unsupported) {
    // The archive's parent folder is made first because section paths may contain subfolders.
    std::error_code ec;
    fs::create_directories(fs::path(archive).parent_path(), ec);
    std::string command =
        Quote(tool) + " im4 pack " + Quote(dir) + " " + Quote(archive) + " 2>" + Quote(errFile);
    if (std::system(command.c_str()) == 0) return true;
    std::vector<uint8_t> err;
    ReadHostFile(errFile, 1 << 16, &err);
    // The tool's stderr was sent to errFile, and its text decides the kind of failure. An unknown
    // format is left for Build to report; anything else is printed here.
    std::string text(err.begin(), err.end());
    *unsupported = text.find("unknown format") != std::string::npos;
    if (!*unsupported)
        std::fprintf(stderr, "yunmira-demo: packing %s: %s", archive.c_str(), text.c_str());
    return false;
}

// Adds up the regular files at every depth; folders themselves count nothing.
uintmax_t FolderBytes(const std::string& dir) {
    uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file(ec)) total += entry.file_size(ec);
    return total;
}

// Returns 0 on success, 1 when packing, writing a sound or making the videos fails, and 2 when the
// manifest, art, notes or content step fails.
int Build(const std::string& src, const std::string& game, std::string tool, std::string work,
          const std::string& setup) {
    auto started = std::chrono::steady_clock::now();
    // The default work folder lies beside the game folder, not in it: "out" gives "out-work", so
    // the intermediate files are not counted in the final size.
    if (work.empty()) work = game + "-work";
    std::error_code ec;
    fs::create_directories(game, ec);
    fs::create_directories(work, ec);

    std::vector<ArtSection> sections;
    std::string error;
    if (!ReadArtManifest(src + "/art/manifest.txt", &sections, &error) ||
        !RenderArt(sections, src + "/art", work, &error)) {
        std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
        return 2;
    }

    // Starts false when no tool is given, and then the pictures simply stay in the work folder.
    bool packing = !tool.empty();
    for (const ArtSection& section : sections) {
        if (!section.packed || !packing) continue;
        std::string archive = game + "/" + HostRelative(section.path);
        bool unsupported = false;
        if (!Pack(tool, SectionFolder(work, section), archive, work + "/.pack.err", &unsupported)) {
            // Only an unknown format is tolerated; a real packing error ends the build.
            if (!unsupported) return 1;
            std::fprintf(stderr,
                         "yunmira-demo: this yunmira-tool cannot pack im4 archives yet: "
                         "the pictures stay unpacked in %s\n",
                         work.c_str());
            // Skips the remaining sections, as the same tool would refuse them too, while the
            // sounds and the rest are still built.
            packing = false;
        }
    }

    std::vector<fs::path> notes;
    for (const auto& entry : fs::directory_iterator(src + "/sound", ec))
        if (entry.path().extension() == ".txt") notes.push_back(entry.path());
    // Directory order is unspecified; sorting makes each run handle the notes, and report the
    // first bad one, in the same order.
    std::sort(notes.begin(), notes.end());
    for (const fs::path& path : notes) {
        SynthSong song;
        if (!ReadSong(path.string(), &song, &error)) {
            std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
            return 2;
        }
        std::vector<uint8_t> bytes = WaveFileBytes(song);
        // The notes name their own output, song.out, which is placed below the game folder.
        std::string wav = game + "/" + HostRelative(song.out);
        fs::create_directories(fs::path(wav).parent_path(), ec);
        if (!WriteHostFileAtomic(wav, bytes.data(), bytes.size())) {
            std::fprintf(stderr, "yunmira-demo: %s: cannot be written\n", wav.c_str());
            return 1;
        }
    }

    if (!BuildVideos(src, game, &error)) {
        std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
        return 1;
    }

    // The tables and stories need the content tools; without them the
    // folder holds the art and sound only.
    if (!tool.empty()) {
        ContentArt art;
        // These two sections are found by their exact manifest names. An empty folder string
        // afterwards means that the section was not there.
        for (const ArtSection& section : sections) {
            if (section.path == "prop.pro icons") art.iconDir = SectionFolder(work, section);
            if (section.path == "par\\leader.par textures")
                art.textureDir = SectionFolder(work, section);
        }
        if (art.iconDir.empty() || art.textureDir.empty()) {
            std::fprintf(stderr, "yunmira-demo: the manifest lacks [prop.pro icons] or "
                                 "[par\\leader.par textures]\n");
            return 2;
        }
        // An empty setup path is allowed and leaves out the last content step. Art must be
        // rendered by now, since the item table and the figure use its files.
        if (!BuildContent(src, game, work, art, ContentTools{tool, setup}, &error)) {
            std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
            return 2;
        }
    }

    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The size covers everything in the game folder, including files from earlier runs, because
    // Build does not empty it. The closing note appears both without a tool and with one that
    // cannot pack.
    std::printf("demo built in %s: %.1f MB in %.1f s%s\n", game.c_str(),
                double(FolderBytes(game)) / 1e6, seconds, packing ? "" : " (archives not packed)");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The argument count is tested before argv[1] is read, here and in the other commands.
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0) {
        std::string tool, work, setup;
        for (int i = 4; i < argc; ++i) {
            // An option counts only if a value follows it, so a trailing "--tool" ends in the
            // usage text, as does an unknown word.
            if (i + 1 < argc && std::strcmp(argv[i], "--tool") == 0)
                tool = argv[++i];
            else if (i + 1 < argc && std::strcmp(argv[i], "--work") == 0)
                work = argv[++i];
            else if (i + 1 < argc && std::strcmp(argv[i], "--setup") == 0)
                setup = argv[++i];
            else
                return Usage();
        }
        return Build(argv[2], argv[3], tool, work, setup);
    }
    if (argc == 4 && std::strcmp(argv[1], "synth") == 0) return WriteSong(argv[2], argv[3]) ? 0 : 2;
    // Width and codec come together or not at all; with four arguments the defaults of
    // SceneVideoOptions stay.
    if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "video") == 0) {
        SceneVideoOptions options;
        if (argc == 6) {
            options.width = std::atoi(argv[4]);
            // Keeps the picture at 4:3, rounding down: a width of 640 gives 480. Text that is not
            // a number makes atoi return 0, which the range check below refuses.
            options.height = options.width * 3 / 4;
            options.codec = argv[5];
            if (options.width < 16 || options.width > 1920) return Usage();
        }
        std::string error;
        if (WriteSceneVideo(argv[2], argv[3], &error, options)) return 0;
        std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
        return 2;
    }
    return Usage();
}
