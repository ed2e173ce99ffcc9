// places_fixture.h: a game folder for the places' own screens: the map's
// folder with an item table of recipes and prices, the workroom's, the
// item panel's, the task board's and the shop's pictures and sounds, the
// place pictures, and the story files of the board, the shops and two
// villagers, compiled with the project's tool.
#pragma once

#include "game/random.h"
#include "tests/screens/map_fixture.h"

namespace places_test {

using namespace map_test;

// The item table in table order (the file holds it reversed): what each is
// made of, its refining hours and level, its mana bonus and its prices.
struct PlaceItem {
    const char* Name;
    const char* Left;
    const char* Right;
    int Hours, Level, Mana, Buy, Sell;
};
inline const PlaceItem PlaceItems[] = {
    {"露水", nullptr, nullptr, 0, 0, 0, 20, 8},  {"松果", nullptr, nullptr, 0, 0, 0, 15, 6},
    {"靈芝", nullptr, nullptr, 0, 0, 0, 500, 0}, {"桃花露", "露水", "松果", 7, 1, 0, 200, 90},
    {"靈芝丹", "靈芝", "松果", 3, 3, 0, 0, 100}, {"月光石", nullptr, nullptr, 0, 0, 0, 0, 30},
    {"蓮子", nullptr, nullptr, 0, 0, 0, 40, 16},
};
constexpr int PlaceItemCount = 7;

inline int ItemIndex(const char* utf8) {
    for (int i = 0; i < PlaceItemCount; ++i)
        if (std::string(PlaceItems[i].Name) == utf8) return i;
    return -1;
}

// The item panel's cell of table item i (from the first row) and a point
// inside it.
inline int CellX(int i) {
    const int xs[5] = {30, 83, 135, 189, 241};
    return xs[i % 5] + 10;
}
inline int CellY(int i) {
    const int ys[5] = {62, 116, 168, 220, 274};
    return ys[i / 5] + 10;
}

// Points inside the buttons of each screen.
constexpr int WR_LEAVE_X = 60, WR_LEAVE_Y = 35, WR_PUT_X = 20, WR_PUT_Y = 200;
constexpr int WR_SWAP_LEFT_X = 330, WR_SWAP_LEFT_Y = 307, WR_BOOK_X = 580, WR_BOOK_Y = 20;
constexpr int TB_ACCEPT_X = 254, TB_ACCEPT_Y = 138, TB_STROLL_X = 335, TB_STROLL_Y = 138;
constexpr int TB_GREET_X = 232, TB_GREET_Y = 186, TB_HANDIN_X = 356, TB_HANDIN_Y = 186;
constexpr int SH_CHAT_X = 295, SH_CHAT_Y = 138, SH_BUY_X = 231, SH_BUY_Y = 186;
constexpr int SH_SELL_X = 354, SH_SELL_Y = 186, SH_LEAVE_X = 297, SH_LEAVE_Y = 159;
inline int GoodX(int i) {
    const int xs[5] = {30, 82, 134, 189, 241};
    return xs[i] + 10;
}
constexpr int GOOD_Y = 85;
// A click inside the dialogue's text box turns a page.
constexpr int TALK_X = 300, TALK_Y = 400;

// A dialogue page turned: once it is shown, a click on its text.
inline std::string Page() {
    return "until-story-step DialogueStep\n" + ScriptClick(TALK_X, TALK_Y);
}

// The task board's greeting turned: the board's buttons.
inline std::string BoardGreeting() {
    return Page() + "until-step TaskStep\n";
}

// A shop's greeting turned: its menu of three buttons.
inline std::string ShopGreeting() {
    return Page() + "until-step ShopStep\n";
}

// The shop's "買個東西": the goods page.
inline std::string TheGoods() {
    return ScriptClick(SH_BUY_X, SH_BUY_Y) + "until-step BuyStep\n";
}

// peachHours: the hours of 桃花露 (7 unless a test needs a shorter day).
inline void WritePlaceItems(const std::string& dir, int peachHours = 7) {
    ItemFile file;
    for (int i = PlaceItemCount - 1; i >= 0; --i) {
        const PlaceItem& p = PlaceItems[i];
        ItemFileRecord r;
        r.Name = B5u(p.Name);
        r.Picture = B5u(p.Name);
        r.Description = B5u((std::string(p.Name) + "的說明").c_str());
        if (p.Left) r.Ingredients[0] = B5u(p.Left);
        if (p.Right) r.Ingredients[1] = B5u(p.Right);
        r.Numbers[0] = std::string(p.Name) == "桃花露" ? peachHours : p.Hours;
        r.Numbers[1] = p.Level;
        r.Numbers[2] = p.Mana;
        r.Numbers[7] = p.Buy;
        r.Numbers[9] = p.Sell;
        for (size_t k = 0; k < r.IconPixels.size(); k += 3) {
            r.IconPixels[k] = uint8_t(30 * i);
            r.IconPixels[k + 1] = 200;
            r.IconPixels[k + 2] = uint8_t(255 - 30 * i);
        }
        file.Records.push_back(r);
    }
    std::vector<uint8_t> bytes = ItemFileBytes(file);
    WriteTextFile(dir + "/prop.pro", std::string(bytes.begin(), bytes.end()));
}

// 蹇山 finds 松果 at rolls below 70, 渙水 always 露水.
inline void WritePlaceGatherTable(const std::string& dir) {
    GatherFile file;
    auto place = [&](const char* name, std::vector<std::pair<const char*, int>> entries) {
        GatherFileRecord r;
        r.Name = B5u(name);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            GatherFileEntry e;
            e.ItemName = B5u(it->first);
            e.Weight = it->second;
            r.Entries.push_back(e);
        }
        file.Records.push_back(r);
    };
    place("蹇山", {{"松果", 70}});
    place("渙水", {{"露水", 100}});
    for (const char* p : {"靈狐洞", "碧喜溫泉", "幻異寶居", "萬利商行", "玲瓏塔", "長老家內"})
        place(p, {});
    std::vector<uint8_t> bytes = GatherFileBytes(file);
    std::filesystem::create_directories(dir + "/vg");
    WriteTextFile(dir + "/vg/vg.vg", std::string(bytes.begin(), bytes.end()));
}

inline void WritePlaceArt(const std::string& dir) {
    WriteArchive(dir + "/img/workroom.im4",
                 {Picture("煉製背景", 640, 480, 40, 30, 20), Keyed("離開", 60, 30, 21),
                  Keyed("更換左", 100, 30, 22), Keyed("更換右", 100, 30, 23),
                  Keyed("放人材料", 100, 30, 24), Picture("煉製開始", 100, 30, 250, 10, 10),
                  Picture("指針左", 40, 40, 10, 250, 10), Picture("指針右", 40, 40, 10, 10, 250),
                  Keyed("天書", 40, 40, 25), Picture("練金爐一", 100, 80, 0, 100, 250),
                  Picture("練金爐二", 100, 80, 0, 200, 250), Picture("失敗", 120, 96, 90, 90, 90)});
    WriteArchive(dir + "/img/property.im4",
                 {Keyed("鍊製物品欄", 340, 380, 31), Keyed("離開", 60, 30, 32),
                  Keyed("移動鍵", 20, 20, 33), Keyed("上", 20, 20, 34), Keyed("下", 20, 20, 35)});
    WriteArchive(dir + "/img/task.im4", {Picture("任務底圖", 240, 130, 60, 80, 60),
                                         Keyed("接受任務", 70, 30, 41), Keyed("來晃晃", 70, 30, 42),
                                         Keyed("問候", 70, 30, 43), Keyed("交付任務", 70, 30, 44)});
    ImageArchiveImage goods = Picture("賣物品欄", 640, 480, 240, 240, 240);
    for (size_t i = 0; i < goods.Pixels.size(); i += 4)
        if ((i / 4) % 640 >= 440) goods.Pixels[i] = goods.Pixels[i + 1] = goods.Pixels[i + 2] = 0;
    // Black is the key: the right of the screen shows the shop's picture.
    goods.Pixels[0] = goods.Pixels[1] = goods.Pixels[2] = 0;
    WriteArchive(dir + "/img/shop.im4",
                 {Picture("買賣底", 240, 130, 60, 60, 80), goods, Keyed("隨便看看", 70, 30, 51),
                  Keyed("買個東西", 70, 30, 52), Keyed("賣個東西", 70, 30, 53),
                  Keyed("離開", 70, 30, 54)});
    std::vector<ImageArchiveImage> pictures;
    for (int i = 0; i < PlaceItemCount; ++i)
        pictures.push_back(Picture(PlaceItems[i].Name, 120, 96, 0, uint8_t(30 * i), 200));
    WriteArchive(dir + "/img/propimg2.im4", pictures);
    WriteArchive(dir + "/img/village.im4",
                 {Picture("蹇山", 640, 480, 0, 0, 90), Picture("碧喜溫泉", 640, 480, 90, 0, 0),
                  Picture("幻異寶居", 640, 480, 0, 90, 0),
                  Picture("萬利商行", 640, 480, 0, 90, 90)});
    for (const char* wav : {"ES019", "ES020", "ES021", "ccc", "bbb"})
        WriteTextFile(dir + "/wav/" + wav + ".wav", ValidWave(2205));
}

// Compiles a story script into dir's "story\NAME.sty".
inline void CompileStoryFile(const std::string& dir, const std::string& name,
                             const std::string& script) {
    std::string source = MakeTempDir() + "/" + name + ".txt";
    WriteTextFile(source, script);
    std::filesystem::create_directories(dir + "/story");
    RunResult r = RunToolInProcess({"sty", "compile", source, dir + "/story/" + name + ".sty"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// A story file of one-page events named as given, each saying its name.
inline std::string Talks(std::initializer_list<const char*> names, const char* extra = "") {
    std::string s = "header 0\n";
    for (const char* n : names)
        s += std::string("event \"") + n + "\"\n" + extra + "  ShowText \"" + n + "\"\nend\n";
    return s;
}

// The tasks: "送露水" from level 1 needs 桃花露 and 蓮子 and pays 300 money;
// "找靈芝" from level 4 needs 靈芝.
inline const char* const OFFERS = R"(header 0
event "送露水"
  flag 10 1
  ShowText "送露水"
end
event "找靈芝"
  flag 10 4
  ShowText "找靈芝"
end
)";
inline const char* const COMPLETIONS = R"(header 0
event "找靈芝"
  items "靈芝,"
  ShowText "找靈芝完成"
  AddFame 9
end
event "送露水"
  items "桃花露,蓮子,"
  ShowText "送露水完成"
  AddMoney 300
  AddFame 5
end
)";

inline void WritePlaceStories(const std::string& dir) {
    CompileStoryFile(dir, "taskinit", Talks({"歡迎"}));
    CompileStoryFile(dir, "taskget", OFFERS);
    CompileStoryFile(dir, "taskgok", Talks({"接了"}));
    CompileStoryFile(dir, "taskgno", Talks({"不接"}));
    CompileStoryFile(dir, "taskok", COMPLETIONS);
    CompileStoryFile(dir, "taskno", Talks({"送露水", "找靈芝"}, "  AddCharm 1\n"));
    CompileStoryFile(dir, "tasktalk", Talks({"閒聊"}));
    CompileStoryFile(dir, "shopin1", Talks({"寶居歡迎"}));
    CompileStoryFile(dir, "shopta1", Talks({"寶居閒聊"}));
    CompileStoryFile(dir, "shopout1", Talks({"寶居再見"}));
    CompileStoryFile(dir, "shopin2", Talks({"商行歡迎"}));
    CompileStoryFile(dir, "shopta2", Talks({"商行閒聊"}));
    CompileStoryFile(dir, "shopout2", Talks({"商行再見"}));
    CompileStoryFile(dir, "role3", Talks({"塔靈說話"}));
    CompileStoryFile(dir, "role7", Talks({"守門人說話"}));
}

// The resident story: the first morning, and the fallbacks.
inline const char* const PLACE_STORY = R"(header 0
event "第一天"
  place "長老家內"
  month 3
  day 1
  hours 5 6
  ShowText "早安"
end
event "系統對話"
  month 12
  ShowText "沒有人"
end
event "接任務"
  month 12
  ShowText "沒有委託"
end
)";

inline std::string MakePlacesFolder(const char* story = PLACE_STORY) {
    std::string dir = MakeMapFolder(story);
    WritePlaceItems(dir);
    WritePlaceGatherTable(dir);
    WritePlaceArt(dir);
    WritePlaceStories(dir);
    return dir;
}

// The event a LoadStoryEvent without a name takes from a file of count
// events (the names are not empty): the next random value decides.
inline int DrawnPosition(int count) {
    return NextRandom() % count;
}

// A text as the state JSON quotes it.
inline std::string Q(const char* utf8) {
    return std::string("\"") + utf8 + "\"";
}

// The indices of the hot regions a frame's state lists, each followed by a
// blank.
inline std::string Regions(int frame) {
    std::string r = Key(frame, "regions"), out;
    for (size_t at = r.find("\"index\":"); at != std::string::npos;
         at = r.find("\"index\":", at + 1))
        out += r.substr(at + 8, r.find(',', at) - at - 8) + " ";
    return out;
}

// The item of a name written in UTF-8.
inline Item* Named(const char* utf8) {
    return FindItem(B5u(utf8));
}

} // namespace places_test
