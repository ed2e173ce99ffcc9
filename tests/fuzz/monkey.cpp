// monkey.cpp: yunmira-monkey, the headless game on a game folder (the demo)
// played by random input: clicks, right clicks, moves, held and released
// keys and typed text, from a seed that is printed so that a run can be
// replayed. It fails (exit 1) on a message box other than the quit question
// (the demo gives none), on a screen that no input leaves (the same screen,
// step, story step, dialogue page, day and hour for STUCK frames while input
// arrives), or when the heap grows from one game day to the next beyond a
// small allowance; the sanitizers stop it on their first report. Each
// session plays a fresh copy of the folder (so that saves and the folder's
// one-copy lock are its own); when the player quits, a new session starts.
// The title's leave-the-game button is pressed only rarely, so that a run
// plays many game days and the memory check sees them.
//
//   yunmira-monkey [--frames N] [--seed N] GAME_DIR
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MONKEY_ASAN 1
#endif
#ifdef MONKEY_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include "app/engine.h"
#include "app/mainloop.h"
#include "game/game_state.h"
#include "input/dik.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/start.h"
#include "screens/screens.h"
#include "story/story_screen.h"
#include "ui/hotregion.h"

namespace {

constexpr uint32_t Stuck = 20000;
// Growth of the heap allowed between the first day's start and any later
// one: pictures and sounds of the places seen are loaded and freed as the
// screens change, but nothing may pile up day after day.
constexpr size_t Allowance = 8u << 20;

uint32_t Rng = 1;
uint32_t Next() {
    Rng ^= Rng << 13;
    Rng ^= Rng >> 17;
    Rng ^= Rng << 5;
    return Rng;
}
uint32_t Below(uint32_t n) {
    return Next() % n;
}

uint32_t Seed = 0;
uint32_t FramesWanted = 20000;
uint32_t FramesRun = 0;
int Sessions = 0;
bool Failed = false;
bool Done = false;

// The buttons pressed last frame, released on this one.
bool LeftDown = false, RightDown = false;
int HeldKeys[4] = {};

const int Keys[] = {DIK_ESCAPE, DIK_RETURN, DIK_SPACE, DIK_LSHIFT, DIK_F,       DIK_A,  DIK_Z,
                    DIK_1,      DIK_BACK,   DIK_F1,    DIK_F4,     DIK_F5,      DIK_F6, DIK_F7,
                    DIK_F8,     DIK_F10,    DIK_F12,   DIK_TAB,    DIK_LCONTROL};
const char* const Texts[] = {"a", "Z9", "靈", "狐仙", "小白", "月光石", "x y", "名字太長了吧"};

struct Signature {
    ScreenProc screen = nullptr;
    ScreenProc step = nullptr;
    ScreenProc storyStep = nullptr;
    const char* page = nullptr;
    int32_t day = 0, hour = 0;
    bool operator==(const Signature&) const = default;
};
Signature Last;
uint32_t SameSince = 0;

size_t Heap() {
#ifdef MONKEY_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
size_t DayOneHeap = 0;
size_t PeakDayHeap = 0;
int32_t LastDay = 0;
int DaysSeen = 0;
size_t MessagesSeen = 0;

void Fail(const std::string& why) {
    std::fprintf(stderr, "monkey: %s at frame %u (replay: --seed %u --frames %u)\n", why.c_str(),
                 FramesRun, Seed, FramesWanted);
    Failed = true;
    Done = true;
    PlatformPostMessage(WM_CLOSE, 1, 0);
}

const char* Name(ScreenProc p) {
    const char* n = ProcName(p);
    return n ? n : "?";
}

void Check() {
    const auto& log = PlatformMessageLog();
    for (; MessagesSeen < log.size(); ++MessagesSeen)
        if (log[MessagesSeen].text != "Quit?")
            return Fail("message box \"" + Utf8FromBig5(log[MessagesSeen].caption) + ": " +
                        Utf8FromBig5(log[MessagesSeen].text) + "\"");
    // Every procedure the game installs is in the table of screens: the state
    // JSON and the scripts name it.
    for (ScreenProc p : {CurrentScreenProc, StepProc, DrawProc, StoryStepProc, StoryDrawProc})
        if (p && !FindScreen(p)) return Fail("a procedure that the table of screens lacks");
    Signature s{CurrentScreenProc, StepProc,           StoryStepProc,
                DialoguePage,      GameState.DayCount, GameState.Hour};
    if (!(s == Last)) {
        Last = s;
        SameSince = FramesRun;
    } else if (FramesRun - SameSince >= Stuck) {
        return Fail(std::string("stuck on ") + Name(s.screen) + " / " + Name(s.step) + " / " +
                    Name(s.storyStep) + " for " + std::to_string(Stuck) + " frames");
    }
    if (GameState.DayCount != LastDay) {
        LastDay = GameState.DayCount;
        if (LastDay >= 2) {
            size_t heap = Heap();
            ++DaysSeen;
            if (!DayOneHeap) DayOneHeap = heap;
            if (heap > PeakDayHeap) PeakDayHeap = heap;
            if (std::getenv("YUNMIRA_MONKEY_VERBOSE"))
                std::printf("monkey: day %d starts at frame %u, heap %zu bytes\n", LastDay,
                            FramesRun, heap);
            if (heap > DayOneHeap + Allowance)
                return Fail("heap grew from " + std::to_string(DayOneHeap) + " to " +
                            std::to_string(heap) + " bytes since the first day");
        }
    }
}

// A point inside a random hot region that is set, so that clicks mostly
// land where the screen listens; false when none is set.
bool RegionPoint(int* x, int* y) {
    int set[HotRegionCount], n = 0;
    for (int i = 0; i < HotRegionCount; ++i) {
        const HotRegion& r = HotRegionTable[i];
        if (r.Right > r.X && r.Bottom > r.Y && r.X < 640 && r.Y < 480 && r.Right > 0 &&
            r.Bottom > 0)
            set[n++] = i;
    }
    if (n == 0) return false;
    const HotRegion& r = HotRegionTable[set[Below(static_cast<uint32_t>(n))]];
    int x0 = std::max(r.X, 0), y0 = std::max(r.Y, 0);
    int x1 = std::min(r.Right, 640), y1 = std::min(r.Bottom, 480);
    *x = x0 + static_cast<int>(Below(static_cast<uint32_t>(x1 - x0)));
    *y = y0 + static_cast<int>(Below(static_cast<uint32_t>(y1 - y0)));
    return true;
}

// Whether a click at (x, y) would leave the game: the yes of the title's
// leave question.
bool LeavesGame(int x, int y) {
    for (int i = 0; i < HotRegionCount; ++i) {
        const HotRegion& r = HotRegionTable[i];
        if (r.Action == Quit && x >= r.X && x < r.Right && y >= r.Y && y < r.Bottom) return true;
    }
    return false;
}

// One frame's input; false when messages were posted that must be handled
// before the frame.
bool Input() {
    bool posted = false;
    if (LeftDown) PlatformScriptButton(0, LeftDown = false);
    if (RightDown) PlatformScriptButton(1, RightDown = false);
    uint32_t r = Below(1000);
    if (r < 300) {
        PlatformScriptMouse(static_cast<int>(Below(640)), static_cast<int>(Below(480)));
    } else if (r < 380) {
        int x = static_cast<int>(Below(640)), y = static_cast<int>(Below(480));
        if (Below(10) < 7) RegionPoint(&x, &y);
        if (LeavesGame(x, y) && Below(50) != 0) return true;
        PlatformScriptMouse(x, y);
        PlatformScriptButton(0, LeftDown = true);
    } else if (r < 395) {
        PlatformScriptButton(1, RightDown = true);
    } else if (r < 405) {
        int& slot = HeldKeys[Below(4)];
        if (slot) PlatformScriptKey(slot, false);
        slot = Keys[Below(sizeof Keys / sizeof Keys[0])];
        PlatformScriptKey(slot, true);
    } else if (r < 440) {
        int& slot = HeldKeys[Below(4)];
        if (slot) PlatformScriptKey(slot, false);
        slot = 0;
    } else if (r < 450) {
        const char* big5 = B5(Texts[Below(sizeof Texts / sizeof Texts[0])]);
        for (const char* p = big5; *p; ++p)
            PlatformScriptEvent(WM_CHAR, static_cast<uint8_t>(*p), 0);
        posted = true;
    } else if (r < 453) {
        PlatformScriptEvent(WM_KEYDOWN, VK_BACK, 0);
        posted = true;
    }
    return !posted;
}

// A signal (Ctrl+C, a kill) ends the run as its last frame would: the game
// is closed and the summary printed.
volatile std::sig_atomic_t StopSignal = 0;
void OnSignal(int signal) {
    StopSignal = signal;
}

bool Hook() {
    if (StopSignal && !Done) {
        Done = true;
        PlatformPostMessage(WM_CLOSE, 1, 0);
    }
    if (Done) return false;
    if (PlatformPeekMessage()) return false;
    if (FramesRun >= FramesWanted) {
        Done = true;
        PlatformPostMessage(WM_CLOSE, 1, 0);
        return false;
    }
    Check();
    if (Done) return false;
    ++FramesRun;
    if (!Input()) return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir;
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            FramesWanted = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--seed" && i + 1 < argc) {
            Seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            seeded = true;
        } else if (dir.empty() && a[0] != '-') {
            dir = a;
        } else {
            std::fprintf(stderr, "usage: yunmira-monkey [--frames N] [--seed N] GAME_DIR\n");
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: yunmira-monkey [--frames N] [--seed N] GAME_DIR\n");
        return 2;
    }
    if (!seeded)
        Seed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count() %
                                     4294967291u);
    std::printf("monkey: seed %u, %u frames on %s\n", Seed, FramesWanted, dir.c_str());
    std::fflush(stdout);
    Rng = Seed ? Seed : 1;
    CommandLineSeed = Seed;
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder of this run's own: two runs of one seed do not share it.
    std::string scratchName =
        (fs::temp_directory_path() / ("yunmira-monkey-" + std::to_string(Seed) + "-XXXXXX"))
            .string();
    if (!mkdtemp(scratchName.data())) {
        std::fprintf(stderr, "monkey: cannot make a scratch folder\n");
        return 2;
    }
    fs::path scratch = scratchName;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);
    auto start = std::chrono::steady_clock::now();
    while (!Done && !StopSignal) {
        fs::path copy = scratch / std::to_string(Sessions);
        fs::remove_all(copy, ec);
        fs::create_directories(copy.parent_path(), ec);
        fs::copy(dir, copy, fs::copy_options::recursive, ec);
        if (ec) {
            std::fprintf(stderr, "monkey: cannot copy %s: %s\n", dir.c_str(), ec.message().c_str());
            return 2;
        }
        PlatformOptions o;
        o.headless = true;
        if (!PlatformStart(o)) return 1;
        PlatformScriptAnswer(IDCANCEL); // the quit question is declined
        if (!SetGameDirectory(copy.string())) {
            std::fprintf(stderr, "monkey: no such folder: %s\n", dir.c_str());
            return 2;
        }
        ++Sessions;
        uint32_t before = FramesRun;
        Last = {};
        SameSince = FramesRun;
        LastDay = 0;
        MessagesSeen = PlatformMessageLog().size();
        SetFrameHook(Hook);
        int code = RunGame();
        SetFrameHook(nullptr);
        PlatformStop();
        fs::remove_all(copy, ec);
        if (FramesRun == before && !Done) {
            std::fprintf(stderr, "monkey: the game ran no frame (seed %u)\n", Seed);
            return 1;
        }
        if (code != 0 || StartupFailed) {
            std::fprintf(stderr, "monkey: the game ended with code %d at frame %u (seed %u)\n",
                         code, FramesRun, Seed);
            return 1;
        }
    }
    fs::remove_all(scratch, ec);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "monkey: %u frames in %.1f s (%.0f frames/s), %d session(s), %d day starts, heap at "
        "day starts %zu..%zu bytes%s%s\n",
        FramesRun, seconds, FramesRun / (seconds > 0 ? seconds : 1), Sessions, DaysSeen, DayOneHeap,
        PeakDayHeap, Failed ? ", FAILED" : "",
        StopSignal ? (", stopped by signal " + std::to_string(StopSignal)).c_str() : "");
    if (Failed) return 1;
    return StopSignal ? 128 + StopSignal : 0;
}
