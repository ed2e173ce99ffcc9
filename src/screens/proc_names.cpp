// proc_names.cpp: the names of the screen, step and draw procedures.
#include <cstring>

#include "screens/screens.h"
#include "story/event_runner.h"
#include "story/history.h"
#include "story/story_screen.h"

namespace {

// Pairs a procedure's address with its name as text. One table of these pairs serves lookups in
// both directions, address to name and name to address, so the two can't disagree about an entry.
struct NamedProc {
    // Holds the address under one common type, though procedures such as QuickLoadDraw return int.
    // Cast it back to the procedure's real type before calling; a call through this type would be
    // undefined behaviour.
    void (*proc)();
    // Points at a string literal, so it stays valid for the whole run and nobody frees it.
    const char* name;
};

// Builds both halves of an entry from one identifier, so address and text can't drift apart:
// PROC(QuickLoadDraw) gives the cast address and "QuickLoadDraw". Renaming a procedure therefore
// changes the string that lookups use too.
#define PROC(p)                                                                                    \
    { reinterpret_cast<void (*)()>(p), #p }

// Both lookups scan from the top and stop at the first match, so order matters only if two entries
// share an address or a name. A procedure has to be listed here to be found in either direction.
const NamedProc Table[] = {
    PROC(EmptyScreenProc),
    PROC(EnterStory),
    PROC(EnterStoryClean),
    PROC(StoryScreen),
    PROC(ResumeEventRunner),
    PROC(ReturnFromMenu),
    PROC(StoryVideoWait),
    PROC(StoryVideoFinished),
    PROC(PlayEndingVideo),
    PROC(EventRunner),
    PROC(DialogueStep),
    PROC(DialogueDraw),
    PROC(ChoiceStep),
    PROC(ChoiceDraw),
    PROC(LargePictureStep),
    // Menu-like screens, the title and the yes/no dialog.
    PROC(FrameProc),
    PROC(ShowTitle),
    PROC(TitleMenu),
    PROC(TitleStep),
    PROC(TitleDraw),
    PROC(NameEntry),
    PROC(NameStep),
    PROC(NameDraw),
    PROC(StartNewGame),
    PROC(QuitConfirm),
    PROC(Quit),
    PROC(YesNoStep),
    PROC(YesNoDraw),
    PROC(PlayOpeningVideo),
    PROC(VideoClickWait),
    PROC(GalleryOpen),
    PROC(GalleryPage),
    PROC(GalleryStep),
    PROC(GalleryDraw),
    PROC(GalleryView),
    PROC(GalleryViewStep),
    PROC(GalleryViewDraw),
    // The day cycle.
    PROC(ReturnToMap),
    PROC(ShowPlaceMap),
    PROC(EndOfDay),
    PROC(EndOfDayWait),
    PROC(StartNewDay),
    // The world map and gathering.
    PROC(OpenMap1),
    PROC(OpenMap2),
    PROC(WherePrompt),
    PROC(PromptWait),
    PROC(MapFrame),
    PROC(MapDraw),
    PROC(Map1Step),
    PROC(Map2Step),
    PROC(WalkStart),
    PROC(WalkStep),
    PROC(ArriveAtPlace),
    PROC(PassageToTwo),
    PROC(PassageToOne),
    PROC(GatherOpen),
    PROC(GatherMenu),
    PROC(GatherStep),
    PROC(GatherDraw),
    PROC(GatherPick),
    PROC(GatherResultStep),
    PROC(GatherResultDraw),
    // The workroom.
    PROC(OpenWorkroom),
    PROC(WorkroomFrame),
    PROC(WorkroomMenu),
    PROC(WorkroomStep),
    PROC(WorkroomDraw),
    PROC(PutIngredient),
    PROC(StartRefining),
    PROC(RefineStep),
    PROC(RefineDraw),
    PROC(RefineResult),
    PROC(RefineResultStep),
    PROC(RefineResultDraw),
    // The task board.
    PROC(EnterTaskBoard),
    PROC(TaskBoardOpen),
    PROC(TaskFrame),
    PROC(TaskMenu),
    PROC(TaskStep),
    PROC(TaskDraw),
    PROC(AcceptTask),
    PROC(AfterTaskOffer),
    PROC(TaskAccepted),
    PROC(TaskDeclined),
    PROC(HandInTask),
    PROC(TaskNotDone),
    PROC(ChatTask),
    // The shops.
    PROC(EnterShop),
    PROC(ShopOpen),
    PROC(ShopFrame),
    PROC(ShopMenu),
    PROC(ShopStep),
    PROC(ShopDraw),
    PROC(BuyList),
    PROC(BuyStep),
    PROC(BuyDraw),
    PROC(BuyConfirm),
    PROC(BuyYes),
    PROC(SellList),
    PROC(SellItem),
    PROC(SellYes),
    PROC(ShopChat),
    PROC(ShopLeave),
    // The item panel.
    PROC(ItemPanelStep),
    PROC(ItemPanelDraw),
    PROC(ItemPageUp),
    PROC(ItemPageDown),
    // The game menu and its pages.
    PROC(ReopenGameMenu),
    PROC(GameMenu),
    PROC(GameMenuFrame),
    PROC(StatusOpen),
    PROC(StatusFrame),
    PROC(ItemListOpen),
    PROC(ItemListFrame),
    PROC(OpenBook),
    PROC(BookPage1),
    PROC(BookFrame1),
    PROC(BookPage2),
    PROC(BookPage3),
    PROC(BookFrame2),
    PROC(LevelUpNotice),
    PROC(LevelUpWait),
    PROC(SystemMenu),
    PROC(SystemMenuFrame),
    PROC(SoundOptions),
    PROC(SoundOptionsFrame),
    // Save and load.
    PROC(OpenSaveScreen),
    PROC(OpenLoadScreen),
    PROC(SaveScreenStep),
    PROC(LoadScreenStep),
    PROC(ResumeLoadedGame),
    // The port's own: the dialogue history and the quick load's question.
    PROC(HistoryScreen),
    PROC(OptionsPage),
    PROC(QuickLoadDraw),
};

#undef PROC

} // namespace

// Compares addresses only and never calls the procedure. The caller casts its pointer to this type
// first, just as PROC does for the table.
const char* ProcName(void (*proc)()) {
    for (const NamedProc& n : Table)
        if (n.proc == proc) return n.name;
    // Reached for an unlisted procedure and for a null pointer, since no entry holds a null
    // address. Check the result before using it as text.
    return nullptr;
}

// The reverse of ProcName: takes a name and returns a pointer to a function without arguments or
// result. The match is exact and case-sensitive, so "quickloaddraw" finds nothing. The name must
// not be null, because strcmp reads it at once.
void (*ProcByName(const char* name))() {
    for (const NamedProc& n : Table)
        if (std::strcmp(n.name, name) == 0) return n.proc;
    // An unknown or empty name ends here, so test the result before casting it back and calling
    // it.
    return nullptr;
}
