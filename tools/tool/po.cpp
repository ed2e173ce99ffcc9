// po.cpp: yunmira-tool po: the template of a game's texts for translators,
// merging a new template into a translation, and measuring a translation
// with the game's own layout.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "draw/dc.h"
#include "draw/surface.h"
#include "game/item_file.h"
#include "game/items.h"
#include "game/settings.h"
#include "lang/language.h"
#include "lang/po_context.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/processes.h"
#include "story/event_runner.h"
#include "story/shown_text.h"
#include "story/story_file.h"
#include "tools/tool/text_source.h"
#include "tools/tool/tool.h"
#include "ui/game_font.h"
#include "ui/text.h"

namespace {

// Hands the game's texts to translators and measures what comes back. CollectTexts gathers the
// story files and the item table into one list of entries, which Extract prints as a PO template
// and Check measures in a chosen language, so both work on the same texts under the same contexts.
// Update leaves the merging to msgmerge. Check depends on the order of its steps: game directory,
// settings, language, font and device context come before the first measurement, because Checker
// works with the global GameSettings and with the font selected into its context.
constexpr size_t MaxStoryBytes = 64u << 20;

// One text of the game: where it stands and what it says (Big5).
struct GameTextEntry {
    // Goes out as msgctxt in the template and comes back as the lookup key for GameText in Check;
    // together with big5 it identifies the entry.
    std::string context;
    std::string big5;
    std::string comment; // for the translator
    // Decides which Checker method measures the text: a Page may run over several pages, a Row has
    // to fit on one line, a Description has to fit each of its boxes in one go.
    enum Kind { Page, Row, Description } kind = Page;
};

// Changes only the ASCII letters, so the other bytes of a UTF-8 file name stay as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// The story files of the game folder ("story/*.sty", any case), by name.
std::vector<std::string> StoryFiles(const std::string& game) {
    std::vector<std::string> folders, names, out;
    ListHostFolder(game, &folders);
    for (const std::string& folder : folders) {
        std::string dir = game + "/" + folder;
        if (Lower(folder) != "story" || HostPathKindOf(dir) != HOST_PATH_FOLDER) continue;
        ListHostFolder(dir, &names);
        // The length test leaves out a file whose whole name is ".sty".
        for (const std::string& name : names)
            if (name.size() > 4 && Lower(name).ends_with(".sty") &&
                HostPathKindOf(dir + "/" + name) == HOST_PATH_FILE)
                out.push_back(dir + "/" + name);
    }
    // The entries of the template follow this order, so sorting keeps them from depending on how
    // the system happens to list the folder. Only the file name is compared, without its folder.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return Lower(HostPathName(a)) < Lower(HostPathName(b));
    });
    return out;
}

// Only the names found in the folder are lowered, so the name asked for has to be given in lower
// case, as "prop.pro" is. The result is empty when nothing matches.
std::string FindFile(const std::string& game, const std::string& name) {
    std::vector<std::string> names;
    ListHostFolder(game, &names);
    for (const std::string& file : names)
        if (Lower(file) == name) return game + "/" + file;
    return "";
}

const char* KindName(const EventCommand& c) {
    if (c.Type == CMD_OPTION) return "choice row";
    if (c.Type == CMD_SELECT) return "choice question (its first row)";
    return "dialogue";
}

// Every text a player reads from the game's files, in the order of the
// files and of their events, each (context, text) once.
bool CollectTexts(const std::string& game, std::vector<GameTextEntry>* out, std::string* error) {
    // The key is the pair: the same words under two contexts stay two entries, while a repeat
    // under one context is dropped and the comment of its first place is kept.
    std::set<std::pair<std::string, std::string>> seen;
    auto add = [&](GameTextEntry e) {
        if (seen.insert({e.context, e.big5}).second) out->push_back(std::move(e));
    };
    for (const std::string& file : StoryFiles(game)) {
        std::vector<uint8_t> bytes;
        // A file larger than any story is refused before it is read.
        if (!ReadHostFile(file, MaxStoryBytes, &bytes)) {
            *error = file + ": cannot be read, or is larger than a story file";
            return false;
        }
        uint32_t header = 0;
        std::list<StoryEvent> events;
        if (!ParseStoryFile(bytes, &header, &events)) {
            *error = file + ": not a well-formed story file";
            return false;
        }
        // The folder is always spelled "story" with a backslash here, whatever its case on the
        // host, while the file keeps its own case.
        std::string name = "story\\" + HostPathName(file);
        for (StoryEvent& e : events) {
            e.File = name;
            for (const EventCommand& c : e.Commands) {
                if (!IsReadStoryText(c)) continue;
                std::string text = PayloadText(&c);
                if (text.empty()) continue;
                std::string where = Lower(HostPathName(file)) + ", event \"" +
                                    Utf8FromBig5(e.Name) + "\": " + KindName(c);
                add({StoryTextContextOf(e, &c), text, where,
                     c.Type == CMD_OPTION || c.Type == CMD_SELECT ? GameTextEntry::Row
                                                                  : GameTextEntry::Page});
            }
        }
    }
    // The item table may be absent: the list then holds the story texts alone, and that is no
    // error. A table that is there but cannot be read or parsed ends the whole collection.
    std::string items = FindFile(game, "prop.pro");
    if (!items.empty()) {
        std::vector<uint8_t> bytes;
        ItemFile f;
        if (!ReadBinary(items, &bytes, error)) return false;
        if (!ParseItemFile(bytes, &f)) {
            *error = items + ": not a well-formed item table";
            return false;
        }
        // Item names are not entries of their own; they only go into the context and the comment.
        // Two records with the same name and the same description give one entry.
        for (const ItemFileRecord& r : f.Records)
            if (!r.Description.empty())
                add({ItemDescriptionContext(r.Name), r.Description,
                     "prop.pro: the description of the item \"" + Utf8FromBig5(r.Name) + "\"",
                     GameTextEntry::Description});
    }
    return true;
}

// A PO string: escaped, and cut after each line break as gettext writes it.
std::string PoString(const std::string& text) {
    // Starts with one empty line so that back() is valid from the first character on, and an empty
    // text comes out as "".
    std::vector<std::string> lines{""};
    for (char c : text) {
        // Only the backslash is added here; the character itself follows in the last branch below.
        if (c == '\\' || c == '"') lines.back() += '\\';
        if (c == '\n') {
            lines.back() += "\\n";
            lines.emplace_back();
        } else if (c == '\r') {
            lines.back() += "\\r";
        } else if (c == '\t') {
            lines.back() += "\\t";
        } else {
            lines.back() += c;
        }
    }
    // A text that ends in a line break has opened one line too many. "a\nb\n" is cut into "a\n",
    // "b\n" and an empty line, and the empty one goes; a text that is empty altogether keeps its
    // single line.
    if (lines.back().empty() && lines.size() > 1) lines.pop_back();
    if (lines.size() == 1) return "\"" + lines[0] + "\"";
    // PO joins neighbouring strings, so the empty first one adds nothing to the text and only lets
    // all the lines start in the same column.
    std::string out = "\"\"";
    for (const std::string& l : lines)
        out += "\n\"" + l + "\"";
    return out;
}

const char* const TranslatorNote =
    "# The texts a player reads in this game, for translators.\n"
    "# Keep the marks: 「…」 speech (green), ＜…＞ thought and things (yellow),\n"
    "# “…” names (red); a face for Latin text shows 「」 as curly quotes and\n"
    "# the angle brackets only as their colour. [BN] begins a new page,\n"
    "# AAAAAAAA stands for the fox's name.\n";

int Extract(const std::string& game, const std::string& outPath) {
    std::vector<GameTextEntry> texts;
    std::string error;
    if (!CollectTexts(game, &texts, &error)) return ToolFail(error);
    std::string out = TranslatorNote;
    // By gettext's convention the entry with the empty msgid is the header, and its charset line
    // tells the tools how to read the bytes of all the others.
    out += "msgid \"\"\nmsgstr \"\"\n"
           "\"Project-Id-Version: " +
           HostPathName(game) +
           "\\n\"\n"
           "\"MIME-Version: 1.0\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const GameTextEntry& t : texts) {
        // "#." marks a comment taken from the source. msgmerge replaces such comments with those
        // of the new template, so the place named here stays current while a translator's own
        // notes are kept.
        out += "\n#. " + t.comment + "\n";
        out += "msgctxt " + PoString(t.context) + "\n";
        out += "msgid " + PoString(CatalogueText(t.big5)) + "\n";
        out += "msgstr \"\"\n";
    }
    if (!WriteOutput(outPath, out.data(), out.size(), &error)) return ToolFail(error);
    std::printf("%zu texts\n", texts.size());
    return 0;
}

int Update(const std::string& old, const std::string& pot, const std::string& outPath) {
    // msgmerge wants the old translation first and the template second. With --previous it keeps
    // the former msgid beside a fuzzy match, so a translator sees what has changed.
    if (!PlatformRunProgram("msgmerge",
                            {"--quiet", "--previous", "--no-wrap", "-o", outPath, old, pot}, false,
                            nullptr))
        return ToolFail("msgmerge could not merge " + pot + " into " + old +
                        " (Debian's gettext package has it)");
    return 0;
}

// The overflows of one text in the shown language, as lines to print.
struct Checker {
    // Borrowed from Check, which selects the font before the first measurement and releases the
    // context after the last.
    PlatformDC* dc;
    std::vector<std::string> problems;

    void Page(const GameTextEntry& t, const char* shown) {
        const int32_t* r = GameSettings.TextRect;
        BoxRect box{r[0], r[1], r[2], r[3]};
        int page = 1;
        // Each round measures one page and moves p to where the next begins; a null rest or the
        // end of the text ends the walk.
        for (const char* p = shown; p && *p; ++page) {
            const char* rest = MeasureTextBox(dc, box, p, GameSettings.LineHeight, nullptr);
            if (rest && !EndsAtPageMark(p, rest))
                problems.push_back(t.context + ": page " + std::to_string(page) +
                                   " does not fit the text box and goes on to a page of its "
                                   "own; put a [BN] where it should turn");
            // When not even one character was taken, p would stay where it is and the loop would
            // never end.
            if (rest == p) break;
            p = rest;
        }
    }

    static bool EndsAtPageMark(const char* page, const char* rest) {
        // 4, 5 and 6 are the lengths of "[BN]" alone, with "\n" and with "\r\n". A length greater
        // than the page itself is skipped, so the tail never reaches back before the page's start.
        for (int back : {4, 5, 6}) {
            if (rest - page < back) continue;
            std::string tail(rest - back, rest);
            if (tail == "[BN]" || tail == "[BN]\n" || tail == "[BN]\r\n") return true;
        }
        return false;
    }

    void Row(const GameTextEntry& t, const char* shown) {
        int w = 0, h = 0;
        PlatformGetTextExtent(dc, shown, static_cast<int>(std::char_traits<char>::length(shown)),
                              &w, &h);
        // The right edge less the left. With edges at 20 and 420 a row of 400 pixels still passes
        // and one of 401 is reported; the row is measured whole, without wrapping.
        int room = GameSettings.TextRect[2] - GameSettings.TextRect[0];
        if (w > room)
            problems.push_back(t.context + ": the choice row is " + std::to_string(w) +
                               " pixels wide, the text box " + std::to_string(room));
    }

    // The boxes descriptions are drawn in: the item panel, the shop, and the
    // result panels of gathering and of the workroom.
    void Description(const GameTextEntry& t, const char* shown) {
        struct Box {
            const char* where;
            BoxRect box;
            int lineHeight;
        };
        const Box boxes[] = {
            {"the item panel", ItemPanelDescriptionBox, GameSettings.LineHeight},
            {"the shop", ShopDescriptionBox, PanelDescriptionLineHeight},
            {"the result panels", ResultDescriptionBox, PanelDescriptionLineHeight}};
        // A description has no second page, so any rest at all is a problem. Every box is tried,
        // and one text can add up to three lines.
        for (const Box& b : boxes)
            if (MeasureTextBox(dc, b.box, shown, b.lineHeight, nullptr))
                problems.push_back(t.context + ": the description does not fit the box of " +
                                   b.where);
    }
};

int Check(const std::string& game, const std::string& catalogue, const std::string& language) {
    std::vector<GameTextEntry> texts;
    std::string error;
    if (!CollectTexts(game, &texts, &error)) return ToolFail(error);
    std::string mo = catalogue == "-" ? "" : catalogue; // "-": the folders' own
    bool scratch = false;
    // A .po is compiled into a scratch .mo first, and msgfmt's own checks can refuse it there; any
    // other path goes to StartLanguage as it stands.
    if (catalogue.size() > 3 && Lower(catalogue).ends_with(".po")) {
        scratch = true;
        mo = HostScratchPath("yunmira-po-check", ".mo");
        if (!PlatformRunProgram("msgfmt", {"--check", "-o", mo, catalogue}, false, nullptr))
            return ToolFail("msgfmt --check refuses " + catalogue);
    }
    if (!SetGameDirectory(game)) return ToolFail(GameDirectoryRefusal(game));
    // Has to come before the font is made and the texts are measured, since FontHeight, LineHeight
    // and TextRect are all taken from GameSettings.
    ReadGameSettingsFile();
    bool started = StartLanguage(language, mo);
    // Removed before the result is looked at, so that the return below does not leave the scratch
    // file behind.
    if (scratch) RemoveHostTree(mo);
    if (!started || !ShownAsUtf8())
        return ToolFail("no translation into " + language + " to check");
    CreateGameFont(GameSettings.FontHeight, B5("新細明體"));
    // Nothing is drawn on it: one pixel is enough to get a device context for measuring.
    PlatformSurface* probe = CreateSurface(1, 1, PixelLayout::XRGB8888);
    PlatformDC* dc = probe ? PlatformGetDC(probe) : nullptr;
    if (!dc || !GameFont) return ToolFail("no face to measure the text with");
    PlatformSelectFont(dc, GameFont);
    UseShownText(dc);
    Checker check{dc, {}};
    for (const GameTextEntry& t : texts) {
        const char* shown = GameText(t.context, t.big5.c_str());
        if (t.kind == GameTextEntry::Page) check.Page(t, shown);
        if (t.kind == GameTextEntry::Row) check.Row(t, shown);
        if (t.kind == GameTextEntry::Description) check.Description(t, shown);
    }
    // Taken down in the reverse order: the context goes before its surface, and the font only
    // after the context it was selected into.
    PlatformReleaseDC(dc);
    DestroySurface(probe);
    DeleteGameFont();
    for (const std::string& p : check.problems)
        std::printf("%s\n", p.c_str());
    std::printf("%zu texts measured in %s, %zu do not fit\n", texts.size(), language.c_str(),
                check.problems.size());
    StopLanguage();
    // An overflow does not stop the run: all texts are measured and the problems listed first, and
    // only the exit status turns to 1.
    return check.problems.empty() ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: yunmira-tool po extract GAME_DIR OUT.pot\n"
                         "       yunmira-tool po update OLD.po NEW.pot OUT.po\n"
                         "       yunmira-tool po check GAME_DIR CATALOGUE.po|.mo|- LANGUAGE\n");
    return 2;
}

} // namespace

int RunPo(int argc, char** argv) {
    // Tested before argv[0] is read. The counts below include the command word itself, so extract
    // with its two paths is 3.
    if (argc < 1) return Usage();
    std::string command = argv[0];
    if (command == "extract" && argc == 3) return Extract(argv[1], argv[2]);
    if (command == "update" && argc == 4) return Update(argv[1], argv[2], argv[3]);
    if (command == "check" && argc == 4) return Check(argv[1], argv[2], argv[3]);
    return Usage();
}
