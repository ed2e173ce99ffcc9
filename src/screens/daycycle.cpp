// daycycle.cpp: the calendar, the start of a place's event, the way back to
// the map, the end and the start of a day, and the day counter.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/save_file.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "ui/hotregion.h"
#include "ui/text.h"

namespace {

// Once a picture of the day badge could not be had it is not looked for
// again in this game, so that a missing archive reports itself once, not
// every frame.
bool DayCounterMissing = false;

// Day count of a calendar date. Month 6 goes on from the 92 days of months
// 3 to 5, so the count keeps growing day by day.
int32_t DayCountOf(int32_t month, int32_t day) {
    int64_t before = month == 3 ? 0 : month == 4 ? 31 : month == 5 ? 61 : 92;
    return static_cast<int32_t>(std::min<int64_t>(before + day, INT32_MAX));
}

void ShowGameMessage(const char* text) {
    PlatformMessageBox(text, GameCaption, MB_OK);
}

} // namespace

bool StartFirstEventOfDay() {
    while (!StartPlaceEvent(ReturnToMap)) {
        // Past 21 with the next two hours: asked before adding, so that no
        // hour can run past 32 bits.
        if (GameState.Hour > 19) {
            char text[64];
            std::snprintf(text, sizeof text, MessageText("找不到第%d天第一個資料"),
                          GameState.DayCount);
            ShowGameMessage(text);
            GameState.Hour = 5;
            return false;
        }
        GameState.Hour += 2;
    }
    return true;
}

int EndingType(int32_t mana, int32_t fame, int32_t charm, int32_t sin, int32_t money) {
    // 64-bit sums: stats are only bounded below, and two large ones must not
    // wrap into a low type.
    int64_t x = int64_t(mana) + fame, y = int64_t(charm) + sin;
    int moneyRule = money >= 3000 ? 4 : 5;
    if (x >= 900) return y < 200 ? 1 : y < 400 ? 3 : 2;
    if (x >= 800) return y < 400 ? 3 : 2;
    if (x >= 600) return y >= 400 ? 3 : moneyRule;
    if (x >= 300) return moneyRule;
    return 5;
}

const char* HomePlace(int32_t dayCount) {
    return dayCount <= 20 ? B5("長老家內") : B5("狐仙廟內");
}

int AdvanceTime(int hours) {
    // A recipe's hours are any 32-bit number: the sum is taken in 64 bits.
    int64_t hour = int64_t{GameState.Hour} + hours;
    if (hour < 21) {
        GameState.Hour = static_cast<int32_t>(std::max<int64_t>(hour, INT32_MIN));
        return 1;
    }
    GameState.Hour = 5;
    if (GameState.Day < INT32_MAX) ++GameState.Day;
    if (GameState.Month == 3 && GameState.Day > 31) {
        GameState.Day = 1;
        GameState.Month = 4;
    } else if (GameState.Month == 4 && GameState.Day > 30) {
        GameState.Day = 1;
        GameState.Month = 5;
    } else if (GameState.Month == 5 && GameState.Day > 31) {
        GameState.Day = 1;
        GameState.Month = 6;
    }
    GameState.DayCount = DayCountOf(GameState.Month, GameState.Day);
    SetScreen(EndOfDay);
    return 0;
}

int StartPlaceEvent(ScreenProc returnProc) {
    StoryEvent* event = ChooseEventForPlace(CurrentPlace ? CurrentPlace : "");
    if (!event) return 0;
    if (!StartEvent(event, nullptr, returnProc, 1)) return 0;
    SetScreen(EnterStoryClean);
    return 1;
}

int ReturnToMap() {
    if (!AdvanceTime(2)) return 0;
    return ShowPlaceMap();
}

int ShowPlaceMap() {
    int onMap = CurrentPlace ? MapOfPlace(CurrentPlace) : 1;
    if (onMap == 1 || onMap == 2) {
        SetScreen(onMap == 1 ? OpenMap1 : OpenMap2);
        return 0;
    }
    ShowGameMessage(MessageText("沒有這個村莊"));
    // Staying installed would show the message again every frame. The fox
    // goes back to where a game without a place starts, on map 1.
    CurrentPlace = nullptr;
    SetScreen(OpenMap1);
    return 0;
}

int EndOfDay() {
    ClearSurface(ComposeSurface);
    // A game whose panel archive holds a picture of the night shows it behind
    // the message; without one the message stands on black.
    if (ImageRecord* night = LoadImageRecord("img\\propget.im4", B5("一日結束底")))
        CopyRecordToSurface(ComposeSurface, 0, 0, night, nullptr);
    ImageRecord* panel = LoadImageRecord("img\\propget.im4", B5("採集物品說明"));
    if (panel) BlendRecord(115, 325, panel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    FreeAllImageRecords();
    ReleaseScreenImages();
    FreeLoadedEvents();
    ClearWorkList();
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    if (PlatformDC* dc = PlatformGetDC(BackBuffer)) {
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, 0);
        UseShownText(dc);
        const char* text = GameState.DayCount <= 20 ? OwnText("明天也要繼續努力喔！")
                                                    : OwnText("明天也要努力修練喔！");
        PlatformTextOut(dc, 193, 360, text, static_cast<int>(std::strlen(text)));
        PlatformReleaseDC(dc);
    }
    PresentFrame();
    SetScreen(EndOfDayWait);
    return 0;
}

int EndOfDayWait() {
    if (MouseLeftClick) SetScreen(StartNewDay);
    return 0;
}

int StartNewDay() {
    ReleaseScreenImages();
    StopAllEvents();
    FreeLoadedEvents();
    FreeAllImageRecords();
    ReleaseAllSounds();
    StoryFlags[61] = static_cast<uint16_t>(EndingType(
        GameState.Mana, GameState.Fame, GameState.Charm, GameState.Sin, GameState.Money));
    CurrentPlace = HomePlace(GameState.DayCount);
    StartFirstEventOfDay();
    SaveSlot(SAVE_WRITE, DAY_START_SLOT);
    SetScreen(EnterStoryClean);
    return 0;
}

void ResetDayCounter() {
    DayCounterMissing = false;
}

void DrawDayCounter() {
    // The slots are emptied by every screen's start and loaded again after
    // it.
    if ((!DayCounterImages[0] || !DayCounterImages[1]) && !DayCounterMissing) {
        if (!DayCounterImages[0])
            DayCounterImages[0] = LoadImageSurface("img\\day.im4", B5("天數標準尺寸"), 0);
        if (DayCounterImages[0] && !DayCounterImages[1])
            DayCounterImages[1] = LoadImageSurface("img\\day.im4", B5("數字"), 0);
        DayCounterMissing = !DayCounterImages[0] || !DayCounterImages[1];
    }
    if (DayCounterImages[0])
        BlitSurfaceFast(BackBuffer, 519, 11, DayCounterImages[0], nullptr,
                        DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    if (DayCounterImages[1])
        DrawDigits(DayCounterImages[1], 12, 19, GameState.DayCount, 562, 23,
                   DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
}
