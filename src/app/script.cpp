// script.cpp: parsing and running input scripts.
#include "app/script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "app/mainloop.h"
#include "app/state_json.h"
#include "input/dik.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/png.h"
#include "platform/text_input.h"
#include "screens/screens.h"
#include "story/story_screen.h"
#include "ui/hotregion.h"

namespace {

// A script larger than this is not one: a recording of hours of play is a
// few megabytes.
constexpr size_t MaxScriptBytes = 64 << 20;

// Turns a text script into a list of commands and plays it in place of a player. LoadScript parses
// every line before anything runs, and StartScript installs ScriptBeforeFrame as the main loop's
// frame hook. The hook executes commands one after another until one needs frames, then lets
// frames through until a count is used up or a screen is reached. The end of the list, "quit" or a
// missed screen leads to End, which closes the game.
enum class Op {
    Frames,
    Move,
    Button,
    Key,
    Type,
    Compose,
    Backspace,
    Wheel,
    Answer,
    FrameLength,
    Until,
    Shot,
    State,
    Close,
    Quit
};

// The meaning of the numbers depends on op: Move has x and y, Button has 0 for left or 1 for right
// and then 1 for down, Until has its frame limit in a and the screen name in text. The line is
// kept for messages at run time.
struct Command {
    Op op;
    int a = 0, b = 0, c = 0;
    std::string text;
    int line = 0;
};

// What an "until" waits for: the current screen, the menu's step, the story
// screen's step, a hot region registered, a dialogue page put up since the
// last press.
enum UntilKind { UntilScreen, UntilStep, UntilStoryStep, UntilRegion, UntilPage };
const char* const UntilWords[] = {"until", "until-step", "until-story-step", "until-region"};
const char* const UntilWhat[] = {"screen", "step", "story step", "region", "page"};

// The kind of an "until" word that names what it waits for, or -1.
int UntilKindOf(const std::string& word) {
    for (int kind = UntilScreen; kind <= UntilRegion; ++kind)
        if (word == UntilWords[kind]) return kind;
    return -1;
}

std::string ScriptPath;
std::vector<Command> Commands;
size_t Next = 0;
int FramesLeft = 0;
bool UntilActive = false;
int UntilFrames = 0;
// The dialogue pages put up when a button or key last went down.
uint32_t PagesAtPress = 0;
bool Ended = false;
int ExitCode = 0;
// Set only after the whole script has parsed; StartScript does nothing without it.
bool Loaded = false;

bool ParseInt(const std::string& s, int lo, int hi, int* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Text left after the digits, as in "12x", is refused. A number too big for long comes back
    // from strtol as its limit and fails the range test.
    if (*end != 0 || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// Returns false in every case, so a parser can report and give up in one statement.
bool Fail(int line, const std::string& reason) {
    std::fprintf(stderr, "%s:%d: %s\n", ScriptPath.c_str(), line, reason.c_str());
    return false;
}

// Parses one line into commands; false (with the message printed) when bad.
bool ParseLine(const std::string& raw, int line) {
    std::string text = raw;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') return true;
    text = text.substr(start);

    std::istringstream in(text);
    std::string word;
    in >> word;
    std::vector<std::string> args;
    for (std::string a; in >> a;)
        args.push_back(a);
    auto need = [&](size_t n) {
        return args.size() == n ? true
                                : Fail(line, "\"" + word + "\" takes " + std::to_string(n) +
                                                 " argument" + (n == 1 ? "" : "s"));
    };
    auto push = [&](Op op, int a = 0, int b = 0, int c = 0, std::string s = {}) {
        Commands.push_back({op, a, b, c, std::move(s), line});
    };
    int x = 0, y = 0, n = 0;

    if (word == "frames") {
        if (!need(1)) return false;
        if (!ParseInt(args[0], 0, 100000000, &n)) return Fail(line, "bad frame count");
        push(Op::Frames, n);
    } else if (word == "move" || word == "click" || word == "rclick") {
        if (!need(2)) return false;
        if (!ParseInt(args[0], 0, 639, &x) || !ParseInt(args[1], 0, 479, &y))
            return Fail(line, "coordinates must be 0..639 and 0..479");
        push(Op::Move, x, y);
        if (word != "move") {
            int button = word == "click" ? 0 : 1;
            push(Op::Button, button, 1);
            push(Op::Frames, 1);
            push(Op::Button, button, 0);
            push(Op::Frames, 1);
        }
    } else if (word == "hold" || word == "release") {
        if (!need(1)) return false;
        // The mouse buttons held and released, as recordings write them.
        if (args[0] == "LBUTTON" || args[0] == "RBUTTON") {
            push(Op::Button, args[0] == "LBUTTON" ? 0 : 1, word == "hold" ? 1 : 0);
            return true;
        }
        int code = DikFromName(args[0].c_str());
        if (code == 0) return Fail(line, "unknown key \"" + args[0] + "\"");
        push(Op::Key, code, word == "hold" ? 1 : 0);
    } else if (word == "type") {
        size_t at = text.find("type") + 4;
        std::string rest = at < text.size() ? text.substr(at + 1) : std::string();
        bool lossy = false;
        std::string big5 = Big5FromUtf8(rest, &lossy);
        if (lossy) return Fail(line, "text has characters that Big5 lacks");
        push(Op::Type, 0, 0, 0, big5);
    } else if (word == "wheel") {
        if (!need(1)) return false;
        if (!ParseInt(args[0], -100, 100, &n) || n == 0)
            return Fail(line, "wheel notches must be -100..100 and not 0");
        push(Op::Wheel, n);
    } else if (word == "compose") {
        size_t at = text.find("compose") + 7;
        std::string rest = at < text.size() ? text.substr(at + 1) : std::string();
        bool lossy = false;
        Big5FromUtf8(rest, &lossy);
        if (lossy) return Fail(line, "text has characters that Big5 lacks");
        push(Op::Compose, 0, 0, 0, rest);
    } else if (word == "backspace") {
        if (!need(0)) return false;
        push(Op::Backspace);
    } else if (word == "answer") {
        if (!need(1)) return false;
        if (args[0] != "ok" && args[0] != "cancel") return Fail(line, "answer ok or answer cancel");
        push(Op::Answer, args[0] == "ok" ? IDOK : IDCANCEL);
    } else if (word == "frametime") {
        if (!need(1)) return false;
        if (!ParseInt(args[0], 1, 1000, &n)) return Fail(line, "frame time must be 1..1000");
        push(Op::FrameLength, n);
    } else if (word == "until-page") {
        if (args.size() > 1) return Fail(line, word + " [N]");
        n = 10000;
        if (args.size() == 1 && !ParseInt(args[0], 0, 100000000, &n))
            return Fail(line, "bad frame count");
        push(Op::Until, n, UntilPage);
    } else if (int kind = UntilKindOf(word); kind >= 0) {
        if (args.size() != 1 && args.size() != 2)
            return Fail(line, word + (kind == UntilRegion ? " INDEX [N]" : " NAME [N]"));
        int index = 0;
        if (kind == UntilRegion) {
            if (!ParseInt(args[0], 0, HotRegionCount - 1, &index))
                return Fail(line, "region index must be 0.." + std::to_string(HotRegionCount - 1));
        } else if (!ProcByName(args[0].c_str())) {
            return Fail(line, std::string("unknown ") + UntilWhat[kind] + " \"" + args[0] + "\"");
        }
        n = 10000;
        if (args.size() == 2 && !ParseInt(args[1], 0, 100000000, &n))
            return Fail(line, "bad frame count");
        push(Op::Until, n, kind, index, args[0]);
    } else if (word == "shot" || word == "state") {
        if (!need(1)) return false;
        push(word == "shot" ? Op::Shot : Op::State, 0, 0, 0, args[0]);
    } else if (word == "close" || word == "quit") {
        if (!need(0)) return false;
        push(word == "close" ? Op::Close : Op::Quit);
    } else {
        return Fail(line, "unknown command \"" + word + "\"");
    }
    return true;
}

void End(int code) {
    // The first call decides the exit code; later ones change nothing.
    if (Ended) return;
    Ended = true;
    if (code) ExitCode = code;
    // The 1 makes ConfirmQuit skip its question, so the script's end cannot be cancelled by an
    // earlier "answer cancel".
    PlatformPostMessage(WM_CLOSE, 1, 0);
}

void WriteState(const std::string& path) {
    std::string json = StateJson();
    if (path == "-") {
        std::fwrite(json.data(), 1, json.size(), stdout);
        std::fflush(stdout);
        return;
    }
    if (!WriteHostFileAtomic(path, json.data(), json.size()))
        std::fprintf(stderr, "yunmira: cannot write %s\n", path.c_str());
}

void WriteShot(const std::string& path) {
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    // The picture must hold 640 x 480 pixels of 4 bytes each, 1228800 bytes.
    if (!WritePngRgba(path, 640, 480, rgba.data()))
        std::fprintf(stderr, "yunmira: cannot write %s\n", path.c_str());
}

// Carries out one command that takes no frames of its own.
void Execute(const Command& c) {
    switch (c.op) {
    case Op::Frames:
        FramesLeft = c.a;
        break;
    case Op::Move:
        PlatformScriptMouse(c.a, c.b);
        break;
    case Op::Button:
        if (c.b) PagesAtPress = DialoguePagesShown;
        PlatformScriptButton(c.a, c.b != 0);
        break;
    case Op::Key:
        if (c.b) PagesAtPress = DialoguePagesShown;
        PlatformScriptKey(c.a, c.b != 0);
        break;
    case Op::Type:
        // Typed text is what an input method commits: its composition ends.
        PlatformScriptComposition("");
        for (unsigned char ch : c.text)
            PlatformScriptEvent(WM_CHAR, ch, 0);
        break;
    case Op::Compose:
        PlatformScriptComposition(c.text.c_str());
        break;
    case Op::Backspace:
        PlatformScriptEvent(WM_KEYDOWN, VK_BACK, 0);
        break;
    case Op::Wheel:
        PlatformScriptWheel(c.a);
        break;
    case Op::Answer:
        PlatformScriptAnswer(c.a);
        break;
    case Op::FrameLength:
        PlatformSetFrameLength(static_cast<uint32_t>(c.a));
        break;
    case Op::Until:
        UntilActive = true;
        UntilFrames = 0;
        break;
    case Op::Shot:
        WriteShot(c.text);
        break;
    case Op::State:
        WriteState(c.text);
        break;
    case Op::Close:
        PlatformScriptEvent(WM_CLOSE, 0, 0);
        break;
    case Op::Quit:
        End(0);
        break;
    }
}

bool UntilReached() {
    const Command& c = Commands[Next - 1];
    if (c.b == UntilRegion) return HotRegionInUse(c.c);
    if (c.b == UntilPage) return DialoguePagesShown != PagesAtPress;
    ScreenProc proc = CurrentScreenProc;
    // A step is reached when a screen runs it: the menu's step while a
    // menu-like screen is current (not one left behind by the last menu, nor
    // one set for a screen that has not begun yet)...
    if (c.b == UntilStep)
        proc = ScreenTraitsOf(CurrentScreenProc) & ScreenRunsMenu ? StepProc : nullptr;
    // ...and the story screen's step, as the state JSON shows it, only on
    // that screen.
    if (c.b == UntilStoryStep)
        proc = ScreenTraitsOf(CurrentScreenProc) & ScreenRunsStory ? StoryStepProc : nullptr;
    const char* name = ProcName(proc);
    return name && c.text == name;
}

// The frame hook: true when the next frame may run.
bool ScriptBeforeFrame() {
    for (;;) {
        if (Ended) return false;
        if (UntilActive) {
            if (UntilReached()) {
                UntilActive = false;
                continue;
            }
            const Command& c = Commands[Next - 1];
            if (UntilFrames >= c.a) {
                std::fprintf(stderr, "%s:%d: %s%s%s not reached after %d frames\n",
                             ScriptPath.c_str(), c.line, UntilWhat[c.b], c.text.empty() ? "" : " ",
                             c.text.c_str(), c.a);
                End(3);
                return false;
            }
            ++UntilFrames;
            return true;
        }
        if (FramesLeft > 0) {
            // Messages posted by the commands (typed text, a close request)
            // are handled before the frame that should see them. The main
            // loop has just gathered the window's events: gathering them
            // again would cost a scripted frame what a played one does not.
            if (PlatformMessageWaiting()) return false;
            --FramesLeft;
            return true;
        }
        if (Next >= Commands.size()) {
            End(0);
            return false;
        }
        Execute(Commands[Next++]);
    }
}

} // namespace

bool LoadScript(const std::string& hostPath) {
    ScriptPath = hostPath;
    std::vector<uint8_t> bytes;
    if (!ReadHostInput(hostPath, MaxScriptBytes, &bytes)) {
        std::fprintf(stderr, "%s: cannot open the script\n", hostPath.c_str());
        return false;
    }
    std::istringstream f(std::string(bytes.begin(), bytes.end()));
    std::string line;
    for (int number = 1; std::getline(f, line); ++number)
        if (!ParseLine(line, number)) return false;
    Loaded = true;
    return true;
}

void StartScript() {
    if (!Loaded) return;
    // Until the script answers otherwise, message boxes take OK.
    PlatformScriptAnswer(IDOK);
    // Recordings assume this starting position and write only later moves.
    PlatformScriptMouse(0, 0);
    SetFrameHook(ScriptBeforeFrame);
}

int ScriptExitCode() {
    // 0 unless an "until" ran out of frames, which gives 3.
    return ExitCode;
}
