// Fonts on Windows: the Ming face the game asks for is Windows' own where
// it is installed, else AR PL UMing TW: an installed copy (Wine lists the
// Linux machine's fonts among its own) or the one shipped in the fonts
// folder beside the program (the test program has one there, as the zip).
#include <gtest/gtest.h>

#include <string>

#include "platform/big5.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/host_files.h"
#include "platform/host_paths.h"
#include "platform/processes.h"

TEST(WindowsFonts, TheMingFaceIsWindowsOwnOrTheShippedOne) {
    bool windowsHasMing = HostPathKindOf("C:/Windows/Fonts/mingliu.ttc") == HOST_PATH_FILE;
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

TEST(WindowsFonts, AFaceOnlyInTheFontsFolderBesideTheProgramIsFound) {
    // A one-glyph face of a family that no system has, put where the zip
    // puts its Chinese face.
    std::string bdf =
        "STARTFONT 2.1\nFONT -misc-yunmira-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
        "SIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -2\nSTARTPROPERTIES 3\n"
        "FAMILY_NAME \"Yunmira Shipped Test\"\nFONT_ASCENT 14\nFONT_DESCENT 2\n"
        "ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\n"
        "DWIDTH 8 0\nBBX 8 16 0 -2\nBITMAP\n";
    for (int row = 0; row < 16; ++row)
        bdf += "FF\n";
    bdf += "ENDCHAR\nENDFONT\n";
    std::string file = PlatformProgramDirectory() + "/fonts/shipped-test.bdf";
    ASSERT_TRUE(WriteHostFileAtomic(file, bdf.data(), bdf.size()));
    PlatformFont* font = PlatformCreateFont(16, "Yunmira Shipped Test");
    ASSERT_NE(font, nullptr);
    PlatformFontMetrics m = PlatformGetFontMetrics(font);
    EXPECT_EQ(m.family, "Yunmira Shipped Test");
    EXPECT_EQ(m.file, file);
    PlatformDeleteFont(font);
}
