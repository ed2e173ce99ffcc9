// A game folder made with the content tools (story script compiled by
// "sty compile", pictures packed from PNG files by "im4 pack"), its story
// file loaded as the resident events, and an event run on the story screen
// through the headless main loop; the state JSON is checked at the
// milestones of the run.
#include "tests/story/story_plan.h"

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
    int talk = -1, choice = -1, rest = -1;
    AwaitStoryStep("DialogueStep", &talk);
    ClickAt(200, 400);
    AwaitStoryStep("ChoiceStep", &choice);
    ClickAt(200, 425); // row 2: "休息", a branch without EndOption
    AwaitNextPage(&rest);
    RunPlan(dir, [] {
        std::strcpy(GameState.FoxName, B5u("小白").c_str());
        StartCompiled("早上");
    });
    EXPECT_EQ(Key(talk, "screen"), "\"StoryScreen\"");
    EXPECT_EQ(Key(talk, "money"), "550");
    EXPECT_EQ(Key(talk, "running_event"), "\"早上\"");
    EXPECT_EQ(Key(talk, "dialogue"), "\"早安，小白。小白今天好嗎？\"");
    EXPECT_EQ(Key(talk, "flags").substr(0, 12), "[0,0,0,0,0,7");
    // The click passes the page: the choice waits.
    EXPECT_EQ(Key(choice, "choices"), "[\"今天要做什麼？\",\"去採集\",\"休息\",\"睡覺\"]");
    EXPECT_EQ(Key(choice, "dialogue"), "null");
    // "休息" runs on into the branch of "睡覺", then the nested IF of the
    // Else branch.
    EXPECT_EQ(Key(rest, "story_step"), "\"DialogueStep\"");
    EXPECT_EQ(Key(rest, "dialogue"), "\"睡飽了\"");
    EXPECT_EQ(Key(rest, "mana"), "5");
    EXPECT_EQ(Key(rest, "choices"), "[]");
    EXPECT_EQ(StoryFlags[12], 0);
    EXPECT_EQ(StoryFlags[13], 1);
    EXPECT_EQ(Key(rest, "sin"), "0");
    EXPECT_EQ(Key(rest, "messages"), Key(0, "messages")) << "no message box";
}

TEST(StoryScript, AMissingEndIfIsReportedAndTheEventGoesOn) {
    std::string dir = Folder(R"(header 0
event "沒結尾"
  IfValue Money > 10000
    SetFlag 20 1
  SetFlag 21 1
end
)");
    int end = -1;
    AwaitThat([] { return CurrentScreenProc == Returned; }, "the event's return screen", &end);
    RunPlan(dir, [] { StartCompiled("沒結尾"); });
    std::string last = end >= 0 ? States[end] : "";
    EXPECT_EQ(JsonKey(last, "screen"), "null") << "the test's return screen has no name";
    std::string m = JsonKey(last, "messages");
    const std::string box = "{\"caption\":\"Yunmira\",\"text\":\"找不到ELSE或ENDIF\"}]";
    EXPECT_EQ(m.substr(m.size() - box.size()), box);
    EXPECT_EQ(StoryFlags[20], 1);
    EXPECT_EQ(StoryFlags[21], 1);
    EXPECT_EQ(JsonKey(last, "running_event"), "null");
}
