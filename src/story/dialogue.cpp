// dialogue.cpp: dialogue pages with the fox's name filled in, and the menu
// button beside them.
#include <cstring>
#include <memory>
#include <string>

#include "display/display.h"
#include "display/surfaces.h"
#include "draw/blend.h"
#include "draw/dc.h"
#include "game/game_state.h"
#include "game/screen_images.h"
#include "game/settings.h"
#include "input/dik.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "story/event_runner.h"
#include "story/event_store.h"
#include "story/history.h"
#include "story/seen_pages.h"
#include "story/skip.h"
#include "story/story_screen.h"
#include "ui/game_font.h"
#include "ui/hotregion.h"
#include "ui/text.h"

char DialogueBuffer[DIALOGUE_SHOWN_BUFFER_BYTES];
const char* DialoguePage = nullptr;
const char* DialogueRest = nullptr;
uint32_t DialoguePagesShown = 0;
bool AutoAdvanceOn = false;
uint32_t AutoAdvanceElapsed = 0;
int AutoAdvanceSpeed = AUTO_ADVANCE_NORMAL;
bool SkipHeld = false;
bool SkipToggled = false;
bool SkipUnseen = false;
bool DialogueTurnAnywhere = true;
bool DialogueKeyTurn = false;
bool NewPlayerHints = true;
bool MenuTabStays = true;

namespace {

// The text shown last as the story file holds it, and its context: what a
// change of language makes the dialogue again from.
std::string SourceText, SourceContext;

// How much of the menu tab shows while the pointer is not on it (of 256).
constexpr int FaintTab = 96;

// The faint tab over the scene under it, made again when the scene or the
// tab changes: a frame then costs a copy.
std::unique_ptr<PlatformSurface> FaintTabPicture;
uint64_t FaintTabScene = 0;
const void* FaintTabImage = nullptr;

// Right after the scene was copied to BackBuffer: the tab where it stands.
void DrawFaintTab(const HotRegion& tab) {
    auto* image = static_cast<const PlatformSurface*>(tab.Image);
    PlatformSurface* picture = FaintTabPicture.get();
    bool fresh = picture && SceneSurface && FaintTabScene == SceneSurface->version &&
                 FaintTabImage == tab.Image && picture->width == image->width &&
                 picture->height == image->height && picture->layout == BackBuffer->layout;
    if (!fresh) {
        FaintTabPicture.reset(CreateSurface(image->width, image->height, BackBuffer->layout));
        picture = FaintTabPicture.get();
        PlatformRect under{tab.X, tab.Y, tab.X + image->width, tab.Y + image->height};
        if (!picture ||
            BlitSurfaceFast(picture, 0, 0, BackBuffer, &under, DDBLTFAST_WAIT) != DD_OK) {
            FaintTabPicture.reset();
            return;
        }
        BlendSurfaceFaint(picture, 0, 0, image, FaintTab);
        FaintTabScene = SceneSurface ? SceneSurface->version : 0;
        FaintTabImage = tab.Image;
    }
    BlitSurfaceFast(BackBuffer, tab.X, tab.Y, picture, nullptr, DDBLTFAST_WAIT);
}

// The seen pages' key of the text shown, the number of its page shown now,
// whether that page has been shown (and so marked seen) and whether it had
// been seen before.
uint64_t TextKey = 0;
int PageNumber = 0;
bool PageShown = false;
bool PageWasSeen = false;

void StartPages(const char* rawText) {
    const RunnerFrame* running = RunningEvent();
    const StoryEvent* event = running ? running->Event : nullptr;
    TextKey = SeenTextKey(event ? event->File : "", event ? event->Name : "", rawText);
    PageNumber = 0;
    PageShown = false;
}

// The page has been drawn: it counts as seen from now on.
void NotePageShown() {
    if (PageShown) return;
    uint64_t key = SeenPageKey(TextKey, PageNumber);
    PageWasSeen = PageSeen(key);
    MarkPageSeen(key);
    PageShown = true;
}

// Whether the page shown turns by skipping; an unseen one stops S's.
bool SkipThisPage() {
    if (!SkipWanted() || !PageShown) return false;
    if (PageWasSeen || SkipUnseen) return true;
    SkipToggled = false;
    return false;
}

BoxRect TextBox() {
    const int32_t* r = GameSettings.TextRect;
    return BoxRect{r[0], r[1], r[2], r[3]};
}

void RegisterTextBox() {
    BoxRect box = TextBox();
    SetHotRect(0, nullptr, nullptr, box.left, box.top, box);
}

void RegisterMenuButton() {
    SetHotRegion(1, StoryButtonImages[1], nullptr, MENU_BUTTON_X, MENU_BUTTON_Y, 1, 1);
}

// The bytes the buffer takes: the game's 1024 for its own Big5 text; a
// translation in UTF-8 (three bytes a Chinese character, longer words in
// other languages) has room for four times as much.
size_t DialogueCapacity() {
    return ShownAsUtf8() ? DIALOGUE_SHOWN_BUFFER_BYTES : DIALOGUE_BUFFER_BYTES;
}

// The length of the character at p in the shown encoding. A UTF-8
// character has at most four bytes: only those are looked at, so that a
// walk over a page (every frame, for auto-advance) stays linear.
size_t ShownCharLength(const char* p) {
    if (!ShownAsUtf8()) return static_cast<size_t>(TextCharLength(p));
    int len = 1;
    Utf8DecodeChar(p, strnlen(p, 4), &len);
    return static_cast<size_t>(len);
}

// Copies text into the buffer, cut at a character boundary when it does not
// fit (the name filled in afterwards is cut the same way).
void CopyDialogue(const char* text) {
    size_t n = 0;
    while (text[n]) {
        size_t len = ShownCharLength(text + n);
        if (n + len > DialogueCapacity() - 1) break;
        n += len;
    }
    std::memcpy(DialogueBuffer, text, n);
    DialogueBuffer[n] = 0;
}

// The source text in the shown language, with the fox's name filled in,
// into the buffer.
void FillDialogueBuffer() {
    CopyDialogue(GameText(SourceContext, SourceText.c_str()));
    // The name field holds 64 bytes; it is read up to its zero or its end.
    char name[sizeof GameState.FoxName + 1] = {};
    std::memcpy(name, GameState.FoxName, sizeof GameState.FoxName);
    if (ShownAsUtf8()) {
        // UTF-8 finds the mark only where a character begins.
        std::string shown = DialogueBuffer, named = ShownFromBig5(name);
        for (size_t at = shown.find("AAAAAAAA"); at != std::string::npos;
             at = shown.find("AAAAAAAA", at + named.size()))
            shown.replace(at, 8, named);
        CopyDialogue(shown.c_str());
    } else {
        ReplaceAll(DialogueBuffer, DIALOGUE_BUFFER_BYTES, "AAAAAAAA", name);
    }
}

} // namespace

void ShowDialogueText(const char* storyText, const std::string& context) {
    SourceText = storyText ? storyText : "";
    SourceContext = context;
    FillDialogueBuffer();
    StartPages(SourceText.c_str());
    ClearHotRegions();
    DialoguePage = DialogueBuffer;
    DialogueRest = nullptr;
    ++DialoguePagesShown;
    NoteNewDialogue();
    AutoAdvanceElapsed = 0;
    HoverIndex = -1;
    RegisterTextBox();
    RegisterMenuButton();
    StoryStepProc = DialogueStep;
    StoryDrawProc = DialogueDraw;
}

void RemakeDialogue() {
    if (!DialoguePage) return;
    FillDialogueBuffer();
    // The page of the same number as the drawing breaks the new text.
    const char* page = DialogueBuffer;
    const char* rest = nullptr;
    int number = 0;
    if (PlatformDC* dc = PlatformGetDC(BackBuffer)) {
        if (GameFont) PlatformSelectFont(dc, GameFont);
        UseShownText(dc);
        rest = MeasureTextBox(dc, TextBox(), page, GameSettings.LineHeight, nullptr);
        while (number < PageNumber && rest && rest != page) {
            page = rest;
            rest = MeasureTextBox(dc, TextBox(), page, GameSettings.LineHeight, nullptr);
            ++number;
        }
        PlatformReleaseDC(dc);
    }
    DialoguePage = page;
    DialogueRest = rest;
    PageNumber = number;
    PageShown = false;
    AutoAdvanceElapsed = 0;
    NoteDialoguePageRecorded(page);
}

int DialogueDraw() {
    const HotRegion& tab = HotRegionTable[1];
    if (HoverIndex == 1)
        DrawRegionCell(1, 0, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    else if (NewPlayerHints && tab.ImageIsSurface && tab.Image)
        DrawFaintTab(tab);
    if (!DialoguePage) return 0;
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return 0;
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, PlatformRgb(255, 255, 255));
    if (GameFont) PlatformSelectFont(dc, GameFont);
    UseShownText(dc);
    DialogueRest = DrawTextBox(dc, TextBox(), DialoguePage, GameSettings.LineHeight, ColourQuotes);
    PlatformReleaseDC(dc);
    // Only the drawing knows where the page ends.
    RecordDialoguePage(DialoguePage, DialogueRest);
    NotePageShown();
    return 0;
}

bool SkipWanted() {
    return SkipHeld || SkipToggled;
}

bool SkippingNow() {
    if (!SkipWanted() || !ScreenNow(ScreenSkips)) return false;
    // On a page, only one it may turn.
    return !ScreenNow(ScreenDialoguePage) || !PageShown || PageWasSeen || SkipUnseen;
}

uint32_t AutoAdvanceDelay(const char* page, const char* rest) {
    // The characters read: page breaks, line breaks and spaces are not.
    uint32_t chars = 0;
    for (const char* p = page; p && *p && p != rest;) {
        if (std::strncmp(p, "[BN]", 4) == 0) {
            p += 4;
            continue;
        }
        if (static_cast<unsigned char>(*p) > 0x20) ++chars;
        p += ShownCharLength(p);
    }
    uint32_t ms = 1500 + 80 * chars;
    if (ms > 12000) ms = 12000;
    // In tenths, slowest first.
    static constexpr uint32_t Tenths[AUTO_ADVANCE_SPEEDS] = {20, 15, 10, 7, 5};
    int speed = AutoAdvanceSpeed < 1 ? 1 : AutoAdvanceSpeed > 5 ? 5 : AutoAdvanceSpeed;
    return ms * Tenths[speed - 1] / 10;
}

int DialogueStep() {
    HitTestRegions(MousePos.x, MousePos.y, 2);
    bool click = MouseLeftClick != 0;
    bool skip = (KeyState[DIK_LSHIFT] & 0x80) != 0 || SkipThisPage();
    // A key, or a click on the picture beside the regions, turns the page as
    // a click on the text does.
    bool onPicture = MousePos.x >= 0 && MousePos.x < 640 && MousePos.y >= 0 && MousePos.y < 480;
    if (DialogueKeyTurn || (DialogueTurnAnywhere && click && HoverIndex < 0 && onPicture))
        skip = true;
    DialogueKeyTurn = false;
    if (AutoAdvanceOn) {
        AutoAdvanceElapsed += FrameTime;
        // The page turns by itself as if the text box were clicked.
        if (AutoAdvanceElapsed >= AutoAdvanceDelay(DialoguePage, DialogueRest)) skip = true;
    }
    if (!click && !skip) return 0;
    if (HoverIndex != 0 && !skip) {
        // The menu button (region 1) opens the game menu, with ReturnFromMenu
        // to come back by; a click elsewhere does nothing.
        if (HoverIndex == 1) OpenGameMenu(ReturnFromMenu);
        return 0;
    }
    AutoAdvanceElapsed = 0;
    if (!DialogueRest) {
        ResumeEventRunner();
        return 0;
    }
    DialoguePage = DialogueRest;
    ++PageNumber;
    PageShown = false;
    ++DialoguePagesShown;
    return 0;
}

int ReturnFromMenu() {
    ReleaseScreenImages();
    LoadDialogBox();
    StoryStepProc = DialogueStep;
    StoryDrawProc = DialogueDraw;
    SetScreen(StoryScreen);
    AutoAdvanceElapsed = 0;
    ClearHotRegions();
    HoverIndex = -1;
    RegisterTextBox();
    if (MenuButtonAllowed || MenuTabStays) RegisterMenuButton();
    return 0;
}
