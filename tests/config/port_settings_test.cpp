// The port's own settings, "yunmira.cfg": one "key value" a line, kept so
// that nothing a value or a game folder's name holds can become a line of
// its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/port_settings.h"
#include "platform/files.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

TEST(PortSettings, NoValueOrFolderNameBecomesALineOfItsOwn) {
    std::string root = MakeTempDir();
    ScopedEnvironment dataHome("XDG_DATA_HOME", (root + "/data").c_str());
    // A folder whose name carries a setting after a line break.
    std::string game = root + "/game\nfullscreen 1\nwindow-scale 3";
    fs::create_directories(game);
    ASSERT_TRUE(SetGameDirectory(game));
    ASSERT_TRUE(SetPortSetting("history", "0"));
    EXPECT_FALSE(SetPortSetting("quick-save", "1\nscreenshots 0"));
    EXPECT_FALSE(SetPortSetting("quick-save", "1\r"));
    EXPECT_FALSE(SetPortSetting("two words", "1"));
    EXPECT_FALSE(SetPortSetting("line\nbreak", "1"));
    EXPECT_FALSE(SetPortSetting("", "1"));
    ASSERT_TRUE(SavePortSettings());

    std::string text = ReadTextFile(PortSettingsPath());
    EXPECT_EQ(text, "# Yunmira's own settings for " + GameDirectory().substr(0, root.size()) +
                        "/game\\x0afullscreen 1\\x0awindow-scale 3\nhistory 0\n");
    // Read again from the file, as the next start does.
    ASSERT_TRUE(SetGameDirectory(root));
    ASSERT_TRUE(SetGameDirectory(game));
    EXPECT_EQ(PortSetting("history"), "0");
    EXPECT_EQ(PortSetting("fullscreen"), "");
    EXPECT_EQ(PortSetting("window-scale"), "");
    EXPECT_EQ(PortSetting("quick-save"), "");
    EXPECT_EQ(PortSetting("screenshots"), "");
}

// The numbers of a setting stay within +-1,000,000, whatever the file holds:
// a window place beyond that is no place.
TEST(PortSettings, NumbersBeyondTheirBoundAreNotTaken) {
    std::string game = MakeTempDir();
    ScopedEnvironment dataHome("XDG_DATA_HOME", (game + "/data").c_str());
    ASSERT_TRUE(SetGameDirectory(game));
    struct Case {
        const char* value;
        bool known;
    } cases[] = {
        {"800 600 10 20", true},
        {"800 600 -1000000 1000000", true},
        {"800 600 2147483647 10", false},
        {"800 600 99999999999999999999 1", false},
        {"800 600 10", false},
        {"800 600 10 20 30", false},
        {"800x600 10 20", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SetPortSetting("window", c.value);
        PlatformOptions o;
        UsePortWindowSettings(&o);
        EXPECT_EQ(o.window.placeKnown, c.known) << c.value;
    }
    SetPortSetting("window-scale", "4294967298");
    EXPECT_EQ(PortSettingInt("window-scale", 7), 7);
}
