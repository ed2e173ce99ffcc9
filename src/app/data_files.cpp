// data_files.cpp: the table of the files each screen opens. Names are the
// ones the screens pass to LoadImageSurface and LoadImageRecord; sounds and
// tables have no names. The pictures that depend on the data (map places,
// items, gathering places, story events) are walked by the data check.
#include "app/data_files.h"

const ScreenDataFile ScreenDataFiles[] = {
    {"title screen",
     "img\\start.im4",
     {"開始遊戲底圖", "靈狐誕生", "繼續修煉", "翻閱繪捲", "回主頁面", "姓名", "確定"}},
    {"title screen", "wav\\start.wav", {}},
    {"title screen", "wav\\ES017.wav", {}},
    {"title screen", "wav\\ES018.wav", {}},
    {"title screen", "wav\\ES023.wav", {}},
    {"yes/no dialog", "img\\yesno.im4", {"是否底", "是", "否"}},
    {"story screen",
     "img\\story.im4",
     {"對話框底", "eye", "卯", "辰", "已", "午", "未", "申", "酉", "戌", "亥", "子"}},
    {"day counter", "img\\day.im4", {"天數標準尺寸", "數字"}},
    {"gathering", "img\\propget.im4", {"採集底", "採集物品說明", "離開", "採集"}},
    {"gathering", "wav\\ES016.wav", {}},
    {"gathering", "wav\\ES017.wav", {}},
    {"world map 1", "img\\map1.im4", {"大地圖"}},
    {"world map 1", "wav\\map1.wav", {}},
    {"world map 2", "img\\map2.im4", {"大地圖"}},
    {"world map 2", "wav\\map2.wav", {}},
    {"game menu", "img\\gameenum.im4", {"跳出欄", "狀態列", "物品欄", "靈狐", "讀取", "系統"}},
    {"game menu", "wav\\ES016.wav", {}},
    {"game menu", "wav\\ES017.wav", {}},
    {"game menu", "wav\\bbb.wav", {}},
    {"status panel", "img\\stuff.im4", {"狀態列底", "離開", "數字"}},
    {"status panel", "wav\\effect.wav", {}},
    {"item panel", "img\\property.im4", {"鍊製物品欄", "離開", "移動鍵", "上", "下"}},
    {"fox book",
     "img\\book.im4",
     {"第一階底", "離開", "第一階下一頁01", "第一階下一頁02", "第二階底1", "下頁", "第二階底2",
      "上頁"}},
    {"fox book", "wav\\ES016.wav", {}},
    {"fox book", "wav\\ES017.wav", {}},
    {"fox book", "wav\\ES022.wav", {}},
    {"level up", "img\\levelup.im4", {"法力等級", "數字"}},
    {"system menu", "img\\syssl.im4", {"存取檔案底", "離開遊戲", "遊戲存檔", "遊戲取檔"}},
    {"sound options", "img\\soundwav.im4", {"系統選項底", "音樂開", "音樂關", "音效開", "音效關"}},
};

const size_t ScreenDataFileCount = sizeof ScreenDataFiles / sizeof ScreenDataFiles[0];
