// shown_text.cpp: the story's texts in the shown language.
#include "story/shown_text.h"

#include "lang/language.h"
#include "lang/po_context.h"
#include "story/event_runner.h"

// Looks up a story text's translation by its place in the event: the read texts are counted up to
// the command, and the number goes into the catalogue context.
bool IsReadStoryText(const EventCommand& c) {
    if (c.Type >> 24 == 0x07 || c.Type == CMD_OPTION) return true;
    return c.Type == CMD_SELECT && c.Length > 0 && c.Payload[0] != 0;
}

std::string StoryTextContextOf(const StoryEvent& event, const EventCommand* c) {
    int number = 0;
    for (const EventCommand& e : event.Commands) {
        // Counted before the comparison, so the first read text is number 1. Commands are compared
        // by address, so c must point into event.Commands.
        if (IsReadStoryText(e)) ++number;
        if (&e == c) break;
    }
    return StoryTextContext(event.File, event.Name, number);
}

const char* ShownStoryText(const StoryEvent* event, const EventCommand* c,
                           const std::string& big5) {
    if (!ShownAsUtf8() || !event) return big5.c_str();
    return GameText(StoryTextContextOf(*event, c), big5.c_str());
}
