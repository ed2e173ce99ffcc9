// story_plan.h: runs of the headless main loop in this process that follow
// a plan of milestones (a screen, a step, a story step, a region, a page)
// rather than frame numbers, and record the state JSON of every frame, so
// that a frame more or less of a transition breaks nothing. The story's,
// the screens' and the flows' tests write their input and checks this way.
#pragma once

#include <sstream>

#include "app/state_json.h"
#include "input/dik.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "story/story_screen.h"
#include "tests/story/story_harness.h"

namespace story_test {

// The state JSON of every frame of a run, taken before it runs.
inline std::vector<std::string> States;

// The plan of a run: input and checks that follow milestones. Each step
// waits for its milestone, or acts before the next frame. A wait looks at the
// states from the last milestone or action on: a screen or step that lasted
// a single frame inside a click is found too.
namespace plan {

struct Step {
    std::function<bool(const std::string&)> reached; // null: an action
    std::function<void()> act;
    int* at = nullptr; // where the milestone was found (the States index)
    int frames = 0;    // a wait's limit, an action's frames to run after it
    std::string what;
    bool starts = true; // an action that later waits look after
    bool live = false;  // a wait that reads the game now, not the states
};
inline std::vector<Step> Steps;
inline size_t Next = 0;
inline int From = 0;   // the first state a wait may find
inline int Waited = 0; // frames waited for the current step
inline int Left = 0;   // frames still to run for the last action
// The dialogue pages put up when a button or key last went down.
inline uint32_t PagesAtPress = 0;
// Called before every frame of the run, after its state is recorded.
inline std::function<void()> EachFrame;

// Runs the plan before frame: true when it is done.
inline bool Drive(int frame) {
    for (;;) {
        if (Left > 0) {
            --Left;
            return false;
        }
        if (Next >= Steps.size()) return true;
        Step& s = Steps[Next];
        if (!s.reached) {
            if (s.act) s.act();
            if (s.at) *s.at = frame;
            if (s.starts) From = frame + 1;
            Left = s.frames;
            ++Next;
            continue;
        }
        int found = -1;
        for (int i = s.live ? frame : From; i <= frame && i < static_cast<int>(States.size()); ++i)
            if (s.reached(States[i])) {
                found = i;
                break;
            }
        if (found >= 0) {
            if (s.at) *s.at = found;
            From = found;
            Waited = 0;
            ++Next;
            continue;
        }
        if (++Waited > s.frames) {
            ADD_FAILURE() << "not reached within " << s.frames << " frames: " << s.what
                          << "\nlast state: " << States.back();
            Next = Steps.size();
            return true;
        }
        return false;
    }
}

inline void Add(Step s) {
    Steps.push_back(std::move(s));
}

// A button or key goes down: the page waits look after it.
inline void NotePress() {
    PagesAtPress = DialoguePagesShown;
}

} // namespace plan

// Waits until the state's key holds value (as the JSON writes it: "\"MapFrame\"",
// "3"); *at, when given, is the state where it was found.
inline void Await(const std::string& key, const std::string& value, int* at = nullptr,
                  int frames = 3000) {
    plan::Add({[=](const std::string& state) { return JsonKey(state, key) == value; }, nullptr, at,
               frames, key + " " + value});
}
inline void AwaitScreen(const std::string& name, int* at = nullptr) {
    Await("screen", "\"" + name + "\"", at);
}
// The menu's step while a menu-like screen runs it, as the script's
// "until-step".
inline void AwaitStep(const std::string& name, int* at = nullptr) {
    std::string step = "\"" + name + "\"";
    plan::Add({[=](const std::string& state) {
                   std::string screen = JsonKey(state, "screen");
                   ScreenProc proc = screen.size() > 2
                                         ? ProcByName(screen.substr(1, screen.size() - 2).c_str())
                                         : nullptr;
                   return JsonKey(state, "step") == step &&
                          (ScreenTraitsOf(proc) & ScreenRunsMenu) != 0;
               },
               nullptr, at, 3000, "step " + name});
}
inline void AwaitStoryStep(const std::string& name, int* at = nullptr) {
    Await("story_step", "\"" + name + "\"", at);
}
// Until hot region index is registered.
inline void AwaitRegion(int index, int* at = nullptr) {
    std::string entry = "{\"index\":" + std::to_string(index) + ",";
    plan::Add({[=](const std::string& state) {
                   return JsonKey(state, "regions").find(entry) != std::string::npos;
               },
               nullptr, at, 3000, "region " + std::to_string(index)});
}
// Until a dialogue page is put up that was not yet when a button or key last
// went down: the page a click or a key turned to, as the script's
// "until-page".
inline void AwaitNextPage(int* at = nullptr) {
    plan::Add({[](const std::string& state) {
                   return std::stoul(JsonKey(state, "pages_shown")) != plan::PagesAtPress;
               },
               nullptr, at, 3000, "a page after the last press"});
}
// Until the condition, read from the game itself, holds before a frame.
inline void AwaitThat(std::function<bool()> condition, const std::string& what, int* at = nullptr) {
    plan::Add(
        {[=](const std::string&) { return condition(); }, nullptr, at, 3000, what, true, true});
}
// Runs action before the next frame; *at, when given, is the last state
// before it.
inline void Then(std::function<void()> action, int* at = nullptr) {
    plan::Add({nullptr, std::move(action), at, 0, "action"});
}
// *at := the state now, which later waits look after.
inline void Mark(int* at) {
    Then([] {}, at);
}
// Runs n frames with the input as it stands.
inline void Frames(int n) {
    plan::Add({nullptr, nullptr, nullptr, n, "frames", false});
}
inline void MoveTo(int x, int y) {
    Then([=] { PlatformScriptMouse(x, y); });
}
// Buttons down for one frame, up for one frame, as the script's "click".
inline void ClickButtonsAt(int x, int y, std::vector<int> buttons) {
    plan::Add({nullptr,
               [=] {
                   plan::NotePress();
                   PlatformScriptMouse(x, y);
                   for (int b : buttons)
                       PlatformScriptButton(b, true);
               },
               nullptr, 1, "click"});
    plan::Add({nullptr,
               [=] {
                   for (int b : buttons)
                       PlatformScriptButton(b, false);
               },
               nullptr, 1, "release", false});
}
inline void ClickAt(int x, int y, int button = 0) {
    ClickButtonsAt(x, y, {button});
}
inline void RightClickAt(int x, int y) {
    ClickAt(x, y, 1);
}
// A key down from the next frame on, or up, as the script's "hold" and
// "release".
inline void HoldKey(int code) {
    Then([=] {
        plan::NotePress();
        PlatformScriptKey(code, true);
    });
}
inline void ReleaseKey(int code) {
    Then([=] { PlatformScriptKey(code, false); });
}
// The wheel turned n notches, seen by the next frame, as the script's
// "wheel".
inline void TurnWheel(int n) {
    Then([=] { PlatformScriptWheel(n); });
}
inline void TypeText(const std::string& utf8) {
    Then([=] {
        for (unsigned char c : Big5FromUtf8(utf8, nullptr))
            PlatformPostMessage(WM_CHAR, c, 0);
    });
}

// Adds an input script's lines to the plan, in the automation script's
// words: click, rclick, move, frames, hold, release, type, wheel and the waits
// until, until-step, until-story-step, until-region and until-page (their
// frame limits are the plan's own). Sequences that several tests share are
// written once this way, for these tests and for the game binary's scripts.
inline void Script(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string word, name;
        in >> word;
        int x = 0, y = 0;
        if (word.empty() || word[0] == '#') continue;
        if (word == "click" || word == "rclick") {
            in >> x >> y;
            ClickAt(x, y, word == "click" ? 0 : 1);
        } else if (word == "move") {
            in >> x >> y;
            MoveTo(x, y);
        } else if (word == "frames") {
            in >> x;
            Frames(x);
        } else if (word == "hold" || word == "release") {
            in >> name;
            int code = DikFromName(name.c_str());
            if (word == "hold")
                HoldKey(code);
            else
                ReleaseKey(code);
        } else if (word == "wheel") {
            in >> x;
            TurnWheel(x);
        } else if (word == "type") {
            TypeText(line.substr(line.find("type") + 5));
        } else if (word == "until" || word == "until-step" || word == "until-story-step") {
            in >> name;
            (word == "until"        ? AwaitScreen
             : word == "until-step" ? AwaitStep
                                    : AwaitStoryStep)(name, nullptr);
        } else if (word == "until-region") {
            in >> x;
            AwaitRegion(x);
        } else if (word == "until-page") {
            AwaitNextPage();
        } else {
            ADD_FAILURE() << "a script line the tests do not run: " << line;
        }
    }
}

// A script's click.
inline std::string ScriptClick(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Runs the plan on dir from setup, which installs the first screen (after
// the story harness's fresh start), and ends when the plan is done.
inline void RunPlan(const std::string& dir, std::function<void()> setup) {
    States.clear();
    plan::Next = 0;
    plan::From = plan::Waited = plan::Left = 0;
    plan::PagesAtPress = DialoguePagesShown;
    static std::function<void()> Setup;
    Setup = std::move(setup);
    RunStory(dir, {[] { Setup(); },
                   [](int frame) {
                       States.push_back(StateJson());
                       if (plan::EachFrame) plan::EachFrame();
                       if (plan::Drive(frame)) PlatformPostMessage(WM_CLOSE, 1, 0);
                   },
                   1000000});
    // The game may end the run itself (its quit): the milestones still
    // awaited must be among the states it left.
    for (size_t i = plan::Next; i < plan::Steps.size(); ++i) {
        plan::Step& s = plan::Steps[i];
        if (!s.reached) continue;
        int found = -1;
        for (int k = plan::From; k < static_cast<int>(States.size()) && found < 0; ++k)
            if (s.reached(States[k])) found = k;
        if (found < 0) {
            ADD_FAILURE() << "the run ended before " << s.what;
            break;
        }
        if (s.at) *s.at = found;
        plan::From = found;
    }
    plan::Steps.clear();
    plan::EachFrame = nullptr;
}

inline std::string Key(const std::string& json, const std::string& key) {
    return JsonKey(json, key);
}
inline std::string Key(int frame, const std::string& key) {
    if (frame < 0 || frame >= static_cast<int>(States.size())) return "<no frame>";
    return JsonKey(States[frame], key);
}

} // namespace story_test
