// Whole story flows: an event started in this process runs on the story
// screen through the headless main loop, frame by frame, with scripted
// clicks and keys; the state, the state JSON and the presented picture are
// checked between frames.
#include "tests/story/story_harness.h"

#include "app/state_json.h"
#include "input/dik.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "screens/screens.h"
#include "story/gallery_pictures.h"
#include "story/story_screen.h"

using namespace story_test;

namespace {

int Returned() {
    return 0;
}

// A pixel of the presented picture as 0xRRGGBB.
uint32_t PixelOf(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
uint32_t Pixel(int x, int y) {
    return PixelOf(PlatformLastPictureRgba(), x, y);
}
int GreenPixelsTopLeft() {
    std::vector<uint8_t> rgba = PlatformLastPictureRgba();
    int green = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            green += PixelOf(rgba, x, y) == 0x00FF00u;
    return green;
}

bool Contains(const std::string& json, const std::string& part) {
    return json.find(part) != std::string::npos;
}

// Starts the event with the commands and installs the entry screen, as the
// screens do.
void Start(const std::vector<Cmd>& commands, ScreenProc entry = EnterStory) {
    ASSERT_TRUE(StartEvent(MakeEvent("flow", commands), nullptr, Returned, 1));
    SetScreen(entry);
}

void Press(int x, int y) {
    PlatformScriptMouse(x, y);
    PlatformScriptButton(0, true);
}
void Lift() {
    PlatformScriptButton(0, false);
}

std::string Page() {
    return DialoguePage ? Utf8FromBig5(DialoguePage) : "";
}

constexpr uint32_t BG = 0xC81E0A, FOX = 0x00C800;

} // namespace

// Frame 0 runs EnterStory, frame 1 is the story screen's first.
TEST(StoryFlow, PictureMoneyFlagAndTextTakeEffectInOneFrame) {
    std::string dir = MakeGameFolder(
        {Picture("bg", 640, 480, 0x0A, 0x1E, 0xC8), Picture("fox", 50, 50, 0, 0xC8, 0)});
    std::vector<std::string> failures;
    RunStory(dir, {[] {
                       Start({{CMD_SET_PICTURE1, Text("bg")},
                              {0x01100002, Text("fox")},
                              {CMD_ADD_MONEY, Int(50)},
                              SetFlag(5, 7),
                              ShowText("你好"),
                              SetFlag(6, 1),
                              {0x01100002, Text("nothere")},
                              ShowText("再見")});
                   },
                   [](int frame) {
                       if (frame == 2) {
                           EXPECT_EQ(GameState.Money, 550);
                           EXPECT_EQ(StoryFlags[5], 7);
                           EXPECT_EQ(StoryFlags[6], 0);
                           std::string json = StateJson();
                           EXPECT_TRUE(Contains(json, "\"story_step\":\"DialogueStep\"")) << json;
                           EXPECT_TRUE(Contains(json, "\"dialogue\":\"你好\"")) << json;
                           EXPECT_TRUE(Contains(json, "\"screen\":\"StoryScreen\"")) << json;
                           EXPECT_EQ(Pixel(10, 10), BG);
                           EXPECT_EQ(Pixel(320, 120), FOX);
                           // The dialogue box is blended over the picture.
                           EXPECT_NE(Pixel(170, 350), BG);
                           Press(200, 400);
                       }
                       if (frame == 3) Lift();
                       if (frame == 5) {
                           EXPECT_EQ(StoryFlags[6], 1);
                           EXPECT_EQ(Utf8FromBig5(DialogueBuffer), "再見");
                           // A picture the archive lacks empties its layer.
                           EXPECT_EQ(Pixel(320, 120), BG);
                       }
                   },
                   6});
}

// Under the original's rule (turn-page-anywhere 0) only a click on the text
// turns a page; the port's default turns it on a click beside the regions
// too.
TEST(StoryFlow, PagesTurnByClicksOnTheTextOnlyUnderTheOriginalsRule) {
    for (bool anywhere : {false, true}) {
        SCOPED_TRACE(anywhere ? "anywhere" : "the text only");
        std::string dir = MakeGameFolder({});
        static std::vector<std::string> pages;
        static bool returned, wanted;
        pages.clear();
        returned = false;
        wanted = anywhere;
        RunStory(dir, {[] {
                           DialogueTurnAnywhere = wanted; // after the settings are read
                           Start({ShowText("第一頁[BN]第二頁"), SetFlag(7, 1)});
                       },
                       [](int frame) {
                           pages.push_back(Page());
                           if (frame == 2) Press(10, 10);                 // outside both regions
                           if (frame == 4) Press(600, 100);               // outside as well
                           if (frame == 6 || frame == 8) Press(130, 390); // the text box
                           if (frame == 3 || frame == 5 || frame == 7 || frame == 9) Lift();
                           if (frame == 11) returned = CurrentScreenProc == Returned;
                       },
                       12});
        DialogueTurnAnywhere = true;
        ASSERT_GE(pages.size(), 10u);
        if (!anywhere) {
            // The click of frame 6 turns the page; the one of frame 8 ends the text.
            for (int f = 2; f <= 6; ++f)
                EXPECT_EQ(pages[f], "第一頁[BN]第二頁") << f;
            EXPECT_EQ(pages[7], "第二頁");
            EXPECT_EQ(StoryFlags[7], 1);
            EXPECT_TRUE(returned);
        } else {
            // The click of frame 2 beside the regions turns the page.
            EXPECT_EQ(pages[2], "第一頁[BN]第二頁");
            EXPECT_EQ(pages[3], "第二頁");
        }
    }
}

TEST(StoryFlow, LeftShiftTurnsAPageEachFrame) {
    std::string dir = MakeGameFolder({});
    static std::vector<std::string> steps;
    steps.clear();
    std::strcpy(GameState.FoxName, "");
    RunStory(dir, {[] {
                       std::strcpy(GameState.FoxName, B5u("小白").c_str());
                       Start({ShowText("一AAAAAAAA[BN]二"), ShowText("三AAAAAAAA"), SetFlag(8, 1)});
                   },
                   [](int frame) {
                       if (frame == 2) PlatformScriptKey(DIK_LSHIFT, true);
                       const char* name = ProcName(StoryStepProc);
                       steps.push_back(std::string(name ? name : "?") + ":" + Page());
                       if (frame == 9) PlatformScriptKey(DIK_LSHIFT, false);
                   },
                   9});
    ASSERT_GE(steps.size(), 8u);
    EXPECT_EQ(steps[2], "DialogueStep:一小白[BN]二");
    EXPECT_EQ(steps[3], "DialogueStep:二");
    EXPECT_EQ(steps[4], "EventRunner:二");
    EXPECT_EQ(steps[5], "DialogueStep:三小白");
    EXPECT_EQ(steps[6], "EventRunner:三小白");
    EXPECT_EQ(StoryFlags[8], 1);
}

TEST(StoryFlow, ChoiceRowsAreClickedIntoTheirBranch) {
    std::string dir = MakeGameFolder({});
    RunStory(dir,
             {[] {
                  Start({{CMD_SELECT, Text("去哪裡？")},
                         {CMD_OPTION, Text("山上")},
                         SetFlag(10, 1),
                         {CMD_END_OPTION, {}},
                         {CMD_OPTION, Text("河邊")},
                         SetFlag(11, 1),
                         {CMD_END_OPTION, {}},
                         {CMD_END_SELECT, {}},
                         ShowText("到了")});
              },
              [](int frame) {
                  if (frame == 2) {
                      std::string json = StateJson();
                      EXPECT_TRUE(Contains(json, "\"choices\":[\"去哪裡？\",\"山上\",\"河邊\"]"))
                          << json;
                      EXPECT_TRUE(Contains(json, "\"story_step\":\"ChoiceStep\"")) << json;
                      Press(150, 425); // the third row: 河邊
                  }
                  if (frame == 3) Lift();
                  if (frame == 5) {
                      EXPECT_EQ(StoryFlags[10], 0);
                      EXPECT_EQ(StoryFlags[11], 1);
                      EXPECT_TRUE(Contains(StateJson(), "\"dialogue\":\"到了\""));
                      EXPECT_TRUE(Contains(StateJson(), "\"choices\":[]"));
                  }
              },
              6});
}

// A picture 1200 rows high whose red value tells the row: red = row / 5.
ImageArchiveImage TallPicture(const std::string& name) {
    ImageArchiveImage img = Picture(name, 640, 1200, 0, 0, 0);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 640; ++x)
            img.Pixels[(size_t(y) * 640 + x) * 4 + 2] = static_cast<uint8_t>(y / 5);
    return img;
}

TEST(StoryFlow, LargePictureScrollsByTimeAndEndsOnAClick) {
    std::string dir = MakeGameFolder({TallPicture("EC001")});
    // A picture already seen stays seen.
    int32_t seen[GALLERY_SLOTS] = {};
    seen[3] = 77;
    ASSERT_TRUE(SetGameDirectory(dir));
    ASSERT_TRUE(WriteSeenPictures(seen));
    RunStory(dir, {[] {
                       Start({{CMD_SHOW_LARGE_PICTURE, Text("EC001,1,3000,")}, ShowText("完")});
                   },
                   [](int frame) {
                       // Frame 1 starts the picture; frame k >= 2 has run (k - 1) * 15 ms.
                       if (frame == 102) {
                           EXPECT_EQ(StoryStepProc, LargePictureStep);
                           EXPECT_EQ(LargePicture.Source.top, 360); // 720 * 1500 / 3000
                           EXPECT_EQ(Pixel(0, 0) >> 16, 360u / 5);
                           EXPECT_EQ(Pixel(0, 479) >> 16, (360u + 479) / 5);
                       }
                       if (frame == 230) {
                           EXPECT_EQ(LargePicture.Source.top, 720);
                           EXPECT_EQ(Pixel(0, 0) >> 16, 720u / 5);
                           EXPECT_EQ(StoryStepProc, LargePictureStep);
                           Press(300, 300);
                       }
                       if (frame == 231) Lift();
                       if (frame == 233) {
                           EXPECT_EQ(StoryStepProc, DialogueStep);
                           EXPECT_TRUE(Contains(StateJson(), "\"dialogue\":\"完\""));
                       }
                   },
                   234});
    ASSERT_TRUE(SetGameDirectory(dir));
    ASSERT_TRUE(ReadSeenPictures(seen));
    EXPECT_NE(seen[0], 0);
    EXPECT_EQ(seen[3], 77);
    EXPECT_EQ(seen[1], 0);
}

TEST(StoryFlow, AClickDuringTheScrollEndsItAtOnce) {
    std::string dir = MakeGameFolder({TallPicture("big")});
    RunStory(dir, {[] {
                       Start({{CMD_SHOW_LARGE_PICTURE, Text("big,2,3000,")}, SetFlag(9, 1)});
                   },
                   [](int frame) {
                       if (frame == 11) {
                           // Scrolling up from row 720.
                           EXPECT_EQ(LargePicture.Source.top, 720 - 720 * 135 / 3000);
                           Press(5, 5);
                       }
                       if (frame == 12) Lift();
                       if (frame == 14) {
                           EXPECT_EQ(StoryFlags[9], 1);
                       }
                   },
                   15});
    EXPECT_FALSE(std::filesystem::exists(dir + "/image.see")) << "not a gallery picture";
}

TEST(StoryFlow, LargePicturePayloadsWithoutAModeComma) {
    for (const char* payload : {"big,5", "big", "big,0,"}) {
        std::string dir = MakeGameFolder({TallPicture("big")});
        static std::string p;
        p = payload;
        RunStory(dir, {[] {
                           Start({{CMD_SHOW_LARGE_PICTURE, Text(p)}, SetFlag(9, 1)});
                       },
                       [](int frame) {
                           if (frame == 5) {
                               EXPECT_EQ(LargePicture.EndRow, 0) << p;
                               EXPECT_EQ(LargePicture.Source.top, 0) << p;
                               EXPECT_EQ(LargePicture.Source.right, 640) << p;
                               EXPECT_EQ(StoryStepProc, LargePictureStep) << p;
                               EXPECT_EQ(Pixel(0, 479) >> 16, 479u / 5) << p;
                           }
                       },
                       6});
        EXPECT_EQ(LargePicture.Duration, p == "big,0," ? 0u : 1u) << p;
    }
}

TEST(StoryFlow, AMissingLargePictureIsReportedAndTheEventGoesOn) {
    std::string dir = MakeGameFolder({});
    size_t before = PlatformMessageLog().size();
    RunStory(dir, {[] {
                       Start({{CMD_SHOW_LARGE_PICTURE, Text("nope,1,100,")}, SetFlag(9, 1)});
                   },
                   nullptr, 4});
    EXPECT_EQ(MessagesSince(before), std::vector<std::string>{"沒有nope這張圖"});
    EXPECT_EQ(StoryFlags[9], 1);
}

TEST(StoryFlow, AVideoThatCannotPlayLetsTheEventGoOn) {
    std::string dir = MakeGameFolder({});
    static std::vector<std::string> screens;
    screens.clear();
    RunStory(dir, {[] {
                       Start({{CMD_PLAY_STORY_VIDEO, Text("a.avi")}, ShowText("後")});
                   },
                   [](int) {
                       const char* n = ProcName(CurrentScreenProc);
                       screens.push_back(n ? n : "?");
                   },
                   6});
    ASSERT_GE(screens.size(), 5u);
    EXPECT_EQ(screens[2], "StoryVideoFinished");
    EXPECT_EQ(screens[3], "ResumeEventRunner");
    EXPECT_EQ(screens[4], "StoryScreen");
    EXPECT_EQ(Utf8FromBig5(DialogueBuffer), "後");
}

TEST(StoryFlow, EndWithEndingVideoSkipsTheRestAndLeavesTheStory) {
    std::string dir = MakeGameFolder({});
    static std::vector<std::string> screens;
    screens.clear();
    RunStory(dir, {[] {
                       Start({SetFlag(10, 1), {CMD_END_WITH_ENDING_VIDEO, {}}, SetFlag(11, 1)});
                   },
                   [](int) {
                       const char* n = ProcName(CurrentScreenProc);
                       screens.push_back(n ? n : "?");
                   },
                   5});
    EXPECT_EQ(StoryFlags[10], 1);
    EXPECT_EQ(StoryFlags[11], 0);
    ASSERT_GE(screens.size(), 5u);
    EXPECT_EQ(screens[2], "StoryScreen");
    EXPECT_EQ(screens[3], "PlayEndingVideo");
}

TEST(StoryFlow, HoldingFShowsTheStats) {
    std::string dir = MakeGameFolder({});
    RunStory(dir, {[] {
                       GameState.Money = 1234;
                       Start({ShowText("看")});
                   },
                   [](int frame) {
                       if (frame == 2) {
                           EXPECT_EQ(GreenPixelsTopLeft(), 0);
                           PlatformScriptKey(DIK_F, true);
                       }
                       if (frame == 4) {
                           EXPECT_GT(GreenPixelsTopLeft(), 50);
                           PlatformScriptKey(DIK_F, false);
                       }
                   },
                   5});
}

TEST(StoryFlow, EnterStoryCleanWithNothingRunningLeavesTheStory) {
    std::string dir = MakeGameFolder({});
    static bool mapped;
    mapped = false;
    RunStory(dir, {[] { SetScreen(EnterStoryClean); },
                   [](int) {
                       mapped = mapped || CurrentScreenProc == ShowPlaceMap;
                       if (mapped) PlatformPostMessage(WM_CLOSE, 1, 0);
                   },
                   10});
    EXPECT_TRUE(mapped) << "the map of the fox's place";
}

// The tab while the pointer is elsewhere: the picture with the hints off, a
// faint tab over it with them on. Back from the game menu it is there in an
// event started without it only while menu-tab-stays is on.
TEST(StoryFlow, MenuButtonShowsFaintOrOnlyWhileHoveredAndComesBackByTheRules) {
    std::string dir = MakeGameFolder({Picture("bg", 640, 480, 0x0A, 0x1E, 0xC8)});
    struct Case {
        int flag;
        bool hints, stays;
    } cases[] = {{0, false, false}, {1, false, false}, {0, true, true}, {1, true, false}};
    for (const Case& c : cases) {
        static Case now;
        now = c;
        RunStory(dir, {[] {
                           // (The game's start has read the settings.)
                           NewPlayerHints = now.hints;
                           MenuTabStays = now.stays;
                           ASSERT_TRUE(StartEvent(
                               MakeEvent("menu", {{CMD_SET_PICTURE1, Text("bg")}, ShowText("看")}),
                               nullptr, Returned, now.flag));
                           SetScreen(EnterStory);
                       },
                       [](int frame) {
                           const int x = MENU_BUTTON_X + 5, y = MENU_BUTTON_Y + 5;
                           const uint32_t button = 0x090909;
                           if (frame == 2) {
                               // The dialogue registers the button whatever the flag.
                               EXPECT_NE(HotRegionTable[1].Image, nullptr);
                               uint32_t away = Pixel(x, y);
                               if (now.hints) {
                                   EXPECT_NE(away, BG);
                                   EXPECT_NE(away, button);
                                   EXPECT_LT(away >> 16, BG >> 16) << "the button's colour, faint";
                               } else {
                                   EXPECT_EQ(away, BG);
                               }
                               PlatformScriptMouse(x, y);
                           }
                           if (frame == 3) {
                               EXPECT_EQ(HoverIndex, 1);
                               EXPECT_EQ(Pixel(x, y), button) << "the button's own colour";
                               // As the game menu closes back into the dialogue.
                               SetScreen(ReturnFromMenu);
                           }
                           if (frame == 5) {
                               bool back = now.flag == 1 || now.stays;
                               EXPECT_EQ(CurrentScreenProc, StoryScreen);
                               EXPECT_EQ(StoryStepProc, DialogueStep);
                               EXPECT_EQ(Utf8FromBig5(DialogueBuffer), "看");
                               EXPECT_EQ(HotRegionTable[1].Image != nullptr, back);
                               EXPECT_EQ(HoverIndex, back ? 1 : -1);
                           }
                       },
                       6});
    }
    NewPlayerHints = MenuTabStays = true;
}

namespace {

// A second of 8-bit mono silence at 8000 Hz.
void WriteWave(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto u32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data(8000, char(128));
    std::string fmt = u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
    std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(8000) + data;
    WriteTextFile(path, "RIFF" + u32(static_cast<uint32_t>(body.size())) + body);
}

} // namespace

TEST(StoryFlow, StoryMusicAndSoundsComeFromStorywav) {
    std::string dir = MakeGameFolder({});
    WriteWave(dir + "/storywav/m.wav");
    WriteWave(dir + "/storywav/s.wav");
    static std::string json;
    RunStory(dir, {[] {
                       Start({{CMD_PLAY_STORY_MUSIC, Text("m.wav")},
                              {CMD_PLAY_STORY_SOUND, Text("s.wav")},
                              ShowText("聽")});
                   },
                   [](int frame) {
                       if (frame == 3) json = StateJson();
                   },
                   4});
    EXPECT_TRUE(Contains(json, "\"music\":\"storywav\\\\m.wav\"")) << json;
    EXPECT_TRUE(Contains(json, "\"music_playing\":true")) << json;
    EXPECT_TRUE(Contains(json, "\"sounds_playing\":[\"storywav\\\\s.wav\"]")) << json;
}

TEST(StoryFlow, LayersAreDrawnInTheOrderOneThreeFourTwo) {
    // Three opaque squares at one place: 3 the largest, then 4, then 2.
    std::string dir = MakeGameFolder(
        {Picture("bg", 640, 480, 0x0A, 0x1E, 0xC8), Picture("big", 100, 100, 0, 0, 0xFF),
         Picture("mid", 60, 60, 0, 0xFF, 0), Picture("small", 30, 30, 0xFF, 0, 0)});
    static uint32_t inner, middle, outer, beside;
    RunStory(dir, {[] {
                       for (int32_t* pos : {GameSettings.Picture2Pos, GameSettings.Picture3Pos,
                                            GameSettings.Picture4Pos}) {
                           pos[0] = 200;
                           pos[1] = 100;
                       }
                       // Set in the order 2, 4, 3, 1: the drawing order is fixed.
                       Start({{0x01100002, Text("small")},
                              {0x01100004, Text("mid")},
                              {0x01100003, Text("big")},
                              {CMD_SET_PICTURE1, Text("bg")},
                              ShowText("層")});
                   },
                   [](int frame) {
                       if (frame == 3) {
                           std::vector<uint8_t> rgba = PlatformLastPictureRgba();
                           inner = PixelOf(rgba, 210, 110);
                           middle = PixelOf(rgba, 250, 150);
                           outer = PixelOf(rgba, 290, 190);
                           beside = PixelOf(rgba, 310, 110);
                       }
                   },
                   4});
    EXPECT_EQ(inner, 0x0000FFu);  // layer 2 in front
    EXPECT_EQ(middle, 0x00FF00u); // then layer 4
    EXPECT_EQ(outer, 0xFF0000u);  // then layer 3
    EXPECT_EQ(beside, BG);        // layer 1 behind everything
}
