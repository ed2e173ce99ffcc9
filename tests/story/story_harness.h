// story_harness.h: what the story tests share: events built in memory, a
// small game folder, and running the story screen frame by frame through the
// headless main loop in this process.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/mainloop.h"
#include "display/image_archive.h"
#include "game/game_state.h"
#include "game/item_file.h"
#include "game/items.h"
#include "game/screen_images.h"
#include "game/settings.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/start.h"
#include "screens/screens.h"
#include "story/event_runner.h"
#include "story/event_store.h"
#include "story/story_file.h"
#include "story/story_screen.h"
#include "tests/support/support.h"
#include "ui/hotregion.h"

namespace story_test {

// Payloads as the story files hold them.
inline std::vector<uint8_t> Text(const std::string& utf8) {
    std::string b = Big5FromUtf8(utf8, nullptr);
    std::vector<uint8_t> v(b.begin(), b.end());
    v.push_back(0);
    return v;
}
inline std::vector<uint8_t> Int(int32_t value) {
    uint32_t u = static_cast<uint32_t>(value);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}
inline std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
    std::vector<uint8_t> v;
    for (uint16_t w : words) {
        v.push_back(uint8_t(w));
        v.push_back(uint8_t(w >> 8));
    }
    return v;
}

struct Cmd {
    uint32_t type;
    std::vector<uint8_t> payload;
};

// A resident event built from commands; the list keeps it until
// ResetStoryEngine.
inline StoryEvent* MakeEvent(const std::string& name, const std::vector<Cmd>& commands) {
    StoryEvent e;
    e.Name = Big5FromUtf8(name, nullptr);
    for (const Cmd& c : commands)
        AppendCommand(&e, c.type, c.payload);
    PrepareEventChecks(&e);
    ResidentEvents.push_front(std::move(e));
    return &ResidentEvents.front();
}

inline Cmd ShowText(const std::string& t) {
    return {0x07000001, Text(t)};
}
inline Cmd IfFlag(uint16_t flag, uint16_t op, uint16_t value) {
    return {CMD_IF_FLAG, Words({0, flag, op, value})};
}
inline Cmd SetFlag(uint16_t flag, uint16_t value) {
    return {CMD_SET_FLAG, Words({flag, value})};
}
inline Cmd Else() {
    return {CMD_ELSE, {}};
}
inline Cmd EndIf() {
    return {CMD_END_IF, {}};
}

// The layout the tests use: a text box of 400 x 60 at (120, 380), lines of
// 20 pixels.
inline void SetTestLayout() {
    ResetGameSettings();
    GameSettings.TextRect[0] = 120;
    GameSettings.TextRect[1] = 380;
    GameSettings.TextRect[2] = 520;
    GameSettings.TextRect[3] = 440;
    GameSettings.LineHeight = 20;
    GameSettings.Picture2Pos[0] = 300;
    GameSettings.Picture2Pos[1] = 100;
}

// The test layout's text box and lines written as dir's game settings
// ("faxsys.tvx"), for runs of the game binary, whose pages then turn at a
// click inside the box.
inline void WriteTestLayout(const std::string& dir) {
    GameSettingsRecord settings{};
    settings.FontHeight = 16;
    const int32_t box[4] = {120, 380, 520, 440};
    std::copy(box, box + 4, settings.TextRect);
    settings.LineHeight = 20;
    std::vector<uint8_t> bytes = GameSettingsBytes(settings);
    WriteTextFile(dir + "/faxsys.tvx", std::string(bytes.begin(), bytes.end()));
}

// Items by name with their Mana bonus, written as "prop.pro" and loaded.
inline void LoadTestItems(const std::string& dir,
                          const std::vector<std::pair<std::string, int32_t>>& items) {
    ItemFile file;
    for (const auto& [name, mana] : items) {
        ItemFileRecord r;
        r.Name = Big5FromUtf8(name, nullptr);
        r.Numbers[2] = mana;
        file.Records.push_back(r);
    }
    std::vector<uint8_t> bytes = ItemFileBytes(file);
    WriteTextFile(dir + "/prop.pro", std::string(bytes.begin(), bytes.end()));
    LoadItemTable("prop.pro");
}

inline Item* ItemNamed(const std::string& utf8) {
    return FindItem(Big5FromUtf8(utf8, nullptr));
}

// A picture of one colour (B, G, R, A).
inline ImageArchiveImage Picture(const std::string& name, int w, int h, uint8_t b, uint8_t g,
                                 uint8_t r, uint8_t a = 255) {
    ImageArchiveImage img;
    img.Name = Big5FromUtf8(name, nullptr);
    img.Width = w;
    img.Height = h;
    img.Pixels.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.Pixels.size(); i += 4) {
        img.Pixels[i] = b;
        img.Pixels[i + 1] = g;
        img.Pixels[i + 2] = r;
        img.Pixels[i + 3] = a;
    }
    return img;
}

inline void WriteArchive(const std::string& hostPath,
                         const std::vector<ImageArchiveImage>& images) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::vector<uint8_t> bytes = WriteImageArchive(false, images);
    WriteTextFile(hostPath, std::string(bytes.begin(), bytes.end()));
}

// A game folder with "system.tvx", the story screen's images (the dialogue
// box and the menu button), the given story pictures and empty tables.
inline std::string MakeGameFolder(const std::vector<ImageArchiveImage>& storyPictures) {
    std::string dir = MakeTempDir();
    WriteDefaultSystemTvx(dir);
    // The menu button's top-left pixel is its colour key.
    ImageArchiveImage eye = Picture("eye", 40, 20, 9, 9, 9);
    eye.Pixels[0] = eye.Pixels[1] = eye.Pixels[2] = 0;
    WriteArchive(dir + "/img/story.im4", {Picture("對話框底", 320, 100, 0, 0, 128, 128), eye});
    WriteArchive(dir + "/story/story.im4", storyPictures);
    WriteQuietGameData(dir);
    return dir;
}

// Runs the main loop headless in this process on dir. Before the first
// frame: story engine reset, test layout, a fresh game (ResetGame), then
// setup() (which
// starts the event and installs its entry screen). driver(frame) runs before
// each frame, counting from 0; after frames frames the window closes.
struct StoryRun {
    std::function<void()> setup;
    std::function<void(int)> driver;
    int frames = 10;
};

namespace detail {
inline StoryRun* Current = nullptr;
inline uint32_t FirstFrame = 0;
inline int LastDriven = -1;
inline bool Hook() {
    int frame = static_cast<int>(FrameCount - FirstFrame);
    if (frame != LastDriven) {
        LastDriven = frame;
        if (frame == 0) {
            ReleaseScreenImages();
            ResetStoryEngine();
            SetTestLayout();
            ResetGame();
            Current->setup();
        }
        if (Current->driver) Current->driver(frame);
        if (frame >= Current->frames) PlatformPostMessage(WM_CLOSE, 1, 0);
    }
    return !PlatformPeekMessage();
}
} // namespace detail

inline void RunStory(const std::string& dir, StoryRun run) {
    PlatformOptions o;
    o.headless = true;
    ASSERT_TRUE(PlatformStart(o));
    PlatformScriptAnswer(IDOK);
    PlatformScriptMouse(0, 0);
    ASSERT_TRUE(SetGameDirectory(dir));
    detail::Current = &run;
    detail::FirstFrame = FrameCount;
    detail::LastDriven = -1;
    SetFrameHook(detail::Hook);
    RunGame();
    SetFrameHook(nullptr);
    // A folder whose one-copy lock an earlier run of this process holds
    // never starts: a run without a frame would check nothing.
    EXPECT_GE(detail::LastDriven, 0) << "the game never ran on " << dir;
    ReleaseScreenImages();
    ResetStoryEngine();
    PlatformStop();
}

// The message boxes shown since the log had `from` entries, as UTF-8 texts.
inline std::vector<std::string> MessagesSince(size_t from) {
    std::vector<std::string> out;
    const auto& log = PlatformMessageLog();
    for (size_t i = from; i < log.size(); ++i)
        out.push_back(Utf8FromBig5(log[i].text));
    return out;
}

inline std::string B5u(const char* utf8) {
    return Big5FromUtf8(utf8, nullptr);
}

} // namespace story_test
