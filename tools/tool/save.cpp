// save.cpp: yunmira-tool save: a save slot ("f%2.2d.sav") as text and back.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/save_file.h"
#include "tools/tool/text_source.h"
#include "tools/tool/tool.h"

namespace {

// The texts of a slot: the header's name and GameState's four texts.
struct TextField {
    const char* name;
    // Returns a pointer into the SaveFile passed in, not a copy, so one entry serves Dump for
    // reading and Build for writing. The lambdas in the table capture nothing, which lets them
    // convert to this plain function pointer.
    char* (*field)(SaveFile*);
    // The full array size, with no byte set aside for a terminator.
    size_t size;
};

// The names are the key words of the text format in both directions. "name" has to stay first,
// because Dump prints the header's numbers right after entry 0.
const TextField TextFields[] = {
    {"name", [](SaveFile* f) { return f->Header.Name; }, sizeof(SlotHeader::Name)},
    {"FoxName", [](SaveFile* f) { return f->State.FoxName; }, sizeof(GameStateRecord::FoxName)},
    {"TaskName", [](SaveFile* f) { return f->State.TaskName; }, sizeof(GameStateRecord::TaskName)},
    {"SavedPlace", [](SaveFile* f) { return f->State.SavedPlace; },
     sizeof(GameStateRecord::SavedPlace)},
    {"SavedEvent", [](SaveFile* f) { return f->State.SavedEvent; },
     sizeof(GameStateRecord::SavedEvent)},
};

// The int32_t pointer is why Build accepts the full signed 32-bit range for each of these fields.
struct NumberField {
    const char* name;
    int32_t* (*field)(SaveFile*);
};

// The order matters: the first six entries belong to the header, and Dump splits the table at
// index 6. Names are compared case-sensitively, so "month" sets the header's field and "Month" the
// one in GameState.
const NumberField NumberFields[] = {
    {"level", [](SaveFile* f) { return &f->Header.Level; }},
    {"year", [](SaveFile* f) { return &f->Header.Year; }},
    {"month", [](SaveFile* f) { return &f->Header.Month; }},
    {"day", [](SaveFile* f) { return &f->Header.Day; }},
    {"hour", [](SaveFile* f) { return &f->Header.Hour; }},
    {"minute", [](SaveFile* f) { return &f->Header.Minute; }},
    {"ManaLevel", [](SaveFile* f) { return &f->State.ManaLevel; }},
    {"Mana", [](SaveFile* f) { return &f->State.Mana; }},
    {"Fame", [](SaveFile* f) { return &f->State.Fame; }},
    {"Charm", [](SaveFile* f) { return &f->State.Charm; }},
    {"Sin", [](SaveFile* f) { return &f->State.Sin; }},
    {"Money", [](SaveFile* f) { return &f->State.Money; }},
    {"Book", [](SaveFile* f) { return &f->State.Book; }},
    {"Month", [](SaveFile* f) { return &f->State.Month; }},
    {"Hour", [](SaveFile* f) { return &f->State.Hour; }},
    {"Day", [](SaveFile* f) { return &f->State.Day; }},
    {"DayCount", [](SaveFile* f) { return &f->State.DayCount; }},
};

// True for n == 0, which TextWords relies on when a text fills its whole field.
bool AllZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// A text as a quoted text when the field holds nothing but it and zeros,
// else the whole field in hex after "raw".
std::string TextWords(const char* field, size_t size) {
    // strnlen stops at size, so a field without a terminator is not read past its end. With size
    // 8, "ab" and six zeros gives n = 2 and a quoted text; "ab", a zero and then "c" also gives n
    // = 2, but the nonzero byte in the tail forces the raw form.
    size_t n = strnlen(field, size);
    const auto* bytes = reinterpret_cast<const uint8_t*>(field);
    if (AllZero(bytes + n, size - n)) return QuoteBig5(std::string(field, n));
    return "raw " + HexBytes(bytes, size);
}

// Collects the whole text in memory and prints it at the end, so a slot that fails to read or
// parse yields only the error.
int Dump(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadBinary(path, &bytes, &error)) return ToolFail(error);
    SaveFile f;
    if (!ParseSaveFile(bytes, &f))
        return ToolFail(path + ": not a sound save slot (shorter than 1484 bytes, an item count "
                               "or a name length runs past the end, or a name over 255 bytes)");
    std::string out = "# Yunmira save slot: the header, GameState, the story flags that are "
                      "not 0, the items held\n";
    for (const TextField& t : TextFields) {
        out += std::string(t.name) + " " + TextWords(t.field(&f), t.size) + "\n";
        // t is a reference into the table, so comparing addresses picks out the first entry.
        if (&t == &TextFields[0])
            for (int i = 0; i < 6; ++i)
                out += std::string(NumberFields[i].name) + " " +
                       std::to_string(*NumberFields[i].field(&f)) + "\n";
    }
    for (size_t i = 6; i < std::size(NumberFields); ++i)
        out += std::string(NumberFields[i].name) + " " +
               std::to_string(*NumberFields[i].field(&f)) + "\n";
    // Written only when some byte is nonzero; Build does not require the line.
    if (!AllZero(f.State.Reserved, sizeof f.State.Reserved))
        out += "Reserved " + HexBytes(f.State.Reserved, sizeof f.State.Reserved) + "\n";
    out += "# flag N VALUE\n";
    for (int i = 0; i < STORY_FLAG_COUNT; ++i)
        if (f.Flags[i])
            out += "flag " + std::to_string(i) + " " + std::to_string(f.Flags[i]) + "\n";
    out += "# item \"NAME\" HELD, in file order\n";
    // File order is kept here, and Build appends items in line order, so a round trip does not
    // reorder them.
    for (const SaveItemRecord& item : f.Items)
        out += "item " + QuoteBig5(item.Name) + " " + std::to_string(item.Held) + "\n";
    if (!f.Trailing.empty())
        out += "trailing " + HexBytes(f.Trailing.data(), f.Trailing.size()) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Fills one SaveFile line by line and writes the output only after all lines have been accepted.
// Keys may come in any order and none is required; a field without a line keeps the value f
// started with.
int Build(const std::string& textPath, const std::string& outPath) {
    TextSource src;
    std::string error;
    if (!LoadTextSource(textPath, &src, &error)) return ToolFail(error);
    SaveFile f;
    std::vector<SourceToken> t;
    // Adds path and line through src.Fail, then gives the exit code, so a branch can report and
    // leave in one return.
    auto fail = [&](const std::string& reason) {
        src.Fail(reason);
        return ToolFail(src.error);
    };
    // Every field once, each flag once; items may repeat.
    std::set<std::string> given;
    bool flagGiven[STORY_FLAG_COUNT] = {};
    for (size_t i = 0; i < src.lines.size(); ++i) {
        // Set before Tokenize, since both its errors and those of fail name this line. Lines
        // without tokens are counted too, which keeps the numbers in step with the source.
        src.lineNumber = static_cast<int>(i + 1);
        if (!src.Tokenize(src.lines[i], &t)) return ToolFail(src.error);
        if (t.empty()) continue;
        const std::string& k = t[0].text;
        if (k != "item" && k != "flag" && !given.insert(k).second)
            return fail(k + " is given twice");
        int64_t v = 0, n = 0;
        std::vector<uint8_t> blob;
        const TextField* text = nullptr;
        for (const TextField& field : TextFields)
            if (k == field.name) text = &field;
        const NumberField* number = nullptr;
        for (const NumberField& field : NumberFields)
            if (k == field.name) number = &field;
        if (text) {
            char* field = text->field(&f);
            std::string size = std::to_string(text->size);
            if (t.size() == 2 && t[1].quoted) {
                // A text of exactly the field's size is accepted and then has no terminating zero;
                // TextWords reads it back the same way.
                if (t[1].text.size() > text->size)
                    return fail(k + " holds at most " + size + " bytes");
                // Clears the tail behind a shorter text, so that Dump shows the field as a quoted
                // text again.
                std::memset(field, 0, text->size);
                std::memcpy(field, t[1].text.data(), t[1].text.size());
            } else if (t.size() == 3 && !t[1].quoted && t[1].text == "raw") {
                // Raw must cover the field exactly, as the copy below replaces all of it.
                if (!ParseHexBytes(t[2].text, &blob) || blob.size() != text->size)
                    return fail(k + " raw takes " + size + " bytes in hex");
                std::memcpy(field, blob.data(), blob.size());
            } else {
                return fail(k + " takes a quoted text, or raw and " + size + " bytes in hex");
            }
        } else if (number) {
            if (t.size() != 2 || !ParseNumber(t[1].text, INT32_MIN, INT32_MAX, &v))
                return fail(k + " takes a 32-bit number");
            *number->field(&f) = static_cast<int32_t>(v);
        } else if (k == "Reserved") {
            // The check follows sizeof, but the 212 in the message is fixed text and has to be
            // changed along with the record.
            if (t.size() != 2 || !ParseHexBytes(t[1].text, &blob) ||
                blob.size() != sizeof f.State.Reserved)
                return fail("Reserved takes 212 bytes in hex");
            std::memcpy(f.State.Reserved, blob.data(), blob.size());
        } else if (k == "flag") {
            // The range check comes before n is used as an index and v is narrowed to 16 bits.
            if (t.size() != 3 || !ParseNumber(t[1].text, 0, STORY_FLAG_COUNT - 1, &n) ||
                !ParseNumber(t[2].text, 0, UINT16_MAX, &v))
                return fail("flag takes a flag 0..119 and a value 0..65535");
            // Compares the parsed number rather than the word, so "flag 16" and "flag 0x10" count
            // as the same flag.
            if (flagGiven[n]) return fail("flag " + std::to_string(n) + " is given twice");
            flagGiven[n] = true;
            f.Flags[n] = static_cast<uint16_t>(v);
        } else if (k == "item") {
            if (t.size() != 3 || !t[1].quoted || !ParseNumber(t[2].text, INT32_MIN, INT32_MAX, &v))
                return fail("item takes a quoted name and a 32-bit held count");
            // Counts Big5 bytes, not characters: 127 two-byte characters take 254 bytes and fit,
            // 128 do not.
            if (t[1].text.size() > SAVE_NAME_MAX_BYTES)
                return fail("an item name holds at most 255 bytes");
            f.Items.push_back({t[1].text, static_cast<int32_t>(v)});
        } else if (k == "trailing") {
            // Any length is taken here, including "-" for none; the limit on the whole file is
            // checked after the loop.
            if (t.size() != 2 || !ParseHexBytes(t[1].text, &f.Trailing))
                return fail("trailing takes hex digits, two per byte");
        } else {
            return fail("unknown word \"" + k + "\"");
        }
    }
    std::vector<uint8_t> bytes = SaveFileBytes(f);
    // The total size is not the fault of one line, so the message names only the source file.
    if (bytes.size() > SAVE_FILE_MAX_BYTES)
        return ToolFail(textPath + ": the save would be larger than the game reads");
    if (!WriteOutput(outPath, bytes.data(), bytes.size(), &error)) return ToolFail(error);
    return 0;
}

} // namespace

int RunSave(int argc, char** argv) {
    // argv starts after the format name, so argv[0] is the subcommand. Testing argc first keeps
    // argv[0] from being read when no words were given.
    if (argc == 3 && std::strcmp(argv[0], "build") == 0) return Build(argv[1], argv[2]);
    if (argc == 2 && std::strcmp(argv[0], "dump") == 0) return Dump(argv[1]);
    return ToolFail("usage: yunmira-tool save build TEXT OUT | save dump FILE");
}
