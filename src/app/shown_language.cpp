// shown_language.cpp: choosing the shown language at start-up.
#include "app/shown_language.h"

#include "config/port_settings.h"
#include "lang/language.h"
#include "platform/message_box.h"

bool StartShownLanguage(const std::string& commandLineCode) {
    std::string code = commandLineCode.empty() ? PortSetting("language") : commandLineCode;
    bool started = StartLanguage(code);
    PlatformSetMessageShower(ShownAsUtf8() ? ShownMessage : nullptr);
    return started;
}
