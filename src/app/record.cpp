// record.cpp: the session recorder. Frames in which nothing changes are
// counted and written as one "frames N" line; anything that changes is
// written before the frame that first sees it, as the script runner applies
// input commands from the next frame on.
#include "app/record.h"

#include <cstdio>
#include <cstring>

#include "input/dik.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/observer.h"

namespace {

int Out = FILE_ERROR;      // the recording, written a line at a time
PlatformInput Last;        // the input as the script has it so far
PlatformInput Sample;      // the input of the frame being read
uint32_t Run = 0;          // frames counted and not written yet
uint32_t FrameLength = 15; // as the script has it
bool InFrame = false;      // between RecordFrame and the next message
int Answer = IDOK;         // how the script answers boxes so far
std::string Typed;         // Big5 bytes typed since the last frame

// The key codes that have script names, with the names.
struct NamedKey {
    int code;
    std::string name;
};
std::vector<NamedKey> Keys;

void Line(const std::string& text) {
    std::string line = text + "\n";
    FileWrite(Out, line.data(), static_cast<long>(line.size()));
}

void FlushRun(uint32_t keep = 0) {
    if (Run > keep) Line("frames " + std::to_string(Run - keep));
    Run = keep;
}

void FlushTyped() {
    if (Typed.empty()) return;
    FlushRun();
    Line("type " + Utf8FromBig5(Typed));
    Typed.clear();
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

void OnInput(const PlatformInput& sample) {
    Sample = sample;
}

void OnEvent(uint32_t message, uintptr_t wParam, intptr_t) {
    InFrame = false;
    if (message == WM_CHAR) {
        if (wParam != '\n' && wParam != '\r') Typed += static_cast<char>(wParam);
    } else if (message == WM_KEYDOWN && wParam == VK_BACK) {
        FlushTyped();
        FlushRun();
        Line("backspace");
    } else if (message == WM_CLOSE) {
        FlushTyped();
        FlushRun();
        Line("close");
    }
}

void OnDispatch() {
    InFrame = false;
}

void OnAnswer(int answer) {
    if (answer == Answer) return;
    Answer = answer;
    // A box inside a frame must be answered before that frame replays.
    FlushRun(InFrame ? 1 : 0);
    Line(answer == IDCANCEL ? "answer cancel" : "answer ok");
}

const PlatformObserver Observer = {
    .input = OnInput,
    .event = OnEvent,
    .dispatch = OnDispatch,
    .answer = OnAnswer,
};

} // namespace

bool StartRecording(const std::string& hostPath, uint32_t seed) {
    Out = CreateHostOutput(hostPath);
    if (Out == FILE_ERROR) {
        std::fprintf(stderr, "yunmira: cannot write %s\n", hostPath.c_str());
        return false;
    }
    Keys.clear();
    for (int code = 1; code < 256; ++code)
        for (const char* name : {"ESC", "LSHIFT", "SPACE", "ENTER", "BACKSPACE", "LCTRL", "RCTRL"})
            if (DikFromName(name) == code) Keys.push_back({code, name});
    for (char c = '0'; c <= 'Z'; ++c) {
        char name[2] = {c, 0};
        if (int code = DikFromName(name)) Keys.push_back({code, name});
    }
    for (int f = 1; f <= 12; ++f) {
        std::string name = "F" + std::to_string(f);
        Keys.push_back({DikFromName(name.c_str()), name});
    }
    Last = PlatformInput{}; // the script runner starts with the cursor at 0, 0
    Run = 0;
    FrameLength = 15;
    Answer = IDOK;
    Typed.clear();
    Line("# seed " + std::to_string(seed));
    PlatformSetObserver(&Observer);
    return true;
}

void RecordFrame(uint32_t elapsedMs) {
    if (Out == FILE_ERROR) return;
    FlushTyped();
    int x = Clamp(Sample.mouseX, 0, 639), y = Clamp(Sample.mouseY, 0, 479);
    if (x != Last.mouseX || y != Last.mouseY) {
        FlushRun();
        Line("move " + std::to_string(x) + " " + std::to_string(y));
        Last.mouseX = x;
        Last.mouseY = y;
    }
    struct Button {
        bool now;
        bool* last;
        const char* name;
    } buttons[] = {{Sample.mouseLeft, &Last.mouseLeft, "LBUTTON"},
                   {Sample.mouseRight, &Last.mouseRight, "RBUTTON"}};
    for (Button& b : buttons)
        if (b.now != *b.last) {
            FlushRun();
            Line(std::string(b.now ? "hold " : "release ") + b.name);
            *b.last = b.now;
        }
    for (const NamedKey& k : Keys) {
        bool now = Sample.keys[k.code] & 0x80, was = Last.keys[k.code] & 0x80;
        if (now == was) continue;
        FlushRun();
        Line((now ? "hold " : "release ") + k.name);
        Last.keys[k.code] = now ? 0x80 : 0;
    }
    if (Sample.wheel != 0) {
        FlushRun();
        int notches = Clamp(Sample.wheel, -100, 100);
        Line("wheel " + std::to_string(notches));
    }
    uint32_t length = elapsedMs < 1 ? 1 : elapsedMs > 1000 ? 1000 : elapsedMs;
    if (length != FrameLength) {
        FlushRun();
        Line("frametime " + std::to_string(length));
        FrameLength = length;
    }
    ++Run;
    InFrame = true;
}

void StopRecording() {
    if (Out == FILE_ERROR) return;
    PlatformSetObserver(nullptr);
    FlushTyped();
    FlushRun();
    FileClose(Out);
    Out = FILE_ERROR;
}
