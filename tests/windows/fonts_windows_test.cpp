// Fonts on Windows: the Ming face the game asks for is Windows' own where
// it is installed, else AR PL UMing TW: an installed copy (Wine lists the
// Linux machine's fonts among its own) or the one shipped in the fonts
// folder beside the program (the test program has one there, as the zip).
#include <gtest/gtest.h>

#include "platform/big5.h"
#include "platform/font.h"
#include "platform/host_files.h"
#include "platform/processes.h"

TEST(WindowsFonts, TheMingFaceIsWindowsOwnOrTheShippedOne) {
    bool windowsHasMing = HostExists("C:/Windows/Fonts/mingliu.ttc");
    for (const char* name : {"新細明體", "PMingLiU", "MingLiU", "細明體"}) {
        PlatformFont* font = PlatformCreateFont(-16, B5(name));
        ASSERT_NE(font, nullptr) << name;
        PlatformFontMetrics m = PlatformGetFontMetrics(font);
        if (windowsHasMing) {
            EXPECT_TRUE(m.family == "PMingLiU" || m.family == "MingLiU")
                << name << ": " << m.family;
        } else {
            EXPECT_EQ(m.family, "AR PL UMing TW") << name;
            EXPECT_EQ(m.file.substr(m.file.size() - 10), "/uming.ttc") << m.file;
            EXPECT_TRUE(m.bitmapStrike) << "UMing's 16 px strike";
        }
        EXPECT_EQ(m.pixelSize, 16);
        PlatformDeleteFont(font);
    }
}

TEST(WindowsFonts, AnUnknownFaceStillGivesAFace) {
    PlatformFont* font = PlatformCreateFont(12, "No Such Face");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(PlatformGetFontMetrics(font).family.empty());
    PlatformDeleteFont(font);
}
