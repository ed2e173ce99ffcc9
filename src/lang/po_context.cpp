// po_context.cpp: the contexts of the game's catalogue.
#include "lang/po_context.h"

#include "platform/big5.h"

// Builds the keys under which texts are looked up, from Big5 names and texts converted to UTF-8.
// Changing a separator, the lower-casing or the line-break rule changes the keys, and existing
// entries no longer match.
std::string StoryTextContext(std::string_view storyPath, std::string_view eventBig5, int number) {
    size_t slash = storyPath.find_last_of("\\/");
    std::string file(slash == std::string_view::npos ? storyPath : storyPath.substr(slash + 1));
    for (char& c : file)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return file + "|" + Utf8FromBig5(eventBig5) + "|" + std::to_string(number);
}

std::string ItemDescriptionContext(std::string_view itemNameBig5) {
    return "prop.pro|description|" + Utf8FromBig5(itemNameBig5);
}

std::string CatalogueText(std::string_view big5) {
    std::string utf8 = Utf8FromBig5(big5), out;
    out.reserve(utf8.size());
    // Only a CR directly before an LF is dropped; a lone CR stays.
    for (size_t i = 0; i < utf8.size(); ++i)
        if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')) out += utf8[i];
    return out;
}
