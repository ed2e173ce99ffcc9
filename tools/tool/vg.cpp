// vg.cpp: yunmira-tool vg: the gathering places of "vg\vg.vg" as text and
// back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/gather_file.h"
#include "tools/tool/text_source.h"
#include "tools/tool/tool.h"

namespace {

bool AllZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// The whole text is gathered in memory and printed at the end, so a file that fails to parse
// leaves nothing on stdout.
int Dump(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadBinary(path, &bytes, &error)) return ToolFail(error);
    GatherFile f;
    if (!ParseGatherFile(bytes, &f))
        return ToolFail(path + ": not a well-formed gathering file (a length or count runs past "
                               "the end)");
    std::string out = "# Yunmira gathering places (vg\\vg.vg), in file order\n";
    out += "# entry \"ITEM\" WEIGHT: WEIGHT in percent per roll\n";
    out += "header " + Hex32(f.Header) + "\n";
    for (const GatherFileRecord& p : f.Records) {
        out += "\nplace " + QuoteBig5(p.Name) + "\n";
        // An empty second text and all-zero blocks are left out to keep the dump short; Build then
        // leaves those fields as a new record has them.
        if (!p.Second.empty()) out += "  second " + QuoteBig5(p.Second) + "\n";
        if (!AllZero(p.Block, sizeof p.Block))
            out += "  block " + HexBytes(p.Block, sizeof p.Block) + "\n";
        for (const GatherFileEntry& e : p.Entries) {
            out += "  entry " + QuoteBig5(e.ItemName) + " " + std::to_string(e.Weight);
            if (!AllZero(e.Block, sizeof e.Block)) out += " " + HexBytes(e.Block, sizeof e.Block);
            out += "\n";
        }
        out += "end\n";
    }
    // Bytes after the last record are no part of any place, but the file
    // holds them: they are written back after the places.
    size_t used = GatherFileBytes(f).size();
    // The size of the records written out again is taken as the part of the file they fill. With
    // 1000 bytes read and 980 used, the last 20 become 40 hex digits.
    if (bytes.size() > used)
        out += "\ntrailing " + HexBytes(bytes.data() + used, bytes.size() - used) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Reads line by line with one piece of state: place is null between places and points to the open
// one from "place" to "end". Which words are accepted depends on it. The output is written only
// after every line has passed.
int Build(const std::string& textPath, const std::string& outPath) {
    TextSource src;
    std::string error;
    if (!LoadTextSource(textPath, &src, &error)) return ToolFail(error);
    GatherFile f;
    std::vector<uint8_t> trailing; // written after the last place
    // Points into f.Records, whose growth could move the records. That does no harm because a
    // record is added only while place is null, and place is then set anew.
    GatherFileRecord* place = nullptr;
    std::vector<SourceToken> t;
    auto fail = [&](const std::string& reason) {
        src.Fail(reason);
        return ToolFail(src.error);
    };
    for (size_t i = 0; i < src.lines.size(); ++i) {
        // Set before Tokenize, which puts this number into its error message.
        src.lineNumber = static_cast<int>(i + 1);
        if (!src.Tokenize(src.lines[i], &t)) return ToolFail(src.error);
        if (t.empty()) continue;
        const std::string& k = t[0].text;
        int64_t v = 0;
        std::vector<uint8_t> blob;
        if (!place) {
            if (k == "header") {
                // The range check makes the cast to 32 bits below lossless. If header appears
                // twice, the later value holds.
                if (t.size() != 2 || !ParseNumber(t[1].text, 0, UINT32_MAX, &v))
                    return fail("header takes a 32-bit number");
                f.Header = static_cast<uint32_t>(v);
            } else if (k == "trailing") {
                if (t.size() != 2 || t[1].quoted || !ParseHexBytes(t[1].text, &blob))
                    return fail("trailing takes the bytes after the last place in hex");
                // Several trailing lines add up in order, and their bytes go after all records
                // wherever the lines stand between places.
                trailing.insert(trailing.end(), blob.begin(), blob.end());
            } else if (k == "place") {
                if (t.size() != 2 || !t[1].quoted) return fail("place takes a quoted name");
                place = &f.Records.emplace_back();
                place->Name = t[1].text;
            } else {
                return fail("\"" + k + "\" outside a place (place \"name\" ... end)");
            }
            continue;
        }
        if (k == "end") {
            if (t.size() != 1) return fail("end takes nothing");
            place = nullptr;
        } else if (k == "second") {
            if (t.size() != 2 || !t[1].quoted) return fail("second takes a quoted text");
            place->Second = t[1].text;
        } else if (k == "block") {
            // The size must be exact because memcpy below copies 128 bytes whatever the blob
            // holds. That means 256 hex digits; "-" parses as an empty blob and is refused here.
            if (t.size() != 2 || !ParseHexBytes(t[1].text, &blob) || blob.size() != 128)
                return fail("block takes 128 bytes in hex");
            std::memcpy(place->Block, blob.data(), 128);
        } else if (k == "entry") {
            // The count includes the word "entry" itself, so 3 means no block and 4 means one. It
            // is tested first so that t[1] and t[2] exist.
            if (t.size() < 3 || t.size() > 4 || !t[1].quoted ||
                !ParseNumber(t[2].text, INT32_MIN, INT32_MAX, &v))
                return fail("entry takes a quoted item name, a weight and 32 bytes of hex");
            GatherFileEntry& e = place->Entries.emplace_back();
            e.ItemName = t[1].text;
            e.Weight = static_cast<int32_t>(v);
            // Dump leaves this word out when the block is all zero, so its absence is no error.
            if (t.size() == 4) {
                if (!ParseHexBytes(t[3].text, &blob) || blob.size() != 32)
                    return fail("the block of an entry is 32 bytes in hex");
                std::memcpy(e.Block, blob.data(), 32);
            }
        } else {
            return fail("unknown word \"" + k + "\"");
        }
    }
    // A text that stops inside a place is refused rather than closed silently; the message carries
    // the number of the last line.
    if (place) return fail("the last place has no end");
    std::vector<uint8_t> bytes = GatherFileBytes(f);
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    if (!WriteOutput(outPath, bytes.data(), bytes.size(), &error)) return ToolFail(error);
    return 0;
}

} // namespace

int RunVg(int argc, char** argv) {
    // argc counts the words after the format name, with the verb as argv[0], so build needs three
    // and dump two. Any other combination ends in the usage line and exit code 2.
    if (argc == 3 && std::strcmp(argv[0], "build") == 0) return Build(argv[1], argv[2]);
    if (argc == 2 && std::strcmp(argv[0], "dump") == 0) return Dump(argv[1]);
    return ToolFail("usage: yunmira-tool vg build TEXT OUT | vg dump FILE");
}
