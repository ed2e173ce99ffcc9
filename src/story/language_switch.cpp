// language_switch.cpp: changing the shown language while the game runs.
#include "story/language_switch.h"

#include "draw/message_box_picture.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "story/event_runner.h"
#include "story/history.h"
#include "story/story_screen.h"
#include "ui/game_font.h"
#include "ui/game_panel.h"
#include "ui/notice.h"

namespace {

std::string OwnUtf8(const char* utf8Literal) {
    const char* shown = OwnText(utf8Literal);
    return ShownAsUtf8() ? std::string(shown) : Utf8FromBig5(shown);
}

const PanelArt& Parchment() {
    return GamePanelArt(GamePanelLook::Parchment);
}

} // namespace

bool SwitchShownLanguage(const std::string& code) {
    bool started = StartLanguage(code);
    PlatformSetMessageShower(ShownAsUtf8() ? ShownMessage : nullptr);
    // The boxes wear the game's parchment and answer in the shown language.
    MessageBoxLook look;
    look.art = Parchment;
    look.ok = OwnUtf8(OwnTextMark("確定"));
    look.cancel = OwnUtf8(OwnTextMark("取消"));
    SetMessageBoxLook(look);
    // A notice is a text of the old language.
    ClearNotice();
    RemakeGameFont();
    RemeasureDialogueHistory();
    RemakeDialogue();
    RemakeChoice();
    return started;
}
