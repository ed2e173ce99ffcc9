// quick_save.cpp: the port's quick save and quick load: the slot
// "quick.sav", written and read by the numbered slots' own code, and the
// question before a quick load.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "display/display.h"
#include "display/surfaces.h"
#include "draw/dc.h"
#include "game/save_file.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "story/story_screen.h"
#include "ui/game_panel.h"
#include "ui/hotregion.h"
#include "ui/snapshot.h"
#include "ui/text.h"

bool QuickSaveEnabled = true;

namespace {

// Where the question was asked: the dialogue's regions are put back as they
// were when the player says no.
bool FromDialogue = false;
HotRegion SavedRegions[HotRegionCount];
int SavedHover = -1;

} // namespace

int QuickLoadNo() {
    if (FromDialogue) {
        std::copy(std::begin(SavedRegions), std::end(SavedRegions), HotRegionTable);
        HoverIndex = SavedHover;
        // The question was drawn into the composed picture: compose it again.
        ComposeStoryBackground();
        StepProc = nullptr;
        SetScreen(StoryScreen);
    } else {
        StepProc = TitleMenu;
    }
    return 0;
}

int QuickLoadYes() {
    StepProc = nullptr;
    // A damaged quick save has said so: the player stays where he was.
    if (SaveSlot(SAVE_LOAD, QUICK_SAVE_SLOT))
        SetScreen(ResumeLoadedGame);
    else
        QuickLoadNo();
    return 0;
}

bool QuickSaveExists() {
    return GameFileExists(SaveFileName(QUICK_SAVE_SLOT).c_str());
}

int QuickSave() {
    return SaveSlot(SAVE_WRITE, QUICK_SAVE_SLOT);
}

void AskQuickLoad() {
    FromDialogue = ScreenNow(ScreenRunsStory);
    if (FromDialogue) {
        std::copy(std::begin(HotRegionTable), std::end(HotRegionTable), SavedRegions);
        SavedHover = HoverIndex;
    }
    // The question opens over the picture last shown, in a box of its own
    // above the yes/no panel.
    CopyBackBufferTo(ComposeSurface);
    ShowYesNo(QuickLoadYes, QuickLoadNo);
    PanelPicture question = MakeTextPanel(OwnText("讀取快速存檔？"), GamePanelLook::Parchment);
    int panelWidth = GamePanelArt(GamePanelLook::Parchment).Width;
    int centre = panelWidth > 0 ? YesNoPanelX + panelWidth / 2 : 320;
    DrawPanelPicture(SceneSurface, centre - question.Width / 2, YesNoPanelY - 3 - question.Height,
                     question);
    StepProc = YesNoStep;
    DrawProc = QuickLoadDraw;
    SetScreen(FrameProc);
}

int QuickLoadDraw() {
    return YesNoDraw();
}
