// The shown language's start gives the in-window message boxes their words:
// the game's own 確定 and 取消, or a translation's.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shown_language.h"
#include "draw/message_box_picture.h"
#include "lang/language.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/start.h"
#include "tests/lang/catalogue_fixture.h"
#include "tests/support/support.h"
#include "ui/game_panel.h"

namespace {

// The box "Quit?" with both buttons, as drawn now.
std::vector<uint8_t> Box() {
    MessageBoxLayout layout;
    EXPECT_TRUE(LayOutMessageBox("Quit?", "Yunmira", 2, &layout));
    PlatformSurface* out = CreateSurface(640, 480, PixelLayout::XRGB8888);
    EXPECT_TRUE(DrawMessageBox(out, "Quit?", "Yunmira", layout, -1));
    std::vector<uint8_t> pixels = out->pixels;
    DestroySurface(out);
    return pixels;
}

// The box with the buttons' words given outright.
std::vector<uint8_t> BoxSaying(const char* ok, const char* cancel) {
    MessageBoxLook look;
    look.ok = ok;
    look.cancel = cancel;
    SetMessageBoxLook(look);
    return Box();
}

} // namespace

TEST(ShownLanguage, TheMessageBoxesAnswerInIt) {
    PlatformOptions o;
    o.headless = true;
    ASSERT_TRUE(PlatformStart(o));
    std::string game = MakeTempDir();
    ASSERT_TRUE(SetGameDirectory(game));
    ForgetGamePanelArt();
    std::filesystem::create_directories(game + "/lang/en");
    ASSERT_TRUE(WriteCatalogue(game + "/lang/en/yunmira.mo",
                               PoEntry("", "確定", "Yes") + PoEntry("", "取消", "No")));
    ASSERT_TRUE(StartShownLanguage(""));
    std::vector<uint8_t> own = Box();
    ASSERT_TRUE(StartShownLanguage("en"));
    std::vector<uint8_t> english = Box();
    EXPECT_EQ(own, BoxSaying("確定", "取消")) << "the game's own words";
    EXPECT_EQ(english, BoxSaying("Yes", "No")) << "the translation's";
    EXPECT_NE(own, english);
    StopLanguage();
    SetMessageBoxLook(MessageBoxLook{});
    PlatformStop();
}
