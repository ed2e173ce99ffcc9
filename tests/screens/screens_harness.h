// screens_harness.h: what the screen tests share: a game folder with the
// title's, the dialog's and the day's pictures, sounds and a compiled story,
// and runs of the headless main loop that follow a plan of milestones and
// record the state each frame.
#pragma once

#include <sstream>

#include "app/state_json.h"
#include "audio/sound.h"
#include "input/dik.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "screens/screens.h"
#include "tests/audio/wave_fixtures.h"
#include "tests/story/story_harness.h"
#include "tests/support/tool_in_process.h"
#include "ui/textentry.h"

namespace screens_test {

using namespace story_test;

// Where the fixture's buttons are: a point inside each.
constexpr int NEW_GAME_X = 300, NEW_GAME_Y = 180;
constexpr int QUIT_X = 300, QUIT_Y = 290;
constexpr int OK_X = 440, OK_Y = 180;
constexpr int YES_X = 236, YES_Y = 190, NO_X = 360, NO_Y = 190;

// A picture whose top-left pixel differs (the colour key of surfaces).
inline ImageArchiveImage Keyed(const std::string& name, int w, int h, uint8_t g) {
    ImageArchiveImage img = Picture(name, w, h, 200, g, 30);
    img.Pixels[0] = img.Pixels[1] = img.Pixels[2] = 0;
    return img;
}

// Compiles the story text into dir's "story\story.sty".
inline void CompileStory(const std::string& dir, const std::string& script) {
    std::string source = MakeTempDir() + "/story.txt";
    WriteTextFile(source, script);
    std::filesystem::create_directories(dir + "/story");
    RunResult r = RunToolInProcess({"sty", "compile", source, dir + "/story/story.sty"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// The folder: title, name panel, yes/no dialog, day badge, end-of-day panel,
// the sounds the title plays, and the story.
inline std::string MakeTitleFolder(const std::string& story) {
    std::string dir = MakeGameFolder({Picture("家", 640, 480, 10, 20, 30)});
    WriteArchive(dir + "/img/start.im4",
                 {Picture("開始遊戲底圖", 640, 480, 90, 60, 30), Keyed("靈狐誕生", 100, 30, 1),
                  Keyed("繼續修煉", 100, 30, 2), Keyed("翻閱繪捲", 100, 30, 3),
                  Keyed("回主頁面", 100, 30, 4), Keyed("姓名", 300, 120, 5),
                  Keyed("確定", 60, 30, 6)});
    WriteArchive(dir + "/img/yesno.im4", {Picture("是否底", 240, 160, 50, 50, 50),
                                          Keyed("是", 60, 30, 7), Keyed("否", 60, 30, 8)});
    WriteArchive(dir + "/img/day.im4",
                 {Keyed("天數標準尺寸", 90, 50, 9), Keyed("數字", 120, 19, 10)});
    WriteArchive(dir + "/img/propget.im4", {Picture("採集物品說明", 400, 100, 255, 255, 255)});
    std::filesystem::create_directories(dir + "/wav");
    for (const char* wav : {"start", "ES017", "ES018", "ES023"})
        WriteTextFile(dir + "/wav/" + wav + ".wav", ValidWave(44100));
    CompileStory(dir, story);
    return dir;
}

// The state JSON of every frame of a run, taken before it runs.
inline std::vector<std::string> States;

// The plan of a run: input and checks that follow milestones rather than
// frame numbers, so that a frame more or less of a transition breaks
// nothing. Each step waits for its milestone, or acts before the next frame.
// A wait looks at the states from the last milestone or action on: a screen
// or step that lasted a single frame inside a click is found too.
namespace plan {

struct Step {
    std::function<bool(const std::string&)> reached; // null: an action
    std::function<void()> act;
    int* at = nullptr; // where the milestone was found (the States index)
    int frames = 0;    // a wait's limit, an action's frames to run after it
    std::string what;
    bool starts = true; // an action that later waits look after
};
inline std::vector<Step> Steps;
inline size_t Next = 0;
inline int From = 0;   // the first state a wait may find
inline int Waited = 0; // frames waited for the current step
inline int Left = 0;   // frames still to run for the last action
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
        for (int i = From; i <= frame && i < static_cast<int>(States.size()); ++i)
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
inline void AwaitStep(const std::string& name, int* at = nullptr) {
    Await("step", "\"" + name + "\"", at);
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
// Until the condition, read from the game itself, holds before a frame.
inline void AwaitThat(std::function<bool()> condition, const std::string& what, int* at = nullptr) {
    plan::Add({[=](const std::string&) { return condition(); }, nullptr, at, 3000, what});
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
inline void TypeText(const std::string& utf8) {
    Then([=] {
        for (unsigned char c : Big5FromUtf8(utf8, nullptr))
            PlatformPostMessage(WM_CHAR, c, 0);
    });
}

// Adds an input script's lines to the plan, in the automation script's
// words: click, rclick, move, frames, hold, release, type and the waits
// until, until-step, until-story-step and until-region (their frame limits
// are the plan's own). The places' sequences are written once this way, for
// these tests and for the game binary's scripts.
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
            bool down = word == "hold";
            Then([=] { PlatformScriptKey(code, down); });
        } else if (word == "type") {
            TypeText(line.substr(line.find("type") + 5));
        } else if (word == "until") {
            in >> name;
            AwaitScreen(name);
        } else if (word == "until-step") {
            in >> name;
            AwaitStep(name);
        } else if (word == "until-story-step") {
            in >> name;
            AwaitStoryStep(name);
        } else if (word == "until-region") {
            in >> x;
            AwaitRegion(x);
        } else {
            ADD_FAILURE() << "a script line the tests do not run: " << line;
        }
    }
}

// A script's click.
inline std::string ScriptClick(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Runs the plan on dir from setup, which installs the first screen (the
// story file is read again first, since the harness empties the story
// lists), and ends when the plan is done.
inline void Play(const std::string& dir, std::function<void()> setup) {
    States.clear();
    plan::Next = 0;
    plan::From = plan::Waited = plan::Left = 0;
    static std::function<void()> Setup;
    Setup = std::move(setup);
    RunStory(dir, {[] {
                       LoadStoryFile("story\\story.sty");
                       Setup();
                   },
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

// The sounds loaded so far (UTF-8 paths), in the order they were first played.
inline std::vector<std::string> LoadedSounds() {
    std::vector<std::string> out;
    for (const SoundEntry& e : SoundList)
        out.push_back(Utf8FromBig5(e.fileName));
    return out;
}

} // namespace screens_test
