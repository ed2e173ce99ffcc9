// A game folder made with the content tools (story script compiled by
// "sty compile", pictures packed from PNG files by "im4 pack"), its story
// file loaded as the resident events, and an event run on the story screen
// through the headless main loop; the state JSON is checked between frames.
#include "tests/story/story_harness.h"

#include "app/state_json.h"
#include "platform/input.h"
#include "platform/png.h"
#include "screens/screens.h"

using namespace story_test;

namespace {

int Returned() {
    return 0;
}

void WritePng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    ASSERT_TRUE(WritePngRgba(path, w, h, rgba.data()));
}

// Packs the PNG files of a fresh folder into archive.
void Pack(const std::string& dir, const std::string& archive,
          const std::vector<std::tuple<std::string, int, int>>& pictures) {
    std::string png = MakeTempDir();
    for (const auto& [name, w, h] : pictures)
        WritePng(png + "/" + name + ".png", w, h, 40, 80, 120);
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + archive).parent_path());
    RunResult r = RunProgram(ToolBinary(), {"im4", "pack", png, dir + "/" + archive});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

std::string Compile(const std::string& dir, const std::string& script) {
    std::string source = MakeTempDir() + "/story.txt";
    WriteTextFile(source, script);
    std::filesystem::create_directories(dir + "/story");
    RunResult r = RunProgram(ToolBinary(), {"sty", "compile", source, dir + "/story/story.sty"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.err;
}

std::string Folder(const std::string& script) {
    std::string dir = MakeTempDir();
    WriteDefaultSystemTvx(dir);
    Pack(dir, "img/story.im4", {{"對話框底", 320, 100}, {"eye", 40, 20}});
    Pack(dir, "story/story.im4", {{"家", 640, 480}});
    Compile(dir, script);
    WriteQuietGameData(dir);
    return dir;
}

// Loads the compiled file and starts the named event, as a screen does.
void StartCompiled(const char* name) {
    LoadStoryFile("story\\story.sty");
    ASSERT_TRUE(StartEvent(nullptr, B5u(name).c_str(), Returned, 1));
    SetScreen(EnterStoryClean);
}

struct Seen {
    std::vector<std::string> json; // the state before each frame
};

} // namespace

TEST(StoryScript, AMorningEventRunsThroughItsChoicesAndBranches) {
    std::string dir = Folder(R"(header 0
event "早上"
  SetPicture1 "家"
  AddMoney 50
  SetFlag 5 7
  ShowText "早安，AAAAAAAA。AAAAAAAA今天好嗎？"
  Select "今天要做什麼？"
    Option "去採集"
      SetFlag 12 1
      EndOption
    Option "休息"
      AddMana 5
    Option "睡覺"
      SetFlag 13 1
      EndOption
  EndSelect
  IfValue Flag 12 == 1
    ShowText "出發"
  Else
    IfValue Mana > 4
      ShowText "睡飽了"
    Else
      ShowText "還是累"
    EndIf
  EndIf
  IfValue Money > 10000
    AddSin 1
  EndIf
end
)");
    static Seen seen;
    seen.json.clear();
    RunStory(dir, {[] {
                       std::strcpy(GameState.FoxName, B5u("小白").c_str());
                       StartCompiled("早上");
                   },
                   [](int frame) {
                       seen.json.push_back(StateJson());
                       if (frame == 4) PlatformScriptMouse(200, 400);
                       if (frame == 4 || frame == 8) PlatformScriptButton(0, true);
                       if (frame == 5 || frame == 9) PlatformScriptButton(0, false);
                       // Row 2: "休息", a branch without EndOption.
                       if (frame == 8) PlatformScriptMouse(200, 425);
                   },
                   20});
    const std::vector<std::string>& j = seen.json;
    ASSERT_GE(j.size(), 20u);
    // EnterStoryClean, EnterStory, then the first frame of the story.
    EXPECT_EQ(JsonKey(j[3], "screen"), "\"StoryScreen\"");
    EXPECT_EQ(JsonKey(j[3], "money"), "550");
    EXPECT_EQ(JsonKey(j[3], "running_event"), "\"早上\"");
    EXPECT_EQ(JsonKey(j[3], "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(JsonKey(j[3], "dialogue"), "\"早安，小白。小白今天好嗎？\"");
    EXPECT_EQ(JsonKey(j[3], "flags").substr(0, 12), "[0,0,0,0,0,7");
    // The click of frame 4 passes the page: the choice waits from frame 5 on.
    EXPECT_EQ(JsonKey(j[6], "story_step"), "\"ChoiceStep\"");
    EXPECT_EQ(JsonKey(j[6], "choices"), "[\"今天要做什麼？\",\"去採集\",\"休息\",\"睡覺\"]");
    EXPECT_EQ(JsonKey(j[6], "dialogue"), "null");
    // "休息" runs on into the branch of "睡覺", then the nested IF of the
    // Else branch.
    EXPECT_EQ(JsonKey(j[10], "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(JsonKey(j[10], "dialogue"), "\"睡飽了\"");
    EXPECT_EQ(JsonKey(j[10], "mana"), "5");
    EXPECT_EQ(JsonKey(j[10], "choices"), "[]");
    EXPECT_EQ(StoryFlags[12], 0);
    EXPECT_EQ(StoryFlags[13], 1);
    EXPECT_EQ(JsonKey(j[10], "sin"), "0");
    EXPECT_EQ(JsonKey(j[10], "messages"), JsonKey(j[0], "messages")) << "no message box";
}

TEST(StoryScript, AMissingEndIfIsReportedAndTheEventGoesOn) {
    std::string dir = Folder(R"(header 0
event "沒結尾"
  IfValue Money > 10000
    SetFlag 20 1
  SetFlag 21 1
end
)");
    static std::string last;
    RunStory(dir, {[] { StartCompiled("沒結尾"); }, [](int) { last = StateJson(); }, 5});
    EXPECT_EQ(JsonKey(last, "screen"), "null") << "the test's return screen has no name";
    std::string m = JsonKey(last, "messages");
    const std::string box = "{\"caption\":\"Yunmira\",\"text\":\"找不到ELSE或ENDIF\"}]";
    EXPECT_EQ(m.substr(m.size() - box.size()), box);
    EXPECT_EQ(StoryFlags[20], 1);
    EXPECT_EQ(StoryFlags[21], 1);
    EXPECT_EQ(JsonKey(last, "running_event"), "null");
}
