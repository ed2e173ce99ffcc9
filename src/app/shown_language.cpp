// shown_language.cpp: choosing the shown language at start-up.
#include "app/shown_language.h"

#include "config/port_settings.h"
#include "story/language_switch.h"

bool StartShownLanguage(const std::string& commandLineCode) {
    return SwitchShownLanguage(commandLineCode.empty() ? PortSetting("language") : commandLineCode);
}
