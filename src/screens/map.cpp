// map.cpp: the two world maps: set-up, the prompt, the map's frame, the
// choice of a place, the fox's one-second walk and what happens on arrival.
#include <cstring>

#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/screen_images.h"
#include "input/dik.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "story/story_screen.h"
#include "ui/hotregion.h"
#include "ui/snapshot.h"
#include "ui/text.h"

namespace {

// Drives a world map from opening to arrival. OpenMap1 and OpenMap2 load the map and install
// WherePrompt, PromptWait holds the prompt, and MapFrame then runs StepProc and DrawProc each
// frame. A click on a place sends StepProc through WalkStart and WalkStep to ArriveAtPlace, which
// picks the next screen or step by what the place holds. CurrentPlace, CurrentFigure and
// DestinationGather carry the choice between these stages.
constexpr const char* FigureFile = "par\\leader.par";
constexpr int DigitWidth = 12, DigitHeight = 19;

// Entry i is loaded into MapFigures[i], so this order must agree with the Figure constants that
// WalkFigure returns and with FigureStanding.
const char* const FigureNames[5] = {"等待", "右下", "右上", "左上", "左下"};

// Milliseconds the map prompt has been shown.
uint32_t PromptTimer = 0;

void DrawDayCount() {
    DrawDigits(DayCounterImages[1], DigitWidth, DigitHeight, GameState.DayCount, 575, 34,
               DDBLTFAST_WAIT);
}

void CommonMapSetup() {
    if (Device3D) {
        Device3DSetRenderState(Device3D, D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        Device3DSetRenderState(Device3D, D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    }
    ReleaseScreenImages();
    FreeAllImageRecords();
    ReleaseAllSounds();
    if (!DayCounterImages[1]) DayCounterImages[1] = LoadImageSurface("img\\day.im4", B5("數字"), 0);
    // The five records are made again each time; the animations of the last
    // map are freed first, so that a long game does not pile them up.
    FreeAllFigureAnimations();
    for (int i = 0; i < 5; ++i) {
        MapFigures[i] = FigureRecord{};
        MapFigures[i].X = MapFigures[i].Y = 250.0f;
        LoadFigure(&MapFigures[i], FigureFile, B5(FigureNames[i]), 250.0f, 250.0f);
    }
    // The 250 above is only a starting value: FigurePosition moves the standing figure to
    // CurrentPlace, and leaves the coordinates alone if the place is unknown.
    CurrentFigure = &MapFigures[FigureStanding];
    FigurePosition(&CurrentFigure->X, &CurrentFigure->Y);
    DestinationGather = nullptr;
    SetScreen(WherePrompt);
}

// Builds one map: place i of the table gets ScreenImages[i] and hot region i, with a null action
// because MapStep reads the index itself. The setup must come first, since it releases the
// pictures of the previous screen.
void OpenMap(int map, const char* archive, const char* music, ScreenProc step) {
    CommonMapSetup();
    ClearHotRegions();
    DestinationGather = nullptr;
    PlayMusic(music, 1);
    if (!ScreenBackground) ScreenBackground = LoadImageSurface(archive, B5("大地圖"), 0);
    int count = map == 1 ? Map1PlaceCount : Map2PlaceCount;
    const MapPlace* places = map == 1 ? Map1Places() : Map2Places();
    for (int i = 0; i < count; ++i) {
        if (!ScreenImages[i]) ScreenImages[i] = LoadImageSurface(archive, places[i].Name, 0);
        SetHotRegion(i, ScreenImages[i], nullptr, places[i].X, places[i].Y, 1, 1);
    }
    // Only the region of a closed place is blanked. Its picture stays in ScreenImages, where the
    // hints still need it to find the place's area.
    for (int i = 0; i < count; ++i)
        if (!PlaceShown(map, i, GameState.DayCount, GameState.Hour))
            HotRegionTable[i] = HotRegion{};
    // Needs the background and the place pictures loaded above; it shades the background itself,
    // so MapDraw has nothing extra to do.
    if (NewPlayerHints) DimClosedPlaces(map);
    StepProc = step;
    DrawProc = MapDraw;
}

// A place's hot region has the place's index on its map; an entry without
// a picture is a place not shown.
void MapStep(int map, const MapPlace* places, int count) {
    HitTestRegions(MousePos.x, MousePos.y, count);
    if (MouseLeftClick && HoverIndex < 0 && NewPlayerHints) TellWhenPlaceOpens(map);
    if (!MouseLeftClick || HoverIndex < 0 || HoverIndex >= count) return;
    if (!HotRegionTable[HoverIndex].Image) return;
    CurrentPlace = places[HoverIndex].Name;
    // The walk needs a gather record even for a shop or a villager, since ArriveAtPlace sorts out
    // the kinds only after the walk.
    DestinationGather = FindGatherPlace(CurrentPlace);
    if (DestinationGather) StepProc = WalkStart;
}

bool KeyDown(int key) {
    return (KeyState[key] & 0x80) != 0;
}

} // namespace

// Fills DrawProc when ArriveAtPlace hands over to MapFrame, until GatherMenu installs GatherDraw.
int DrawNothing() {
    return 0;
}

int OpenMap1() {
    OpenMap(1, "img\\map1.im4", "wav\\map1.wav", Map1Step);
    return 0;
}

int OpenMap2() {
    OpenMap(2, "img\\map2.im4", "wav\\map2.wav", Map2Step);
    return 0;
}

// Draws the whole prompt once, into the back buffer; PromptWait only presents it again. The same
// picture without day count and hour sign is left in SceneSurface.
int WherePrompt() {
    PromptTimer = 0;
    if (ScreenBackground)
        BlitSurfaceFast(ComposeSurface, 0, 0, ScreenBackground, nullptr, DDBLTFAST_WAIT);
    ImageRecord* panel = LoadImageRecord("img\\propget.im4", B5("採集物品說明"));
    if (NewPlayerHints) {
        // The fox first, the prompt's panel over it.
        BlitSurfaceFast(BackBuffer, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
        DrawFoxFigure();
        CopyBackBufferTo(ComposeSurface);
    }
    if (panel) BlendRecord(115, 325, panel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    DrawDayCount();
    // Without the hints the fox is drawn last and stands over the panel.
    if (!NewPlayerHints) DrawFoxFigure();
    DrawHourSign(BackBuffer, 541, 357);
    if (PlatformDC* dc = PlatformGetDC(BackBuffer)) {
        PlatformSetBkMode(dc, TRANSPARENT);
        PlatformSetTextColor(dc, PlatformRgb(0, 0, 0));
        UseShownText(dc);
        // Hour 8 asks where to go today, hour 9 and later where to go next.
        const char* text =
            GameState.Hour < 9 ? OwnText("今天要去哪裡？") : OwnText("接下來要去哪裡？");
        PlatformTextOut(dc, 206, 351, text, static_cast<int>(std::strlen(text)));
        PlatformReleaseDC(dc);
    }
    SetScreen(PromptWait);
    return 0;
}

// Ends the prompt on a click or after two seconds of summed frame times. Without the hints that
// click does nothing more, as MapFrame starts only in the next frame.
int PromptWait() {
    PromptTimer += FrameTime;
    if (MouseLeftClick || PromptTimer >= 2000) SetScreen(MapFrame);
    // With the hints the click that ends the prompt is the map's as well.
    if (MouseLeftClick && NewPlayerHints) return MapFrame();
    PresentFrame();
    return 0;
}

int MapFrame() {
    // The step runs before the drawing, so a DrawProc it installs is used in the same frame. A
    // step that changes the screen still has this frame drawn to its end.
    if (StepProc) StepProc();
    // Developer keys: a click with K and Y held adds a day, with K and U takes one off. Day and
    // DayCount move together. The places shown were chosen in OpenMap, so they change only when
    // the map is opened again.
    if (MouseLeftClick && KeyDown(DIK_K)) {
        if (KeyDown(DIK_Y)) {
            ++GameState.Day;
            ++GameState.DayCount;
        } else if (KeyDown(DIK_U)) {
            --GameState.Day;
            --GameState.DayCount;
        }
    }
    ClearBackBufferBehind(DrawCover(DrawProc));
    if (DrawProc) DrawProc();
    DrawDayCount();
    DrawFoxFigure();
    DrawHourSign(BackBuffer, 541, 357);
    PresentFrame();
    return 0;
}

int MapDraw() {
    if (ScreenBackground)
        BlitSurfaceFast(BackBuffer, 0, 0, ScreenBackground, nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    return 0;
}

int Map1Step() {
    MapStep(1, Map1Places(), Map1PlaceCount);
    return 0;
}

int Map2Step() {
    MapStep(2, Map2Places(), Map2PlaceCount);
    return 0;
}

// Sets up the walk from where the fox stands to CurrentPlace, which MapStep has already changed to
// the clicked place.
int WalkStart() {
    MapWalk.Elapsed = 0;
    FigureRecord* from = CurrentFigure ? CurrentFigure : &MapFigures[FigureStanding];
    MapWalk.StartX = from->X;
    MapWalk.StartY = from->Y;
    // The target starts as the start point, so if FigurePosition does not know the place the fox
    // walks on the spot.
    MapWalk.TargetX = MapWalk.StartX;
    MapWalk.TargetY = MapWalk.StartY;
    FigurePosition(&MapWalk.TargetX, &MapWalk.TargetY);
    FigureRecord* walk =
        &MapFigures[WalkFigure(MapWalk.StartX, MapWalk.StartY, MapWalk.TargetX, MapWalk.TargetY)];
    // The walking figure has its own record with its own position, so it must be moved to the
    // start before it replaces the standing one.
    walk->X = MapWalk.StartX;
    walk->Y = MapWalk.StartY;
    CurrentFigure = walk;
    StepProc = WalkStep;
    return 0;
}

// Moves the figure in a straight line over 1000 ms: at 250 ms t is 0.25, so a walk from x 100 to x
// 300 has reached 150.
int WalkStep() {
    MapWalk.Elapsed += static_cast<int32_t>(FrameTime);
    if (MapWalk.Elapsed < 1000) {
        float t = static_cast<float>(MapWalk.Elapsed) * 0.001f;
        if (CurrentFigure) {
            CurrentFigure->X = MapWalk.StartX + t * (MapWalk.TargetX - MapWalk.StartX);
            CurrentFigure->Y = MapWalk.StartY + t * (MapWalk.TargetY - MapWalk.StartY);
        }
        return 0;
    }
    // The standing figure is put exactly on the target, so a long last frame cannot carry the fox
    // past it.
    MapFigures[FigureStanding].X = MapWalk.TargetX;
    MapFigures[FigureStanding].Y = MapWalk.TargetY;
    CurrentFigure = &MapFigures[FigureStanding];
    StepProc = ArriveAtPlace;
    return 0;
}

// An event of the place comes before everything else. The other kinds replace the screen or start
// a talk, while gathering goes on under MapFrame and so normally changes only StepProc.
int ArriveAtPlace() {
    // Installed as the screen itself (after a load) the place's own steps
    // need the map's frame to run them.
    bool asScreen = !(ScreenTraitsOf(CurrentScreenProc) & ScreenRunsMenu);
    if (StartPlaceEvent(ReturnToMap)) return 0;
    const MapPlace* place = FindPlace(CurrentPlace);
    // A place on neither map is a gathering place like any other.
    PlaceHolds holds = place ? place->Holds : PlaceHolds::Gathering;
    if (holds == PlaceHolds::Passage) {
        // A passage on map 1 leads to map 2, and the other way round.
        SetScreen(place->Map == 1 ? PassageToTwo : PassageToOne);
    } else if (holds == PlaceHolds::Shop) {
        SetScreen(EnterShop);
    } else if (holds == PlaceHolds::Workroom) {
        PlayMusic(nullptr, 0);
        ClearWorkList();
        SetScreen(OpenWorkroom);
    } else if (holds == PlaceHolds::TaskBoard) {
        SetScreen(EnterTaskBoard);
    } else if (holds == PlaceHolds::Villager) {
        VillagerTalk(GameState.Book ? place->Villager : place->VillagerWithoutBook);
    } else {
        StepProc = GatherOpen;
        if (asScreen) {
            // No click on the map found the place's record this time.
            DestinationGather = FindGatherPlace(CurrentPlace);
            DrawProc = DrawNothing;
            if (!DayCounterImages[1])
                DayCounterImages[1] = LoadImageSurface("img\\day.im4", B5("數字"), 0);
            SetScreen(MapFrame);
        }
    }
    return 0;
}

// The fox comes out at entry 0 of map 2's table, so reordering that table would move the arrival.
int PassageToTwo() {
    CurrentPlace = Map2Places()[0].Name;
    SetScreen(ReturnToMap);
    // Balances the two hours that ReturnToMap adds, as GatherStep does on leaving, so the passage
    // costs no time.
    GameState.Hour -= 2;
    return 0;
}

int PassageToOne() {
    // Entry 4 of map 1's table is the arrival here, which again depends on the table's order.
    CurrentPlace = Map1Places()[4].Name;
    SetScreen(ReturnToMap);
    GameState.Hour -= 2;
    return 0;
}
