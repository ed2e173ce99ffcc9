// support.h: what the fuzz targets share: failing a run so that the input
// is kept, a scratch folder for the readers that take files, and running a
// content tool in this process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Prints the reason and aborts: libFuzzer keeps the input that did it.
[[noreturn]] void FuzzFail(const char* what, const char* file, int line);
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) FuzzFail(#cond, __FILE__, __LINE__);                                          \
    } while (0)

// This process's scratch folder (in memory where the machine has /dev/shm),
// made on first use and removed at exit.
const std::string& FuzzScratch();

// Writes the bytes as the file name in the scratch folder; returns its path.
std::string FuzzWrite(const std::string& name, const uint8_t* data, size_t size);

// The whole file, or empty when it cannot be read.
std::vector<uint8_t> FuzzRead(const std::string& path);

// Starts the headless game in this process on a copy of the build's demo
// game in the scratch folder, once, as a start-up does: window, engine,
// tables and story. Message boxes are answered with OK. Returns the copy's
// path. The targets that play screens on what they read use it.
const std::string& FuzzStartDemoGame();

// Runs frames of the current screen as the main loop does (waiting messages
// first, then the frame's input, the comforts and the screen procedure).
// A left click at (x, y) is pressed on frame clickFrame (from 0) and
// released on the next.
void FuzzRunFrames(int frames, int clickFrame = -1, int x = 320, int y = 400);

// Runs "yunmira-tool WORDS..." in this process and returns its exit code.
// Its standard output goes to the file stdoutPath when one is given.
int FuzzTool(const std::vector<std::string>& words, const std::string& stdoutPath = "");

// Copies every picture of the build's folder demo-work/SUB (the pictures
// the demo's tool sources name) into the scratch folder, once; with side,
// each cut down to at most side x side pixels, so that a run spends its
// time on the source rather than on decoding a large picture.
void FuzzScratchPictures(const std::string& sub, int side = 0);

// A tool source's round trip: "FORMAT BUILD SOURCE OUT" on the input; when
// it is accepted, the result is dumped with dumpWords (OUT stands for the
// built file, a word starting with DUMP for a path in a fresh dump folder)
// or, with dumpToStdout, to the dump folder's dumpedSource; that dump is
// built again, and both builds must be the same bytes. An accepted source
// whose dump is refused or does not build again fails the run.
void FuzzToolRoundTrip(const uint8_t* data, size_t size, const std::string& format,
                       const std::string& build, const std::vector<std::string>& dumpWords,
                       const std::string& dumpedSource, bool dumpToStdout);
