// po_context.h: the contexts of the game's texts in its catalogue. The
// template's writer and the game build them alike, so that a translation is
// found for exactly the text it was written for.
#pragma once

#include <string>
#include <string_view>

// A text of the game (Big5) as its catalogue holds it, the msgid: UTF-8,
// its line breaks (CR LF in the game's files) written as LF, as translators'
// tools expect them.
std::string CatalogueText(std::string_view big5);

// A text of a story event: "FILE|EVENT|N", FILE the story file's name
// without folders in lower case ("role1.sty"), EVENT the event's name
// (UTF-8) and N the number of the text within the event, counting its
// dialogue pages and choice rows from 1 in the order they stand.
std::string StoryTextContext(std::string_view storyPath, std::string_view eventBig5, int number);

// An item's description: "prop.pro|description|NAME".
std::string ItemDescriptionContext(std::string_view itemNameBig5);
