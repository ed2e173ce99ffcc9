// support.cpp: the fuzz targets' shared helpers.
#include "tests/fuzz/support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/engine.h"
#include "app/mainloop.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/png.h"
#include "platform/start.h"
#include "tools/tool/tool.h"

namespace fs = std::filesystem;

namespace {

// Empty until FuzzScratch has made the folder, and set only once that worked, so RemoveScratch
// can't delete a path that was never created. The other helpers get at it through FuzzScratch.
std::string ScratchPath;

// Runs at exit, where a failed removal is dropped into ec instead of thrown.
void RemoveScratch() {
    std::error_code ec;
    if (!ScratchPath.empty()) fs::remove_all(ScratchPath, ec);
}

} // namespace

void FuzzFail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    // abort skips the atexit handlers, so after a failed check the scratch folder stays on disk
    // with the files of the failing input.
    std::abort();
}

const std::string& FuzzScratch() {
    if (ScratchPath.empty()) {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string templ = (base / "yunmira-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's own buffer and
        // templ then holds the real path.
        if (!mkdtemp(templ.data())) FuzzFail("scratch folder", __FILE__, __LINE__);
        ScratchPath = templ;
        std::atexit(RemoveScratch);
    }
    return ScratchPath;
}

// Replaces what an earlier input left under the name. Folders in the name must exist already:
// "game/f00.sav" works only after FuzzStartDemoGame.
std::string FuzzWrite(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = FuzzScratch() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) FuzzFail("scratch file written", __FILE__, __LINE__);
    return path;
}

std::vector<uint8_t> FuzzRead(const std::string& path) {
    // Opened at the end so that tellg gives the size. A file that can't be opened or read comes
    // back empty, the same as an empty file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
    return bytes;
}

const std::string& FuzzStartDemoGame() {
    static std::string game;
    // Only the first call starts the game; later ones just return the folder's path.
    if (!game.empty()) return game;
    game = FuzzScratch() + "/game";
    std::error_code ec;
    fs::copy(fs::path(YUNMIRA_BINARY_DIR) / "demo", game, fs::copy_options::recursive, ec);
    if (ec) FuzzFail("demo game copied", __FILE__, __LINE__);
    PlatformOptions o;
    o.headless = true;
    if (!PlatformStart(o)) FuzzFail("headless platform", __FILE__, __LINE__);
    PlatformScriptAnswer(IDOK);
    if (!SetGameDirectory(game) || !InitWindow()) FuzzFail("demo game started", __FILE__, __LINE__);
    // Shut down at exit as the window's close does, before the scratch
    // folder goes.
    std::atexit([] {
        ShutdownGame();
        ShutdownEngine();
        PlatformStop();
    });
    return game;
}

// Frames count from 0: with frames 3 and clickFrame 1, frame 0 has no click, frame 1 moves and
// presses, frame 2 releases. A click needs frames to be at least clickFrame + 2, or the button
// stays down after the return.
void FuzzRunFrames(int frames, int clickFrame, int x, int y) {
    for (int i = 0; i < frames; ++i) {
        // Waiting messages are handled before the frame's input and step; a quit message counts as
        // a failure.
        while (PlatformPeekMessage()) {
            PlatformMessage m;
            if (!PlatformGetMessage(&m)) FuzzFail("the game quit", __FILE__, __LINE__);
            PlatformDispatchMessage(m);
        }
        if (i == clickFrame) PlatformScriptMouse(x, y);
        if (i == clickFrame || i == clickFrame + 1) PlatformScriptButton(0, i == clickFrame);
        RunFrame();
    }
}

int FuzzTool(const std::vector<std::string>& words, const std::string& stdoutPath) {
    // The first word picks the format and isn't passed on: {"par", "build", source, out} runs
    // "par" with three arguments, "build" first. The copy gives the tool writable strings that
    // outlive the call.
    std::vector<std::string> copy(words.begin() + 1, words.end());
    std::vector<char*> argv;
    for (std::string& w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int saved = -1;
    if (!stdoutPath.empty()) {
        // The tool runs in this process, so descriptor 1 itself is redirected. Flushing here keeps
        // earlier text out of the file; the flush after the run gets the tool's buffered text into
        // it before the descriptor is put back.
        std::fflush(stdout);
        saved = dup(1);
        int fd = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) FuzzFail("standard output file", __FILE__, __LINE__);
        dup2(fd, 1);
        close(fd);
    }
    // Stays -1 when no format has the name, which callers take as a failure like any nonzero code.
    int code = -1;
    for (const ToolFormat& f : ToolFormats())
        if (words[0] == f.name) code = f.run(static_cast<int>(copy.size()), argv.data());
    if (!stdoutPath.empty()) {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
        } else {
            close(1);
        }
    }
    return code;
}

void FuzzToolRoundTrip(const uint8_t* data, size_t size, const std::string& format,
                       const std::string& build, const std::vector<std::string>& dumpWords,
                       const std::string& dumpedSource, bool dumpToStdout) {
    const std::string& dir = FuzzScratch();
    std::error_code ec;
    std::string source = FuzzWrite("source.txt", data, size);
    std::string first = dir + "/first.out", second = dir + "/second.out";
    // Every input reuses these names, so an earlier input's output must not pass for this one's.
    fs::remove(first, ec);
    if (FuzzTool({format, build, source, first}) != 0) return;
    // Most sources are refused; only an accepted one needs a fresh dump folder.
    fs::remove_all(dir + "/dump", ec);
    fs::create_directories(dir + "/dump");
    std::vector<std::string> words = {format};
    // "OUT" becomes the first built file and a leading "DUMP" the dump folder, so "DUMP/story.txt"
    // ends as dump/story.txt in the scratch folder.
    for (const std::string& w : dumpWords)
        words.push_back(w == "OUT"                ? first
                        : w.rfind("DUMP", 0) == 0 ? dir + "/dump" + w.substr(4)
                                                  : w);
    std::string dumped = dir + "/dump/" + dumpedSource;
    FUZZ_CHECK(FuzzTool(words, dumpToStdout ? dumped : "") == 0);
    FUZZ_CHECK(FuzzTool({format, build, dumped, second}) == 0);
    // The built files are compared, not the sources, so a dump may word things differently from
    // the input.
    FUZZ_CHECK(FuzzRead(first) == FuzzRead(second));
}

// Puts the pictures beside the source.txt that FuzzToolRoundTrip writes. A side of 0 or less
// copies them whole.
void FuzzScratchPictures(const std::string& sub, int side) {
    std::error_code ec;
    fs::path from = fs::path(YUNMIRA_BINARY_DIR) / "demo-work" / sub;
    for (const auto& e : fs::directory_iterator(from, ec)) {
        if (e.path().extension() != ".png") continue;
        std::string to = (fs::path(FuzzScratch()) / e.path().filename()).string();
        if (side <= 0) {
            fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, ec);
            continue;
        }
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        if (!ReadPngRgba(e.path().string(), 4096, &w, &h, &rgba, &why) || w <= 0 || h <= 0)
            FuzzFail("scratch picture read", __FILE__, __LINE__);
        // Every side-th pixel of each row and column, as a picture of at most
        // side x side.
        int sw = std::min(w, side), sh = std::min(h, side);
        std::vector<uint8_t> small(size_t(sw) * size_t(sh) * 4);
        // For w 64 and side 16, sw is 16 and columns 0, 1 and 15 come from 0, 4 and 60. A picture
        // no larger than side keeps every pixel.
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                std::memcpy(&small[(size_t(y) * size_t(sw) + size_t(x)) * 4],
                            &rgba[(size_t(y * h / sh) * size_t(w) + size_t(x * w / sw)) * 4], 4);
        if (!WritePngRgba(to, sw, sh, small.data()))
            FuzzFail("scratch picture written", __FILE__, __LINE__);
    }
}
