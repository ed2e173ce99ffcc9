// choice.cpp: the rows of a Select waiting for a click.
#include "display/display.h"
#include "draw/dc.h"
#include "game/settings.h"
#include "input/input.h"
#include "story/event_store.h"
#include "story/history.h"
#include "story/story_screen.h"
#include "ui/game_font.h"
#include "ui/hotregion.h"
#include "ui/text.h"

// Runs the rows of a choice, where entry i of HotRegionTable and ChoiceCommands[i] belong to the
// same option. The step hit-tests the mouse; a click on a row records its text, points the running
// frame at that option's command and resumes the runner. The drawing paints the rows white and the
// hovered one blue. A row's Image holds its text here, not a picture.
std::string ChoiceTexts[64];
const EventCommand* ChoiceCommands[64];

int ChoiceStep() {
    HitTestUsedRegions(MousePos.x, MousePos.y);
    if (!MouseLeftClick || HoverIndex == -1) return 0;
    const EventCommand* option = HoverIndex < HotRegionCount ? ChoiceCommands[HoverIndex] : nullptr;
    RunnerFrame* frame = RunningEvent();
    if (!option || !frame) return 0;
    RecordChoice(static_cast<const char*>(HotRegionTable[HoverIndex].Image));
    frame->Cursor = option;
    ResumeEventRunner();
    return 0;
}

int ChoiceDraw() {
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return 0;
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
    if (GameFont) PlatformSelectFont(dc, GameFont);
    UseShownText(dc);
    auto draw = [dc](const HotRegion& r) {
        const char* text = static_cast<const char*>(r.Image);
        PlatformTextOut(dc, r.X, r.Y, text, static_cast<int>(std::char_traits<char>::length(text)));
    };
    for (const HotRegion& r : HotRegionTable) {
        if (!r.Image) break;
        draw(r);
    }
    // Blue goes over the white text already drawn, so this has to follow the loop.
    if (HoverIndex >= 0 && HoverIndex < HotRegionCount && HotRegionTable[HoverIndex].Image) {
        PlatformSetTextColor(dc, PlatformRgb(0, 0, 255));
        draw(HotRegionTable[HoverIndex]);
    }
    PlatformReleaseDC(dc);
    return 0;
}
