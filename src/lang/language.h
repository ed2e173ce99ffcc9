// language.h: the language the game is shown in, and the shown form of
// every text it draws.
//
// The game's text stays Big5 in memory, exactly as its files hold it: story
// files, tables, saves and every name the game looks up are never changed.
// Only when a text is made for showing (a dialogue page begins, the rows of
// a choice are set, the item table is read) is it mapped to its shown form:
//
//  - the game's own text ("" or "zh_TW"): the same Big5 bytes, untouched;
//  - any other language: UTF-8, the translation from the language's
//    catalogues, else the original converted to UTF-8; for "zh_CN" the
//    result is then converted to Simplified characters (simplified.h).
//
// Shown texts in UTF-8 never pass through Big5, which lacks most Simplified
// characters; the device context that draws them is told their encoding.
//
// Catalogues are compiled gettext files, looked for in the per-game folder's
// "lang/LL/", the game folder's "lang/LL/" and, for the program's own texts,
// the program's own language folder: "game.mo" holds the game's texts with
// the contexts of po_context.h, "yunmira.mo" the program's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Start-up (after the game folder is set): shows the game in code ("" for
// the game's own text; "en", "zh_CN", "fr_FR", ...), reading its catalogues.
// A language with neither catalogue nor conversion is refused (false, one
// line on standard error) and the game's own text is kept. Texts shown
// before are forgotten: pointers given out earlier become invalid.
// gameCatalogue, when given, is the host path of the game's catalogue to
// use instead of the folders' "game.mo" (the tools' check of a translation).
bool StartLanguage(const std::string& code, const std::string& gameCatalogue = "");

// Back to the game's own text; frees the catalogues and the conversion.
void StopLanguage();

// A number that changes whenever the language starts or stops, so that a
// shown text kept elsewhere is known to be stale.
unsigned LanguageGeneration();

// The language's code, "" for the game's own text.
const std::string& LanguageCode();

// True when shown texts are UTF-8 (any language but the game's own).
bool ShownAsUtf8();

// True for a language written with spaces between words: lines break at
// words by the Unicode rules and a face made for Latin text is used.
bool ShownInWords();

// The code libunibreak tunes its rules by ("en", "zh", ...).
const char* LineBreakLanguage();

// The shown form of a text of the game (Big5) in a context (po_context.h).
// The pointer stays valid until the language changes; in the game's own
// language it is big5 itself.
const char* GameText(std::string_view context, const char* big5);

// The shown form of a text of the program itself, given as a UTF-8 literal
// in the sources (the "yunmira" catalogue, without context). The pointer
// stays valid until the language changes. A literal with '%' in it may be a
// printf format: its translation is used only when it has the same
// directives in the same order, else the original is shown.
const char* OwnText(const char* utf8Literal);

// Marks a literal of the program's own texts for its catalogue where it is
// kept for OwnText later (a table of words); it is the literal itself.
constexpr const char* OwnTextMark(const char* utf8Literal) {
    return utf8Literal;
}

// The shown form of a message box's text or caption (UTF-8 in and out):
// the program's catalogue is searched for the text, then for a message
// with "%s" or "%d" in it that the text was made from, whose translation is
// then filled in with the same values.
std::string ShownMessage(const std::string& utf8);

// The shown form of Big5 text that is no text to translate (the fox's name,
// a date): converted only.
std::string ShownFromBig5(std::string_view big5);

// The languages a player can choose for the current game folder: those
// with a catalogue in either "lang/" folder, and "zh_CN"; sorted, without
// the game's own.
std::vector<std::string> AvailableLanguages();

// A language's name for a player, in the shown language: the game's own
// text for "", else the language's name with its code ("English (en)").
std::string LanguageName(const std::string& code);
