// shown_text.h: the texts of story events in the shown language.
#pragma once

#include <string>

#include "story/story_file.h"

// True for a command whose text the player reads: a dialogue page, a
// choice's question (when it has one) and a choice row.
bool IsReadStoryText(const EventCommand& c);

// The catalogue's context of such a command's text (lang/po_context.h):
// the event's file, its name and the text's number among the event's texts
// read.
std::string StoryTextContextOf(const StoryEvent& event, const EventCommand* c);

// The shown form of the text big5 of command c in event (see
// lang/language.h): big5 itself in the game's own language. The pointer
// stays valid until the language changes, or while big5 lives.
const char* ShownStoryText(const StoryEvent* event, const EventCommand* c, const std::string& big5);
