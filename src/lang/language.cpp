// language.cpp: the chosen language, its catalogues and the texts shown in
// it.
#include "lang/language.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "lang/mo_file.h"
#include "lang/po_context.h"
#include "lang/simplified.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/install_paths.h"

namespace {

std::string Code;
unsigned Generation = 1;
bool Utf8 = false;
bool Words = false;
bool Simplified = false;
std::string BreakLanguage = "zh";
MoCatalogue GameCatalogue;
MoCatalogue OwnCatalogue;
// Shown texts by their key (context, byte 4, original): node-based, so a
// pointer to a value stays valid while entries are added.
std::unordered_map<std::string, std::string> Shown;
// The program's own texts by the address of their literal.
std::unordered_map<const char*, const char*> OwnShown;

bool IsOriginal(const std::string& code) {
    return code.empty() || code == "zh_TW" || code == "zh_TW.Big5";
}

// "en_GB.UTF-8" is looked for as "en_GB", then "en".
std::vector<std::string> CodeVariants(const std::string& code) {
    std::string bare = code.substr(0, code.find_first_of(".@"));
    std::vector<std::string> out{bare};
    size_t under = bare.find('_');
    if (under != std::string::npos) out.push_back(bare.substr(0, under));
    return out;
}

std::vector<std::string> LanguageRoots(bool withProgram) {
    std::vector<std::string> roots;
    if (!PerGameDirectory().empty()) roots.push_back(PerGameDirectory() + "/lang");
    if (!GameDirectory().empty()) roots.push_back(GameDirectory() + "/lang");
    if (withProgram) {
        std::string own = ProgramDataDirectory("lang");
        if (!own.empty()) roots.push_back(own);
    }
    return roots;
}

// One catalogue file; false (said on standard error) when it cannot be read
// or is damaged. One under the game's folders is read as their files are:
// a link only while it stays inside the folder.
bool LoadCatalogueFile(const std::string& path, MoCatalogue* out) {
    std::vector<uint8_t> bytes;
    std::string why;
    std::string folder;
    for (const std::string& game : {PerGameDirectory(), GameDirectory()})
        if (!game.empty() && path.compare(0, game.size() + 1, game + "/") == 0) folder = game;
    if (folder.empty() ? !ReadHostFile(path, MO_FILE_MAX_BYTES, &bytes)
                       : !ReadFileInside(folder, path, MO_FILE_MAX_BYTES, &bytes))
        why = "it cannot be read or is too large";
    else if (ReadMoCatalogue(std::move(bytes), out, &why))
        return true;
    std::fprintf(stderr, "yunmira: %s is not used: %s\n", path.c_str(), why.c_str());
    return false;
}

// The first catalogue of that name for the language; false when none is
// found or the one found is damaged (said on standard error).
bool LoadCatalogue(const std::string& code, const char* file, bool withProgram, MoCatalogue* out) {
    for (const std::string& variant : CodeVariants(code)) {
        for (const std::string& root : LanguageRoots(withProgram)) {
            std::string path = root + "/" + variant + "/" + file;
            if (HostPathKindOf(path) == HOST_PATH_FILE) return LoadCatalogueFile(path, out);
        }
    }
    return false;
}

// Chinese and Japanese are written without spaces; every other language
// breaks its lines between words.
bool WrittenInWords(const std::string& code) {
    std::string lang = code.substr(0, code.find_first_of("_.@"));
    return lang != "zh" && lang != "ja" && lang != "ko";
}

const char* Remember(std::string key, std::string shown) {
    auto it = Shown.emplace(std::move(key), std::move(shown)).first;
    return it->second.c_str();
}

std::string Finish(std::string utf8) {
    return Simplified ? SimplifiedFromTraditional(utf8) : utf8;
}

// A printf conversion's length at p ("%s", "%d", "%ld", "%3d" ...), 0 when
// none starts there ("%%" included).
size_t ConversionLength(std::string_view t, size_t p) {
    if (t[p] != '%' || p + 1 >= t.size() || t[p + 1] == '%') return 0;
    size_t q = p + 1;
    while (q < t.size() && std::strchr("0123456789.-+ #l", t[q]))
        ++q;
    return q < t.size() && std::strchr("sdiucxX", t[q]) ? q + 1 - p : 0;
}

// The texts and conversions of a printf template, alternating: pieces[0]
// text, then a conversion, then text, ...
std::vector<std::string_view> TemplatePieces(std::string_view t) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t p = 0; p < t.size(); ++p) {
        size_t n = ConversionLength(t, p);
        if (n == 0) continue;
        pieces.push_back(t.substr(start, p - start));
        pieces.push_back(t.substr(p, n));
        start = p + n;
        p += n - 1;
    }
    pieces.push_back(t.substr(start));
    return pieces;
}

// The values text was made with from the template, or false when it was
// not made from it. Each value is the shortest that lets the rest match.
bool MatchTemplate(std::string_view t, std::string_view text, std::vector<std::string>* values) {
    std::vector<std::string_view> pieces = TemplatePieces(t);
    if (pieces.size() < 3) return false;
    if (text.substr(0, pieces[0].size()) != pieces[0]) return false;
    size_t at = pieces[0].size();
    values->clear();
    for (size_t i = 2; i < pieces.size(); i += 2) {
        bool last = i + 1 == pieces.size();
        size_t next = last ? (text.size() >= pieces[i].size() &&
                                      text.substr(text.size() - pieces[i].size()) == pieces[i]
                                  ? text.size() - pieces[i].size()
                                  : std::string_view::npos)
                           : text.find(pieces[i], at);
        if (next == std::string_view::npos || next < at) return false;
        values->emplace_back(text.substr(at, next - at));
        at = next + pieces[i].size();
    }
    return at == text.size();
}

// The printf directives of a text, in order ("%%" left out). A '%' that
// begins no directive the program's formats use ("%n", "%*d", "%1$s", a
// '%' at the end) stands as itself, so that it matches no directive.
std::vector<std::string_view> Directives(std::string_view t) {
    std::vector<std::string_view> out;
    for (size_t p = 0; p < t.size(); ++p) {
        if (t[p] != '%') continue;
        if (p + 1 < t.size() && t[p + 1] == '%') {
            ++p;
            continue;
        }
        size_t n = ConversionLength(t, p);
        out.push_back(t.substr(p, n ? n : 1));
        if (n) p += n - 1;
    }
    return out;
}

// True when a translation of a printf format asks for exactly what the
// original does: a catalogue (one a game folder brings, too) cannot make the
// program read arguments it was not given.
bool SameDirectives(std::string_view original, std::string_view translation) {
    return Directives(original) == Directives(translation);
}

std::string FillTemplate(std::string_view t, const std::vector<std::string>& values) {
    std::vector<std::string_view> pieces = TemplatePieces(t);
    std::string out(pieces[0]);
    for (size_t i = 1, v = 0; i + 1 < pieces.size(); i += 2, ++v) {
        out += v < values.size() ? values[v] : std::string(pieces[i]);
        out += pieces[i + 1];
    }
    return out;
}

} // namespace

bool StartLanguage(const std::string& code, const std::string& gameCatalogue) {
    StopLanguage();
    if (IsOriginal(code)) return true;
    std::string bare = CodeVariants(code)[0];
    bool simplified = bare == "zh_CN" || bare == "zh_SG";
    bool haveGame = gameCatalogue.empty() ? LoadCatalogue(code, "game.mo", false, &GameCatalogue)
                                          : LoadCatalogueFile(gameCatalogue, &GameCatalogue);
    bool haveOwn = LoadCatalogue(code, "yunmira.mo", true, &OwnCatalogue);
    if (simplified && !StartSimplified()) simplified = false;
    if (!haveGame && !haveOwn && !simplified) {
        std::fprintf(stderr,
                     "yunmira: no translation into %s is found; the game's own text is shown\n",
                     code.c_str());
        StopLanguage();
        return false;
    }
    Code = bare;
    Utf8 = true;
    Simplified = simplified;
    Words = WrittenInWords(bare);
    BreakLanguage = bare.substr(0, bare.find('_'));
    return true;
}

void StopLanguage() {
    ++Generation;
    Code.clear();
    Utf8 = Words = Simplified = false;
    BreakLanguage = "zh";
    GameCatalogue = MoCatalogue{};
    OwnCatalogue = MoCatalogue{};
    Shown.clear();
    OwnShown.clear();
    StopSimplified();
}

unsigned LanguageGeneration() {
    return Generation;
}

const std::string& LanguageCode() {
    return Code;
}

bool ShownAsUtf8() {
    return Utf8;
}

bool ShownInWords() {
    return Words;
}

const char* LineBreakLanguage() {
    return BreakLanguage.c_str();
}

const char* GameText(std::string_view context, const char* big5) {
    if (!Utf8 || !big5) return big5;
    std::string key;
    key.reserve(context.size() + 1 + std::char_traits<char>::length(big5));
    key.append(context).push_back('\4');
    key.append(big5);
    auto it = Shown.find(key);
    if (it != Shown.end()) return it->second.c_str();
    std::string original = CatalogueText(big5);
    const std::string_view* t = FindTranslation(GameCatalogue, context, original);
    return Remember(std::move(key), Finish(t ? std::string(*t) : original));
}

const char* OwnText(const char* utf8Literal) {
    if (!Utf8) return B5(utf8Literal);
    auto it = OwnShown.find(utf8Literal);
    if (it != OwnShown.end()) return it->second;
    const std::string_view* t = FindTranslation(OwnCatalogue, {}, utf8Literal);
    // Some of the program's texts are printf formats: a translation that
    // does not keep their directives is not used.
    if (t && std::strchr(utf8Literal, '%') && !SameDirectives(utf8Literal, *t)) t = nullptr;
    const char* shown = Remember(std::string("\5") + utf8Literal,
                                 Finish(t ? std::string(*t) : std::string(utf8Literal)));
    return OwnShown.emplace(utf8Literal, shown).first->second;
}

std::string ShownMessage(const std::string& utf8) {
    if (!Utf8) return utf8;
    if (const std::string_view* t = FindTranslation(OwnCatalogue, {}, utf8))
        return Finish(std::string(*t));
    std::vector<std::string> values;
    for (const auto& [msgid, translation] : OwnCatalogue.translations) {
        if (msgid.find('%') == std::string_view::npos || !MatchTemplate(msgid, utf8, &values))
            continue;
        if (TemplatePieces(translation).size() != TemplatePieces(msgid).size()) break;
        return Finish(FillTemplate(translation, values));
    }
    return Finish(utf8);
}

std::string ShownFromBig5(std::string_view big5) {
    if (!Utf8) return std::string(big5);
    return Finish(Utf8FromBig5(big5));
}

std::vector<std::string> AvailableLanguages() {
    std::vector<std::string> out{"zh_CN"};
    for (const std::string& root : LanguageRoots(false)) {
        std::vector<std::string> names;
        ListHostFolder(root, &names);
        for (const std::string& name : names) {
            if (HostPathKindOf(root + "/" + name + "/game.mo") != HOST_PATH_FILE) continue;
            if (std::find(out.begin(), out.end(), name) == out.end() && !IsOriginal(name))
                out.push_back(name);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string LanguageName(const std::string& code) {
    if (code.empty()) return OwnText("遊戲原文");
    if (code == "zh_CN") return OwnText("簡體中文 (zh_CN)");
    if (code == "en") return "English (en)";
    return code;
}
