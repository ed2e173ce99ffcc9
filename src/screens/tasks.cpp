// tasks.cpp: the villagers' talks and the task board at the hot spring:
// the greeting, one task on offer at a time fitting the fox's mana level,
// accepting or declining it, handing it in with its items, and the chat.
// What is said and given comes from the story files; this file decides
// which of their events runs when.
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/data_file.h"
#include "game/game_state.h"
#include "game/items.h"
#include "game/screen_images.h"
#include "input/dik.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "story/story_file.h"
#include "ui/hotregion.h"

namespace {

constexpr const char* Archive = "img\\task.im4";
constexpr const char* OfferFile = "story\\taskget.sty";

// The tags the board's events are loaded under.
enum : uint32_t {
    GreetingTag = 1,
    OfferTag = 2,
    DoneTag = 3,
    NotDoneTag = 4,
    ChatTag = 5,
    ReplyTag = 6,
};

// The buttons' slots are their hot-region indexes.
enum { AcceptSlot, StrollSlot, GreetSlot, HandInSlot };
const char* const ButtonImages[4] = {"接受任務", "來晃晃", "問候", "交付任務"};
const int32_t ButtonX[4] = {249, 330, 227, 351}, ButtonY[4] = {133, 133, 181, 181};

ImageRecord* BoardPanel = nullptr;

bool HasTask() {
    return GameState.TaskName[0] != 0;
}

// The accepted task's name, read within its field (a save may not end it).
std::string TaskName() {
    const char* name = GameState.TaskName;
    return std::string(name, strnlen(name, sizeof GameState.TaskName));
}

// Condition word 10 of an offer: the least mana level it is offered at.
bool OfferFits(const StoryEvent* offer) {
    return offer->Conditions[10] <= GameState.ManaLevel;
}

// An offer that fits the fox's mana level, drawn at random as often as the
// file has events; when none of those draws fits, the first event of the
// file that fits; null when none does.
StoryEvent* DrawOffer() {
    StoryEvent* offer = LoadStoryEvent(OfferFile, nullptr, OfferTag);
    if (!offer || OfferFits(offer)) return offer;
    FreeLoadedEvents();
    std::vector<uint8_t> bytes;
    uint32_t header = 0;
    std::list<StoryEvent> events;
    if (!ReadDataFile(OfferFile, 512u << 20, &bytes) || !ParseStoryFile(bytes, &header, &events))
        return nullptr;
    for (size_t tries = 1; tries < events.size(); ++tries) {
        offer = LoadStoryEvent(OfferFile, nullptr, OfferTag);
        if (!offer) return nullptr;
        if (OfferFits(offer)) return offer;
        FreeLoadedEvents();
    }
    // By name the file gives its first event of that name, which may be
    // another one than this.
    for (const StoryEvent& e : events) {
        if (!OfferFits(&e)) continue;
        offer = LoadStoryEvent(OfferFile, e.Name.c_str(), OfferTag);
        if (offer && OfferFits(offer)) return offer;
        FreeLoadedEvents();
    }
    return nullptr;
}

void Talk(const char* file, uint32_t tag, const char* fallbackUtf8) {
    StartPlaceTalk(LoadStoryEvent(file, nullptr, tag), B5(fallbackUtf8), ReturnToMap);
}

} // namespace

void VillagerTalk(int n) {
    ClearWorkList();
    FreeAllImageRecords();
    ReleaseScreenImages();
    FreeLoadedEvents();
    ClearHotRegions();
    char file[32];
    std::snprintf(file, sizeof file, "story\\role%d.sty", n);
    Talk(file, 3, "系統對話");
}

int EnterTaskBoard() {
    ReleaseScreenImages();
    FreeAllImageRecords();
    StopAllEvents();
    // Each visit offers a newly drawn task.
    FreeLoadedEvents();
    ReleaseAllSounds();
    StoryEvent* greeting = LoadStoryEvent("story\\taskinit.sty", nullptr, GreetingTag);
    StartPlaceTalk(greeting, B5("接任務"), TaskBoardOpen);
    return 0;
}

int TaskBoardOpen() {
    LoadPlacePictures();
    BoardPanel = LoadImageRecord(Archive, B5("任務底圖"));
    for (int i = 0; i < 4; ++i)
        if (!ScreenImages[i]) ScreenImages[i] = LoadImageSurface(Archive, B5(ButtonImages[i]), 0);
    SetScreen(TaskFrame);
    StepProc = TaskMenu;
    return 0;
}

int TaskFrame() {
    if (StepProc) StepProc();
    ClearBackBuffer();
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    if (DrawProc) DrawProc();
    PresentFrame();
    return 0;
}

int TaskMenu() {
    ClearHotRegions();
    DrawPlacePicture();
    if (BoardPanel) BlendRecord(199, 99, BoardPanel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    const ScreenProc actions[4] = {AcceptTask, ReturnToMap, ChatTask, HandInTask};
    for (int i = 0; i < 4; ++i) {
        if ((i == AcceptSlot && HasTask()) || (i == HandInSlot && !HasTask())) continue;
        SetHotRegion(i, ScreenImages[i], actions[i], ButtonX[i], ButtonY[i], 1, 1);
    }
    StepProc = TaskStep;
    DrawProc = TaskDraw;
    return 0;
}

int TaskStep() {
    HitTestRegions(MousePos.x, MousePos.y, 4);
    if (ScreenProc action = ClickedRegionAction()) StepProc = action;
    return 0;
}

int TaskDraw() {
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    return 0;
}

int AcceptTask() {
    // Asked again within one visit, the board offers the same task.
    StoryEvent* offer = FindLoadedEvent(nullptr, OfferTag);
    if (!offer) offer = DrawOffer();
    if (!offer) {
        // No task fits the fox's level: the board says so and stays open.
        PlatformMessageBox(MessageText("現在沒有適合你的任務。"), GameCaption, MB_OK);
        StepProc = TaskMenu;
        return 0;
    }
    StartPlaceTalk(offer, B5("接任務"), AfterTaskOffer);
    return 0;
}

int AfterTaskOffer() {
    // Over the offer's last picture, still in ComposeSurface.
    ShowYesNo(TaskAccepted, TaskDeclined);
    StepProc = YesNoStep;
    DrawProc = YesNoDraw;
    SetScreen(TaskFrame);
    return 0;
}

int TaskAccepted() {
    const StoryEvent* offer = FindLoadedEvent(nullptr, OfferTag);
    std::snprintf(GameState.TaskName, sizeof GameState.TaskName, "%s",
                  offer ? offer->Name.c_str() : "");
    Talk("story\\taskgok.sty", ReplyTag, "確定接");
    return 0;
}

int TaskDeclined() {
    Talk("story\\taskgno.sty", ReplyTag, "確定不接");
    return 0;
}

int HandInTask() {
    StoryEvent* done = LoadStoryEvent("story\\taskok.sty", TaskName().c_str(), DoneTag);
    bool known = done != nullptr;
    if (known) {
        for (const std::string& name : done->RequiredItemNames) {
            Item* item = FindItem(name);
            if (!item) {
                known = false;
                break;
            }
            if (item->Held <= 0) {
                if ((KeyState[DIK_D] & 0x80) && (KeyState[DIK_G] & 0x80)) ++item->Held;
                StepProc = TaskNotDone;
                return 0;
            }
        }
    }
    if (!known) {
        PlatformMessageBox(MessageText("沒有這個結束任務"), GameCaption, MB_OK);
        // The board stays open: the task can still be chatted about or
        // left, and it stays accepted.
        StepProc = TaskMenu;
        return 0;
    }
    for (const std::string& name : done->RequiredItemNames) {
        Item* item = FindItem(name);
        item->Held = item->Held > 0 ? item->Held - 1 : 0;
    }
    StartPlaceTalk(done, B5("完成任務"), ReturnToMap);
    ForgetLoadedEvents(OfferTag);
    GameState.TaskName[0] = 0;
    return 0;
}

int TaskNotDone() {
    StoryEvent* reply = FindLoadedEvent(nullptr, NotDoneTag);
    if (!reply) reply = LoadStoryEvent("story\\taskno.sty", TaskName().c_str(), NotDoneTag);
    StartPlaceTalk(reply, B5("未完成任務"), ReturnToMap);
    return 0;
}

int ChatTask() {
    FreeLoadedEvents();
    Talk("story\\tasktalk.sty", ChatTag, "聊天");
    return 0;
}
