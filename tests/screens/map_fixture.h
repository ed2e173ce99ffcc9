// map_fixture.h: a game folder for the world map and gathering: both maps'
// pictures, the fox's figure file, the place pictures, the gathering panel
// and buttons, two items and the gathering places.
#pragma once

#include "display/figure_file.h"
#include "game/gather_file.h"
#include "game/item_file.h"
#include "game/random.h"
#include "tests/screens/screens_harness.h"

namespace map_test {

using namespace screens_test;

// A point inside each place's 40 x 30 highlight, and the buttons.
inline int PlaceX(int x) {
    return x + 5;
}
inline int PlaceY(int y) {
    return y + 5;
}
constexpr int LEAVE_X = 355, LEAVE_Y = 186, GATHER_X = 231, GATHER_Y = 186;

// The weights of 蹇山, in the order the game walks them: 30 for "松果",
// then 50 for "露水"; the rest finds nothing. 渙水 names an item the table
// lacks.
inline void WriteGatherTable(const std::string& dir) {
    GatherFile file;
    auto place = [&](const char* name, std::vector<std::pair<const char*, int>> entries) {
        GatherFileRecord r;
        r.Name = B5u(name);
        // The file lists them in reverse: each entry read goes in front.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            GatherFileEntry e;
            e.ItemName = B5u(it->first);
            e.Weight = it->second;
            r.Entries.push_back(e);
        }
        file.Records.push_back(r);
    };
    place("蹇山", {{"松果", 30}, {"露水", 50}});
    place("渙水", {{"龍鱗", 100}});
    place("明夷仙洞一", {});
    place("明夷仙洞二", {});
    place("八卦亭", {{"露水", 100}});
    place("長老家內", {});
    place("靈狐洞", {});
    std::vector<uint8_t> bytes = GatherFileBytes(file);
    std::filesystem::create_directories(dir + "/vg");
    WriteTextFile(dir + "/vg/vg.vg", std::string(bytes.begin(), bytes.end()));
}

inline void WriteItems(const std::string& dir) {
    ItemFile file;
    for (const char* name : {"松果", "露水"}) {
        ItemFileRecord r;
        r.Name = B5u(name);
        r.Picture = B5u(name);
        r.Description = B5u((std::string(name) + "的說明").c_str());
        file.Records.push_back(r);
    }
    std::vector<uint8_t> bytes = ItemFileBytes(file);
    WriteTextFile(dir + "/prop.pro", std::string(bytes.begin(), bytes.end()));
}

// One texture, five one-layer animations of two 100 ms frames, each a
// 20 x 20 quad above the figure's position.
inline void WriteFigureFile(const std::string& dir) {
    FigureFileData data;
    FigureTextureData t;
    t.Name = "fox";
    t.Pixels.assign(FigureTexturePixelBytes, 0xFF);
    data.Textures.push_back(t);
    for (const char* name : {"等待", "右下", "右上", "左上", "左下"}) {
        FigureAnimationData a;
        a.Name = B5u(name);
        a.FrameCount = 2;
        a.FrameDuration = 100;
        FigureFrameItem f;
        f.SrcBlend = 5;
        f.DestBlend = 6;
        f.Diffuse = 0xFF00FF00;
        f.Tu1 = f.Tv1 = 1;
        f.X0 = -10;
        f.Y0 = -20;
        f.X1 = 10;
        f.Y1 = 0;
        a.Layers.push_back({"fox", {f, f}});
        data.Animations.push_back(a);
    }
    std::vector<uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(::WriteFigureFile(data, &bytes, &why)) << why;
    std::filesystem::create_directories(dir + "/par");
    WriteTextFile(dir + "/par/leader.par", std::string(bytes.begin(), bytes.end()));
}

inline void WriteMapPictures(const std::string& dir) {
    const char* one[] = {"靈狐洞", "幻異寶居", "長老家外", "長老家內", "明夷仙洞一", "玲瓏塔",
                         "蹇山",   "無妄森林", "無妄一角", "歸妹大澤", "渙水",       "碧喜溫泉"};
    const char* two[] = {"明夷仙洞二", "狐仙廟外", "狐仙廟內", "八卦亭",
                         "萬利商行",   "市集",     "廂房"};
    std::vector<ImageArchiveImage> m1 = {Picture("大地圖", 640, 480, 0, 80, 0)};
    for (const char* p : one)
        m1.push_back(Keyed(p, 40, 30, 200));
    std::vector<ImageArchiveImage> m2 = {Picture("大地圖", 640, 480, 80, 0, 0)};
    for (const char* p : two)
        m2.push_back(Keyed(p, 40, 30, 200));
    WriteArchive(dir + "/img/map1.im4", m1);
    WriteArchive(dir + "/img/map2.im4", m2);
    WriteArchive(dir + "/img/village.im4",
                 {Picture("蹇山", 640, 480, 0, 0, 90), Picture("蹇山_夜", 640, 480, 0, 0, 20),
                  Picture("八卦亭_夜", 640, 480, 0, 0, 20)});
    WriteArchive(dir + "/img/propget.im4", {Picture("採集物品說明", 400, 100, 255, 255, 255),
                                            Picture("採集底", 240, 160, 60, 60, 60),
                                            Keyed("離開", 60, 30, 11), Keyed("採集", 60, 30, 12)});
    WriteArchive(dir + "/img/propimg2.im4",
                 {Picture("松果", 100, 100, 0, 100, 200), Picture("露水", 100, 100, 200, 100, 0)});
    for (const char* wav : {"map1", "map2", "ES016"})
        WriteTextFile(dir + "/wav/" + wav + ".wav", ValidWave(2205));
}

// The places' scripted sequences (Script), shared by the screens' tests and
// the flows through the game binary.

// The map's prompt clicked away: the map waits for a place.
inline std::string ToTheMap() {
    return "until PromptWait\n" + ScriptClick(10, 10) + "until MapFrame\n";
}

// Then the place whose highlight has its corner at (x, y): the fox walks
// there.
inline std::string GoTo(int x, int y) {
    return ToTheMap() + ScriptClick(PlaceX(x), PlaceY(y));
}

// At a gathering place: 採集, then the result clicked away; *result is the
// result's page. What follows is the caller's: the menu again, an event, the
// end of the day.
inline void GatherAndClickAway(int* result = nullptr) {
    ClickAt(GATHER_X, GATHER_Y);
    AwaitStep("GatherResultStep", result);
    ClickAt(10, 10);
}

// At a gathering place: 採集, the result clicked away, the menu again.
inline std::string Gather() {
    return ScriptClick(GATHER_X, GATHER_Y) + "until-step GatherResultStep\n" + ScriptClick(10, 10) +
           "until-step GatherStep\n";
}

// A story with no event of the map's places.
inline const char* const NO_EVENTS = R"(header 0
event "別處"
  place "無處"
  ShowText "無"
end
)";

// Map 1 opened with the fox at place (null: none) at the hour of day
// dayCount, the random generator started from seed.
inline void StartOnMap(const char* place, int hour, int dayCount, uint32_t seed = 1) {
    CurrentPlace = place ? B5(place) : nullptr;
    GameState.Hour = hour;
    GameState.DayCount = dayCount;
    GameState.Day = dayCount;
    SeedRandom(seed);
    SetScreen(OpenMap1);
}

inline std::string MakeMapFolder(const std::string& story) {
    std::string dir = MakeTitleFolder(story);
    WriteGatherTable(dir);
    WriteItems(dir);
    WriteFigureFile(dir);
    WriteMapPictures(dir);
    return dir;
}

} // namespace map_test
