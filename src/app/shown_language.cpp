// shown_language.cpp: choosing the shown language at start-up.
#include "app/shown_language.h"

#include "config/port_settings.h"
#include "draw/message_box_picture.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "ui/game_panel.h"

namespace {

std::string OwnUtf8(const char* utf8Literal) {
    const char* shown = OwnText(utf8Literal);
    return ShownAsUtf8() ? std::string(shown) : Utf8FromBig5(shown);
}

const PanelArt& Parchment() {
    return GamePanelArt(GamePanelLook::Parchment);
}

} // namespace

bool StartShownLanguage(const std::string& commandLineCode) {
    std::string code = commandLineCode.empty() ? PortSetting("language") : commandLineCode;
    bool started = StartLanguage(code);
    PlatformSetMessageShower(ShownAsUtf8() ? ShownMessage : nullptr);
    // The boxes wear the game's parchment and answer in the shown language.
    MessageBoxLook look;
    look.art = Parchment;
    look.ok = OwnUtf8(OwnTextMark("確定"));
    look.cancel = OwnUtf8(OwnTextMark("取消"));
    SetMessageBoxLook(look);
    return started;
}
