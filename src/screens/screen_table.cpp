// screen_table.cpp: the table of screens. Every procedure the game installs
// is listed here once, with its name and what the rest of the program asks
// of it; a procedure added to the game's flow is added here.
#include <cstdint>
#include <cstring>

#include "display/surfaces.h"
#include "game/screen_images.h"
#include "screens/screens.h"
#include "story/event_runner.h"
#include "story/history.h"
#include "story/story_screen.h"

// The name is the procedure's own: the state JSON and the scripts know it.
#define SCREEN(proc, traits)                                                                       \
    { #proc, proc, traits }

const ScreenRecord ScreenTable[] = {
    SCREEN(EmptyScreenProc, 0),
    // The story screen, the procedures it moves through and its steps.
    SCREEN(EnterStory, 0),
    SCREEN(EnterStoryClean, 0),
    SCREEN(StoryScreen, ScreenRunsStory),
    SCREEN(ResumeEventRunner, 0),
    SCREEN(ReturnFromMenu, ScreenBackToDialogue),
    SCREEN(StoryVideoWait, 0),
    SCREEN(StoryVideoFinished, 0),
    SCREEN(PlayEndingVideo, 0),
    SCREEN(EventRunner, ScreenSkips),
    SCREEN(DialogueStep, ScreenDialoguePage | ScreenQuickSave | ScreenQuickLoad | ScreenHistory |
                             ScreenSkips | ScreenWaitsForPlayer),
    SCREEN(DialogueDraw, ScreenDrawsDialogue),
    SCREEN(ChoiceStep, ScreenHistory | ScreenWaitsForPlayer),
    SCREEN(ChoiceDraw, 0),
    SCREEN(LargePictureStep, 0),
    // Menu-like screens, the title and the yes/no dialog.
    SCREEN(FrameProc, ScreenRunsMenu),
    SCREEN(ShowTitle, 0),
    SCREEN(TitleMenu, 0),
    SCREEN(TitleStep, ScreenQuickLoad),
    SCREEN(TitleDraw, ScreenCoversBackground),
    SCREEN(NameEntry, 0),
    SCREEN(NameStep, 0),
    SCREEN(NameDraw, ScreenCoversBackground),
    SCREEN(StartNewGame, 0),
    SCREEN(QuitConfirm, 0),
    SCREEN(Quit, 0),
    SCREEN(YesNoStep, 0),
    SCREEN(YesNoDraw, ScreenCoversScene),
    SCREEN(PlayOpeningVideo, 0),
    SCREEN(VideoClickWait, 0),
    SCREEN(GalleryOpen, 0),
    SCREEN(GalleryPage, 0),
    SCREEN(GalleryStep, 0),
    SCREEN(GalleryDraw, 0),
    SCREEN(GalleryView, 0),
    SCREEN(GalleryViewStep, 0),
    SCREEN(GalleryViewDraw, 0),
    // The day cycle.
    SCREEN(ReturnToMap, 0),
    SCREEN(ShowPlaceMap, 0),
    SCREEN(EndOfDay, 0),
    SCREEN(EndOfDayWait, 0),
    SCREEN(StartNewDay, 0),
    // The world map and gathering.
    SCREEN(OpenMap1, 0),
    SCREEN(OpenMap2, 0),
    SCREEN(WherePrompt, 0),
    SCREEN(PromptWait, ScreenWaitsForPlayer),
    SCREEN(MapFrame, ScreenRunsMenu | ScreenWaitsForPlayer),
    SCREEN(MapDraw, ScreenCoversBackground),
    SCREEN(Map1Step, 0),
    SCREEN(Map2Step, 0),
    SCREEN(WalkStart, 0),
    SCREEN(WalkStep, 0),
    SCREEN(ArriveAtPlace, 0),
    SCREEN(DrawNothing, 0),
    SCREEN(PassageToTwo, 0),
    SCREEN(PassageToOne, 0),
    SCREEN(GatherOpen, 0),
    SCREEN(GatherMenu, 0),
    SCREEN(GatherStep, 0),
    SCREEN(GatherDraw, ScreenCoversScene),
    SCREEN(GatherPick, 0),
    SCREEN(GatherResultStep, 0),
    SCREEN(GatherResultDraw, ScreenCoversScene),
    // The workroom.
    SCREEN(OpenWorkroom, 0),
    SCREEN(WorkroomFrame, ScreenRunsMenu),
    SCREEN(WorkroomMenu, 0),
    SCREEN(WorkroomStep, 0),
    SCREEN(WorkroomDraw, 0),
    SCREEN(PutIngredient, 0),
    SCREEN(StartRefining, 0),
    SCREEN(RefineStep, ScreenRefining),
    SCREEN(RefineDraw, 0),
    SCREEN(RefineResult, 0),
    SCREEN(RefineResultStep, 0),
    SCREEN(RefineResultDraw, 0),
    // The task board.
    SCREEN(EnterTaskBoard, 0),
    SCREEN(TaskBoardOpen, 0),
    SCREEN(TaskFrame, ScreenRunsMenu),
    SCREEN(TaskMenu, 0),
    SCREEN(TaskStep, 0),
    SCREEN(TaskDraw, 0),
    SCREEN(AcceptTask, 0),
    SCREEN(AfterTaskOffer, 0),
    SCREEN(TaskAccepted, 0),
    SCREEN(TaskDeclined, 0),
    SCREEN(HandInTask, 0),
    SCREEN(TaskNotDone, 0),
    SCREEN(ChatTask, 0),
    // The shops.
    SCREEN(EnterShop, 0),
    SCREEN(ShopOpen, 0),
    SCREEN(ShopFrame, ScreenRunsMenu),
    SCREEN(ShopMenu, 0),
    SCREEN(ShopStep, 0),
    SCREEN(ShopDraw, 0),
    SCREEN(BuyList, 0),
    SCREEN(BuyStep, 0),
    SCREEN(BuyDraw, 0),
    SCREEN(BuyConfirm, 0),
    SCREEN(BuyYes, 0),
    SCREEN(SellList, 0),
    SCREEN(SellItem, 0),
    SCREEN(SellYes, 0),
    SCREEN(ShopChat, 0),
    SCREEN(ShopLeave, 0),
    // The item panel.
    SCREEN(ItemPanelStep, 0),
    SCREEN(ItemPanelDraw, 0),
    SCREEN(ItemPageUp, 0),
    SCREEN(ItemPageDown, 0),
    // The game menu and its pages.
    SCREEN(ReopenGameMenu, 0),
    SCREEN(GameMenu, 0),
    SCREEN(GameMenuFrame, ScreenMenuOverCaller | ScreenQuickSave | ScreenOverSnapshot),
    SCREEN(StatusOpen, 0),
    SCREEN(StatusFrame, 0),
    SCREEN(ItemListOpen, 0),
    SCREEN(ItemListFrame, 0),
    SCREEN(OpenBook, 0),
    SCREEN(BookPage1, 0),
    SCREEN(BookFrame1, 0),
    SCREEN(BookPage2, 0),
    SCREEN(BookPage3, 0),
    SCREEN(BookFrame2, 0),
    SCREEN(LevelUpNotice, 0),
    SCREEN(LevelUpWait, 0),
    SCREEN(SystemMenu, 0),
    SCREEN(SystemMenuFrame, ScreenMenuOverCaller | ScreenQuickSave | ScreenOverSnapshot),
    SCREEN(SoundOptions, 0),
    SCREEN(SoundOptionsFrame, 0),
    // Save and load.
    SCREEN(OpenSaveScreen, 0),
    SCREEN(OpenLoadScreen, 0),
    SCREEN(SaveScreenStep, ScreenOverSnapshot),
    SCREEN(LoadScreenStep, 0),
    SCREEN(ResumeLoadedGame, 0),
    // The port's own: the dialogue history, the options page and the quick
    // load's question.
    SCREEN(HistoryScreen, ScreenHistoryPanel | ScreenPortPage),
    SCREEN(OptionsPage, ScreenPortPage),
    SCREEN(QuickLoadDraw, 0),
    SCREEN(QuickLoadYes, 0),
    SCREEN(QuickLoadNo, 0),
};

#undef SCREEN

const int ScreenTableSize = sizeof ScreenTable / sizeof ScreenTable[0];

namespace {

// The procedures that tell where the game is. Most frames ask about the same
// place several times: its traits are looked up once.
struct Place {
    ScreenProc Screen, Step, Draw, StoryStep, StoryDraw;
    bool operator==(const Place&) const = default;
};
Place Asked = {};
uint32_t AskedTraits = 0;

constexpr size_t FoundSlots = 16;
const ScreenRecord* Found[FoundSlots] = {};

} // namespace

const ScreenRecord* FindScreen(ScreenProc proc) {
    if (!proc) return nullptr;
    // The frame procedures ask for their draw's record every frame: the
    // records found last are kept by the procedure's address.
    const ScreenRecord*& kept = Found[(reinterpret_cast<uintptr_t>(proc) >> 4) % FoundSlots];
    if (kept && kept->Proc == proc) return kept;
    for (const ScreenRecord& r : ScreenTable)
        if (r.Proc == proc) return kept = &r;
    return nullptr;
}

const char* ProcName(ScreenProc proc) {
    const ScreenRecord* r = FindScreen(proc);
    return r ? r->Name : nullptr;
}

ScreenProc ProcByName(const char* name) {
    for (const ScreenRecord& r : ScreenTable)
        if (std::strcmp(r.Name, name) == 0) return r.Proc;
    return nullptr;
}

uint32_t ScreenTraitsOf(ScreenProc proc) {
    const ScreenRecord* r = FindScreen(proc);
    return r ? r->Traits : 0;
}

uint32_t ScreenTraitsNow() {
    Place now{CurrentScreenProc, StepProc, DrawProc, StoryStepProc, StoryDrawProc};
    if (now == Asked) return AskedTraits;
    Asked = now;
    uint32_t screen = ScreenTraitsOf(now.Screen);
    AskedTraits = screen;
    if (screen & ScreenRunsMenu) AskedTraits |= ScreenTraitsOf(now.Step) | ScreenTraitsOf(now.Draw);
    if (screen & ScreenRunsStory)
        AskedTraits |= ScreenTraitsOf(now.StoryStep) | ScreenTraitsOf(now.StoryDraw);
    return AskedTraits;
}

bool ScreenNow(uint32_t traits) {
    return (ScreenTraitsNow() & traits) != 0;
}

const PlatformSurface* DrawCover(ScreenProc draw) {
    uint32_t traits = ScreenTraitsOf(draw);
    if (traits & ScreenCoversBackground) return ScreenBackground;
    if (traits & ScreenCoversScene) return SceneSurface;
    return nullptr;
}
