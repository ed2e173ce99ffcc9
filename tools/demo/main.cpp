// yunmira-demo: builds the demo game folder from data/demo: renders the art,
// packs it with yunmira-tool and synthesizes the sounds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/processes.h"
#include "tools/demo/art.h"
#include "tools/demo/content.h"
#include "tools/demo/manifest.h"
#include "tools/demo/synth.h"
#include "tools/demo/video.h"

namespace {

// Turns a demo source folder into a playable game folder and offers two smaller commands that make
// one WAV or one AVI from a notes file. main checks the command line and hands over to Build,
// WriteSong or WriteSceneVideo, and their results become the exit code. Build goes in a fixed
// order: manifest, rendered art, im4 archives, sounds, videos, then tables and stories. The order
// matters because packing and the content step read the PNG folders that RenderArt leaves in the
// work folder. Each step stops the build at its first error, except for a tool that lacks im4
// support.
int Usage() {
    std::fprintf(
        stderr, "usage: yunmira-demo build SOURCE_DIR GAME_DIR [--tool YUNMIRA_TOOL] [--work DIR]\n"
                "                          [--setup YUNMIRA_SETUP]\n"
                "       yunmira-demo synth NOTES.txt OUT.wav\n"
                "       yunmira-demo video NOTES.txt OUT.avi [WIDTH CODEC]\n");
    return 2;
}

// Writes to the path given on the command line, whereas Build takes the output path from the
// song's own out field.
bool WriteSong(const std::string& notes, const std::string& wavPath) {
    SynthSong song;
    std::string error;
    if (!ReadSong(notes, &song, &error)) {
        std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = WaveFileBytes(song);
    MakeHostDirectories(HostPathFolder(wavPath));
    if (!WriteHostFileAtomic(wavPath, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "yunmira-demo: %s: cannot be written\n", wavPath.c_str());
        return false;
    }
    return true;
}

// Packs one rendered folder; *unsupported is set when the tool does not
// know the im4 format yet.
bool Pack(const std::string& tool, const std::string& dir, const std::string& archive,
          bool* unsupported) {
    // An archive can lie in a subfolder: img\start.im4 needs GAME_DIR/img to exist before the tool
    // writes there.
    MakeHostDirectories(HostPathFolder(archive));
    std::string text;
    if (PlatformRunProgram(tool, {"im4", "pack", dir, archive}, false, &text)) return true;
    *unsupported = text.find("unknown format") != std::string::npos;
    // The unsupported case prints nothing here, because Build reports it once and carries on.
    if (!*unsupported)
        std::fprintf(stderr, "yunmira-demo: packing %s: %s\n", archive.c_str(), text.c_str());
    return false;
}

int Build(const std::string& src, const std::string& game, std::string tool, std::string work,
          const std::string& setup) {
    auto started = std::chrono::steady_clock::now();
    // With GAME_DIR out and no --work, the intermediates go to out-work, so they are not counted
    // in the size printed at the end.
    if (work.empty()) work = game + "-work";
    MakeHostDirectories(game);
    MakeHostDirectories(work);

    std::vector<ArtSection> sections;
    std::string error;
    // RenderArt runs only if the manifest was read, so error holds the message of whichever step
    // failed.
    if (!ReadArtManifest(src + "/art/manifest.txt", &sections, &error) ||
        !RenderArt(sections, src + "/art", work, &error)) {
        std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
        return 2;
    }

    bool packing = !tool.empty();
    for (const ArtSection& section : sections) {
        if (!section.packed || !packing) continue;
        std::string archive = game + "/" + HostRelative(section.path);
        bool unsupported = false;
        if (!Pack(tool, SectionFolder(work, section), archive, &unsupported)) {
            if (!unsupported) return 1;
            std::fprintf(stderr,
                         "yunmira-demo: this yunmira-tool cannot pack im4 archives yet: "
                         "the pictures stay unpacked in %s\n",
                         work.c_str());
            // Clearing the flag skips the remaining archives, so the tool is not started again for
            // each one, and it also changes the closing message.
            packing = false;
        }
    }

    for (const std::string& path : TextSources(src + "/sound")) {
        SynthSong song;
        if (!ReadSong(path, &song, &error)) {
            std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
            return 2;
        }
        std::vector<uint8_t> bytes = WaveFileBytes(song);
        // song.out is a game path with backslashes, so it is converted before it is joined to the
        // host folder.
        std::string wav = game + "/" + HostRelative(song.out);
        MakeHostDirectories(HostPathFolder(wav));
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
        for (const ArtSection& section : sections) {
            // These labels must match the manifest's section headings exactly. They don't end in
            // .im4, so the packing loop has left these sections as loose PNG files.
            if (section.path == "prop.pro icons") art.iconDir = SectionFolder(work, section);
            if (section.path == "par\\leader.par textures")
                art.textureDir = SectionFolder(work, section);
        }
        // Checked before BuildContent, which would otherwise build paths from an empty folder
        // name.
        if (art.iconDir.empty() || art.textureDir.empty()) {
            std::fprintf(stderr, "yunmira-demo: the manifest lacks [prop.pro icons] or "
                                 "[par\\leader.par textures]\n");
            return 2;
        }
        if (!BuildContent(src, game, work, art, ContentTools{tool, setup}, &error)) {
            std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
            return 2;
        }
    }

    // The steady clock keeps the duration right even if the system time is changed during a build.
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Megabytes are decimal: 12,300,000 bytes print as 12.3 MB. The suffix also appears when no
    // tool was given, since packing then starts out false.
    std::printf("demo built in %s: %.1f MB in %.1f s%s\n", game.c_str(),
                double(HostTreeBytes(game)) / 1e6, seconds,
                packing ? "" : " (archives not packed)");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0) {
        std::string tool, work, setup;
        for (int i = 4; i < argc; ++i) {
            // Requiring i + 1 < argc sends an option without its value, such as a final --tool, to
            // the usage text. A repeated option keeps its last value.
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
    // WIDTH and CODEC come together or not at all, so five arguments are refused.
    if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "video") == 0) {
        SceneVideoOptions options;
        if (argc == 6) {
            options.width = std::atoi(argv[4]);
            // Keeps a 4:3 picture in whole pixels, rounding down: width 640 gives height 480.
            options.height = options.width * 3 / 4;
            options.codec = argv[5];
            // atoi returns 0 for text that is not a number, so this range check rejects that as
            // well.
            if (options.width < 16 || options.width > 1920) return Usage();
        }
        std::string error;
        if (WriteSceneVideo(argv[2], argv[3], &error, options)) return 0;
        std::fprintf(stderr, "yunmira-demo: %s\n", error.c_str());
        return 2;
    }
    return Usage();
}
