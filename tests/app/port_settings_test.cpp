// The game window's settings in "yunmira.cfg": what the platform is given
// when it starts, and what it gives back when the window goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/port_settings.h"
#include "platform/files.h"
#include "platform/start.h"
#include "tests/support/support.h"

namespace {

// Checks both directions of the window settings: text put in through SetPortSetting is turned into
// PlatformOptions by UsePortWindowSettings, and the keepWindow callback found in those options
// stores the window's last state again. The fixture points XDG_DATA_HOME at a temporary folder and
// restores it afterwards, so the player's own settings are not touched.
class PortWindowSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* home = std::getenv("XDG_DATA_HOME");
        hadHome = home != nullptr;
        // Copied at once, since the setenv below may invalidate the pointer from getenv.
        if (home) savedHome = home;
        setenv("XDG_DATA_HOME", MakeTempDir().c_str(), 1);
        // A new game folder each time: its settings are read afresh.
        ASSERT_TRUE(SetGameDirectory(MakeTempDir()));
    }
    void TearDown() override {
        // A variable that was not set is removed again, as an empty one would not be the same
        // state.
        if (hadHome)
            setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    std::string savedHome;
    bool hadHome = false;
};

TEST_F(PortWindowSettings, TheWindowStartsFromWhatTheFileSays) {
    // In the third case "fit" gives scale 0 and "800 600" has no position, so the whole place
    // counts as unknown. "0" for the full screen is a known no, while "" leaves it unknown.
    struct Case {
        const char* scale;
        const char* gamepad;
        const char* window;
        const char* fullScreen;
        int wantScale;
        bool wantGamepad, wantPlace;
        int w, h, x, y;
        bool wantFullKnown, wantFull;
    } cases[] = {
        {"", "", "", "", 0, false, false, 0, 0, 0, 0, false, false},
        {"2", "1", "800 600 -5 30", "1", 2, true, true, 800, 600, -5, 30, true, true},
        {"fit", "0", "800 600", "0", 0, false, false, 0, 0, 0, 0, true, false},
        {"3", "2", "1280 960 0 0", "", 3, false, true, 1280, 960, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scale) + "|" + c.gamepad + "|" + c.window + "|" + c.fullScreen);
        ASSERT_TRUE(SetGameDirectory(MakeTempDir()));
        SetPortSetting("window-scale", c.scale);
        SetPortSetting("gamepad-mouse", c.gamepad);
        SetPortSetting("window", c.window);
        SetPortSetting("fullscreen", c.fullScreen);
        PlatformOptions o;
        UsePortWindowSettings(&o);
        EXPECT_EQ(o.windowScale, c.wantScale);
        EXPECT_EQ(o.gamepadMouse, c.wantGamepad);
        EXPECT_EQ(o.window.placeKnown, c.wantPlace);
        if (c.wantPlace) {
            EXPECT_EQ(o.window.width, c.w);
            EXPECT_EQ(o.window.height, c.h);
            EXPECT_EQ(o.window.x, c.x);
            EXPECT_EQ(o.window.y, c.y);
        }
        EXPECT_EQ(o.window.fullScreenKnown, c.wantFullKnown);
        EXPECT_EQ(o.window.fullScreen, c.wantFull);
        EXPECT_NE(o.keepWindow, nullptr);
    }
}

TEST_F(PortWindowSettings, WhatTheWindowGivesBackIsWrittenAndWhatItDoesNotKnowStays) {
    SetPortSetting("window", "640 480 1 2");
    SetPortSetting("fullscreen", "1");
    PlatformOptions o;
    UsePortWindowSettings(&o);
    ASSERT_NE(o.keepWindow, nullptr);
    // Both known flags are false by default, so neither stored setting may be overwritten.
    PlatformWindowMemory unknown;
    o.keepWindow(unknown);
    EXPECT_EQ(PortSetting("window"), "640 480 1 2");
    EXPECT_EQ(PortSetting("fullscreen"), "1");
    PlatformWindowMemory seen;
    seen.placeKnown = true;
    seen.width = 1024, seen.height = 768, seen.x = 3, seen.y = -4;
    seen.fullScreenKnown = true;
    o.keepWindow(seen);
    std::vector<uint8_t> bytes;
    // The file itself is read, which shows that keepWindow saves and does not only change the
    // settings in memory. The newlines around each searched line make it match a whole line.
    ASSERT_TRUE(ReadHostFile(PortSettingsPath(), 1 << 16, &bytes));
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\nwindow 1024 768 3 -4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nfullscreen 0\n"), std::string::npos) << text;
}

} // namespace
