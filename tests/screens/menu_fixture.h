// menu_fixture.h: a game folder for the game menu and its pages: the menu,
// status, item panel, book, level-up, system menu and sound option pictures
// in colours of their own, their sounds, a piece of music and an item table
// of a chosen length.
#pragma once

#include "game/item_file.h"
#include "input/dik.h"
#include "platform/picture.h"
#include "tests/screens/screens_harness.h"

namespace menu_test {

using namespace screens_test;

// Colours as the presented picture shows them (0xRRGGBB), from Picture's
// blue, green, red.
constexpr uint32_t Rgb(uint8_t b, uint8_t g, uint8_t r) {
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// The pictures' colours (blue, green, red).
constexpr uint8_t MENU_PANEL[3] = {40, 40, 120};
constexpr uint8_t STATUS_BACK[3] = {70, 20, 20};
constexpr uint8_t ITEM_PANEL[3] = {200, 180, 160};
constexpr uint8_t KNOB[3] = {0, 0, 250};
constexpr uint8_t ICON[3] = {0, 250, 0};
constexpr uint8_t FIRST_PAGE[3] = {90, 90, 10};
constexpr uint8_t NEXT_REST[3] = {10, 90, 90};
constexpr uint8_t NEXT_LIT[3] = {10, 200, 200};
constexpr uint8_t NOTICE[3] = {120, 0, 120};
constexpr uint8_t SWITCH_LIT[4][3] = {{1, 101, 201}, {2, 102, 202}, {3, 103, 203}, {4, 104, 204}};

inline ImageArchiveImage Coloured(const std::string& name, int w, int h, const uint8_t* c) {
    return Picture(name, w, h, c[0], c[1], c[2]);
}
// Top-left pixel black: the colour key of the surface.
inline ImageArchiveImage KeyedColour(const std::string& name, int w, int h, const uint8_t* c) {
    ImageArchiveImage img = Coloured(name, w, h, c);
    img.Pixels[0] = img.Pixels[1] = img.Pixels[2] = 0;
    return img;
}

// Points inside the buttons.
constexpr int MENU_X = 560;
constexpr int STATUS_Y = 235, ITEMS_Y = 258, BOOK_Y = 281, SYSTEM_Y = 302, SOUND_Y = 326;
constexpr int STATUS_LEAVE_X = 20, STATUS_LEAVE_Y = 20;
constexpr int PANEL_LEAVE_X = 300, PANEL_LEAVE_Y = 350;
constexpr int UP_X = 305, UP_Y = 90, DOWN_X = 305, DOWN_Y = 305;
constexpr int BOOK_LEAVE_X = 560, BOOK_LEAVE_Y = 430;
constexpr int NEXT_X = 600, NEXT_Y = 270;
constexpr int PAGE_UP_X = 610, PAGE_UP_Y = 200, PAGE_DOWN_X = 610, PAGE_DOWN_Y = 320;
constexpr int SWITCH_X[4] = {240, 275, 360, 395};
constexpr int SWITCH_Y = 230;
constexpr int QUIT_GAME_X = 300, QUIT_GAME_Y = 140, SAVE_X = 235, LOAD_X = 360, SAVE_Y = 190;

// A point inside grid cell k (0..24).
inline int CellX(int k) {
    const int x[5] = {30, 83, 135, 189, 241};
    return x[k % 5] + 10;
}
inline int CellY(int k) {
    const int y[5] = {62, 116, 168, 220, 274};
    return y[k / 5] + 10;
}

// count items, named so that item i of the table (which runs from the
// file's last record to its first) is "物品i", each with a description
// and a green icon.
inline void WriteMenuItems(const std::string& dir, int count) {
    ItemFile file;
    for (int j = 0; j < count; ++j) {
        ItemFileRecord r;
        int i = count - 1 - j;
        r.Name = B5u(("物品" + std::to_string(i)).c_str());
        r.Description = B5u(("物品" + std::to_string(i) + "的「說明」").c_str());
        for (size_t p = 0; p + 2 < r.IconPixels.size(); p += 3) {
            r.IconPixels[p] = ICON[0];
            r.IconPixels[p + 1] = ICON[1];
            r.IconPixels[p + 2] = ICON[2];
        }
        file.Records.push_back(r);
    }
    std::vector<uint8_t> bytes = ItemFileBytes(file);
    WriteTextFile(dir + "/prop.pro", std::string(bytes.begin(), bytes.end()));
}

// One dialogue event for the menu button.
const char* const MENU_STORY = R"(header 0
event "說話"
  place "長老家內"
  ShowText "第一頁[BN]第二頁"
end
)";

// Every archive of the menu and its pages.
inline void WriteMenuArt(const std::string& dir) {
    WriteArchive(dir + "/img/gameenum.im4",
                 {Coloured("跳出欄", 100, 124, MENU_PANEL), Keyed("狀態列", 92, 21, 11),
                  Keyed("物品欄", 92, 21, 12), Keyed("靈狐", 92, 21, 13), Keyed("讀取", 92, 22, 14),
                  Keyed("系統", 92, 21, 15)});
    WriteArchive(dir + "/img/stuff.im4",
                 {Coloured("狀態列底", 640, 480, STATUS_BACK), Keyed("離開", 72, 30, 16),
                  Picture("數字", 200, 14, 250, 250, 250)});
    WriteArchive(dir + "/img/property.im4",
                 {KeyedColour("鍊製物品欄", 420, 480, ITEM_PANEL), Keyed("離開", 56, 24, 17),
                  KeyedColour("移動鍵", 22, 20, KNOB), Keyed("上", 20, 22, 18),
                  Keyed("下", 20, 22, 19)});
    WriteArchive(dir + "/img/book.im4",
                 {Coloured("第一階底", 640, 480, FIRST_PAGE), Keyed("離開", 80, 40, 20),
                  Coloured("第一階下一頁01", 44, 60, NEXT_REST),
                  Coloured("第一階下一頁02", 44, 60, NEXT_LIT),
                  Picture("第二階底1", 640, 480, 30, 31, 32),
                  Picture("第二階底2", 640, 480, 40, 41, 42), Keyed("下頁", 40, 60, 21),
                  Keyed("上頁", 40, 60, 22)});
    WriteArchive(dir + "/img/levelup.im4",
                 {Coloured("法力等級", 284, 110, NOTICE), Picture("數字", 200, 30, 250, 250, 250)});
    WriteArchive(dir + "/img/syssl.im4",
                 {Picture("存取檔案底", 242, 130, 60, 60, 60), Keyed("離開遊戲", 66, 30, 23),
                  Keyed("遊戲存檔", 66, 30, 24), Keyed("遊戲取檔", 66, 30, 25)});
    WriteArchive(dir + "/img/syssl2.im4",
                 {Picture("存入底", 640, 480, 40, 20, 20), Picture("取檔底", 640, 480, 20, 40, 20),
                  Keyed("離開", 88, 36, 26)});
    WriteArchive(dir + "/img/soundwav.im4", {Picture("系統選項底", 242, 160, 60, 60, 60),
                                             Coloured("音樂開", 33, 24, SWITCH_LIT[0]),
                                             Coloured("音樂關", 33, 24, SWITCH_LIT[1]),
                                             Coloured("音效開", 33, 24, SWITCH_LIT[2]),
                                             Coloured("音效關", 33, 24, SWITCH_LIT[3])});
}

// The folder; withMenuPictures false leaves out every archive of the menu
// and its pages.
inline std::string MakeMenuFolder(int itemCount, bool withMenuPictures = true) {
    std::string dir = MakeTitleFolder(MENU_STORY);
    if (withMenuPictures) WriteMenuArt(dir);
    for (const char* wav : {"ES016", "ES022", "bbb", "effect", "song"})
        WriteTextFile(dir + "/wav/" + wav + ".wav", ValidWave(44100));
    WriteMenuItems(dir, itemCount);
    return dir;
}

// A pixel of the last presented picture.
inline uint32_t Shown(int x, int y) {
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Whether the state's hot regions hold the given index.
inline bool HasRegion(const std::string& state, int index) {
    return Key(state, "regions").find("{\"index\":" + std::to_string(index) + ",") !=
           std::string::npos;
}

} // namespace menu_test
