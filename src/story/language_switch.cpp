// language_switch.cpp: changing the shown language while the game runs.
#include "story/language_switch.h"

#include "lang/language.h"
#include "platform/message_box.h"
#include "story/event_runner.h"
#include "story/history.h"
#include "story/story_screen.h"
#include "ui/game_font.h"

bool SwitchShownLanguage(const std::string& code) {
    bool started = StartLanguage(code);
    PlatformSetMessageShower(ShownAsUtf8() ? ShownMessage : nullptr);
    RemakeGameFont();
    RemeasureDialogueHistory();
    RemakeDialogue();
    RemakeChoice();
    return started;
}
