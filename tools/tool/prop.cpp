// prop.cpp: yunmira-tool prop: the item table "prop.pro" as a readable
// table with the icons as PNG files, and back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/item_file.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/png.h"
#include "tools/tool/text_source.h"
#include "tools/tool/tool.h"

namespace {

// The number words that have names, by word index.
const struct {
    const char* name;
    // Index into the Numbers of an ItemFileRecord. Indices without a name, 5 and 8 among them,
    // appear in the table as "word" lines.
    int word;
} Named[] = {
    {"RefineHours", 0}, {"RefineLevel", 1}, {"ManaBonus", 2}, {"CharmBonus", 3},
    {"FameBonus", 4},   {"SinBonus", 6},    {"BuyPrice", 7},  {"SellPrice", 9},
};

// Keeps Dump from writing a number twice, once under its name and once as a "word" line.
bool IsNamed(int word) {
    for (const auto& n : Named)
        if (n.word == word) return true;
    return false;
}

// The file holds an icon bottom row first with blue, green, red bytes, a PNG top row first with
// red in front, so rows and channels are both turned round. For y = 0 and a side of 44 the source
// is row 43, which starts at byte 43 * 44 * 3 = 5676. The caller has to pass a whole icon.
std::vector<uint8_t> IconToRgba(const std::vector<uint8_t>& bgr) {
    std::vector<uint8_t> rgba(ITEM_ICON_SIDE * ITEM_ICON_SIDE * 4);
    for (int y = 0; y < ITEM_ICON_SIDE; ++y)
        for (int x = 0; x < ITEM_ICON_SIDE; ++x) {
            const uint8_t* s = &bgr[((ITEM_ICON_SIDE - 1 - y) * ITEM_ICON_SIDE + x) * 3];
            uint8_t* d = &rgba[(y * ITEM_ICON_SIDE + x) * 4];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = 255;
        }
    return rgba;
}

// The same flip and swap the other way, so a dumped icon comes back byte for byte. Alpha is
// dropped: a clear pixel is stored with whatever colour lies beneath it.
std::vector<uint8_t> RgbaToIcon(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bgr(ITEM_ICON_BYTES);
    for (int y = 0; y < ITEM_ICON_SIDE; ++y)
        for (int x = 0; x < ITEM_ICON_SIDE; ++x) {
            const uint8_t* s = &rgba[(y * ITEM_ICON_SIDE + x) * 4];
            uint8_t* d = &bgr[((ITEM_ICON_SIDE - 1 - y) * ITEM_ICON_SIDE + x) * 3];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    return bgr;
}

// With a folder the icons become PNG files and the table goes to items.txt beside them. With null
// everything goes to stdout and the icons are written as hex, so the text alone is enough for
// Build.
int Dump(const std::string& path, const char* dir) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadBinary(path, &bytes, &error)) return ToolFail(error);
    ItemFile f;
    if (!ParseItemFile(bytes, &f))
        return ToolFail(path + ": not a well-formed item table (a length or count runs past "
                               "the end)");
    if (dir) {
        if (!MakeHostDirectories(dir)) return ToolFail(std::string(dir) + ": cannot be made");
    }
    std::string out = "# Yunmira item table (prop.pro), in file order\n";
    // Has to stand before the items: Build compares the version read so far with
    // ITEM_NAMES_VERSION at each item line and refuses a name under an older one.
    out += "version " + Hex32(f.Version) + "\n";
    out += "header " + HexBytes(f.HeaderRest, 12) + "\n";
    bool named = f.Version >= ITEM_NAMES_VERSION;
    for (size_t i = 0; i < f.Records.size(); ++i) {
        const ItemFileRecord& r = f.Records[i];
        out += named ? "\nitem " + QuoteBig5(r.Name) + "\n" : "\nitem\n";
        if (!r.Picture.empty()) out += "  picture " + QuoteBig5(r.Picture) + "\n";
        if (!r.Description.empty()) out += "  description " + QuoteBig5(r.Description) + "\n";
        for (const auto& n : Named)
            out += std::string("  ") + n.name + " " + std::to_string(r.Numbers[n.word]) + "\n";
        // Unlike the named numbers above, which are written even when zero, these get a line only
        // when they hold something.
        for (int w = 0; w < 32; ++w)
            if (!IsNamed(w) && r.Numbers[w])
                out += "  word " + std::to_string(w) + " " + std::to_string(r.Numbers[w]) + "\n";
        // Slots count from 1 in the table. An empty slot is skipped, but the written number keeps
        // the later ones in their places.
        for (int k = 0; k < 4; ++k)
            if (!r.Ingredients[k].empty())
                out += "  ingredient " + std::to_string(k + 1) + " " + QuoteBig5(r.Ingredients[k]) +
                       "\n";
        if (r.Extra) out += "  extra " + std::to_string(r.Extra) + "\n";
        if (dir) {
            // Long enough for any index: "icon_", at most 20 digits, ".png" and the closing zero
            // make 30. Numbering by position gives items with the same name separate files.
            char name[32];
            std::snprintf(name, sizeof name, "icon_%04zu.png", i);
            std::string iconPath = std::string(dir) + "/" + name;
            std::vector<uint8_t> rgba = IconToRgba(r.IconPixels);
            if (!WritePngRgba(iconPath, ITEM_ICON_SIDE, ITEM_ICON_SIDE, rgba.data()))
                return ToolFail(iconPath + ": cannot be written");
            // The bare name without the folder, because Build looks for icons beside the table;
            // the dumped folder can be moved as a whole.
            out += std::string("  icon \"") + name + "\"\n";
        } else {
            out += "  iconpixels " + HexBytes(r.IconPixels.data(), ITEM_ICON_BYTES) + "\n";
        }
        out += "end\n";
    }
    // Bytes after the last record are no part of any item, but the file
    // holds them: they are written back after the items.
    size_t used = ItemFileBytes(f).size();
    if (bytes.size() > used)
        out += "\ntrailing " + HexBytes(bytes.data() + used, bytes.size() - used) + "\n";
    if (!dir) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    }
    std::string table = std::string(dir) + "/items.txt";
    if (!WriteOutput(table, out.data(), out.size(), &error)) return ToolFail(error);
    return 0;
}

int Build(const std::string& tablePath, const std::string& outPath) {
    TextSource src;
    std::string error;
    if (!LoadTextSource(tablePath, &src, &error)) return ToolFail(error);
    std::string base = HostPathFolder(tablePath);
    ItemFile f;
    std::vector<uint8_t> trailing; // written after the last item
    // Null between items, otherwise the record being filled. It points into f.Records, which grows
    // only while this is null, so no growth can leave it dangling.
    ItemFileRecord* item = nullptr;
    std::vector<SourceToken> t;
    auto fail = [&](const std::string& reason) {
        src.Fail(reason);
        return ToolFail(src.error);
    };
    for (size_t i = 0; i < src.lines.size(); ++i) {
        // Set before anything on the line can fail, since errors are reported through src; lines
        // count from 1.
        src.lineNumber = static_cast<int>(i + 1);
        if (!src.Tokenize(src.lines[i], &t)) return ToolFail(src.error);
        if (t.empty()) continue;
        const std::string& k = t[0].text;
        int64_t v = 0, w = 0;
        std::vector<uint8_t> blob;
        if (!item) {
            if (k == "version") {
                if (t.size() != 2 || !ParseNumber(t[1].text, 0, UINT32_MAX, &v))
                    return fail("version takes a 32-bit number");
                f.Version = static_cast<uint32_t>(v);
            } else if (k == "header") {
                if (t.size() != 2 || !ParseHexBytes(t[1].text, &blob) || blob.size() != 12)
                    return fail("header takes 12 bytes in hex");
                std::memcpy(f.HeaderRest, blob.data(), 12);
            } else if (k == "trailing") {
                if (t.size() != 2 || t[1].quoted || !ParseHexBytes(t[1].text, &blob))
                    return fail("trailing takes the bytes after the last item in hex");
                // Several such lines add up in the order they are read.
                trailing.insert(trailing.end(), blob.begin(), blob.end());
            } else if (k == "item") {
                if (t.size() > 2 || (t.size() == 2 && !t[1].quoted))
                    return fail("item takes a quoted name");
                // An empty quoted name is accepted in every version; only a real one needs the
                // newer format.
                if (t.size() == 2 && !t[1].text.empty() && f.Version < ITEM_NAMES_VERSION)
                    return fail("items have names only from version 0x00010001 on");
                item = &f.Records.emplace_back();
                if (t.size() == 2) item->Name = t[1].text;
            } else {
                return fail("\"" + k + "\" outside an item (item \"name\" ... end)");
            }
            continue;
        }
        int namedWord = -1;
        for (const auto& n : Named)
            if (k == n.name) namedWord = n.word;
        if (k == "end") {
            if (t.size() != 1) return fail("end takes nothing");
            item = nullptr;
        } else if (k == "picture" || k == "description") {
            if (t.size() != 2 || !t[1].quoted) return fail(k + " takes a quoted text");
            (k == "picture" ? item->Picture : item->Description) = t[1].text;
        } else if (namedWord >= 0 || k == "word" || k == "extra") {
            // Position of the value: "word 5 12" has it in token 2, "BuyPrice 12" in token 1. A
            // "word" line may also give the index of a named number, so "word 7 12" sets the same
            // field as BuyPrice, and the later line wins.
            size_t at = k == "word" ? 2 : 1;
            if (t.size() != at + 1 || !ParseNumber(t[at].text, INT32_MIN, INT32_MAX, &v) ||
                (k == "word" && !ParseNumber(t[1].text, 0, 31, &w)))
                return fail(k == "word" ? "word takes a word number 0..31 and a 32-bit number"
                                        : k + " takes a 32-bit number");
            if (k == "extra")
                item->Extra = static_cast<int32_t>(v);
            else
                item->Numbers[namedWord >= 0 ? namedWord : w] = static_cast<int32_t>(v);
        } else if (k == "ingredient") {
            if (t.size() != 3 || !ParseNumber(t[1].text, 1, 4, &w) || !t[2].quoted)
                return fail("ingredient takes a slot 1..4 and a quoted item name");
            item->Ingredients[w - 1] = t[2].text;
        } else if (k == "icon") {
            if (t.size() != 2 || !t[1].quoted) return fail("icon takes a quoted PNG file name");
            // The file name is a host name: written in UTF-8, as every name
            // on the tools' side is; quoted texts are held as Big5.
            std::string p = JoinHostPath(base, Utf8FromBig5(t[1].text));
            int width = 0, height = 0;
            std::string why;
            if (!ReadPngRgba(p, 4096, &width, &height, &blob, &why)) return fail(p + ": " + why);
            // RgbaToIcon walks a full icon without looking at the size of its input, so a picture
            // of other dimensions has to be stopped here.
            if (width != ITEM_ICON_SIDE || height != ITEM_ICON_SIDE)
                return fail(p + ": an icon is 44 x 44 pixels");
            item->IconPixels = RgbaToIcon(blob);
        } else if (k == "iconpixels") {
            // 5808 is 44 * 44 pixels of 3 bytes. They are already in the file's own row and
            // channel order and are taken over unchanged.
            if (t.size() != 2 || !ParseHexBytes(t[1].text, &blob) || blob.size() != ITEM_ICON_BYTES)
                return fail("iconpixels takes 5808 bytes in hex");
            item->IconPixels = blob;
        } else {
            return fail("unknown word \"" + k + "\"");
        }
    }
    // A table cut off inside an item is refused here instead of being written with the part read
    // so far.
    if (item) return fail("the last item has no end");
    std::vector<uint8_t> bytes = ItemFileBytes(f);
    // A "trailing" line may stand before or between items, so its bytes are held back until the
    // items have been laid out.
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    if (!WriteOutput(outPath, bytes.data(), bytes.size(), &error)) return ToolFail(error);
    return 0;
}

} // namespace

int RunProp(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[0], "build") == 0) return Build(argv[1], argv[2]);
    if ((argc == 2 || argc == 3) && std::strcmp(argv[0], "dump") == 0)
        return Dump(argv[1], argc == 3 ? argv[2] : nullptr);
    return ToolFail("usage: yunmira-tool prop build TABLE OUT | prop dump FILE [DIR]");
}
