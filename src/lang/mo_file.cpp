// mo_file.cpp: the reader of compiled catalogues.
#include "lang/mo_file.h"

namespace {

// Turns the bytes of a compiled catalogue into a map of views and looks texts up in it.
// ReadMoCatalogue settles the byte order from the magic number, checks the header, then walks two
// parallel tables: entry i of the first gives the key, entry i of the second its translation.
// Reader makes the bounds checks for both, and the loop relies on them. The views stay valid only
// because the byte vector is moved into the catalogue at the end; FindTranslation then reads that
// map alone.
constexpr uint32_t Magic = 0x950412de;

struct Reader {
    // Held by reference, so the vector must outlive the Reader and stay unmoved until the last
    // read.
    const std::vector<uint8_t>& bytes;
    // False reads words low byte first, true high byte first, whatever the host's own order is.
    bool swap;

    bool Word(size_t at, uint32_t* out) const {
        // Testing at first keeps the subtraction from wrapping below zero; at + 4 > size could
        // itself overflow.
        if (at > bytes.size() || bytes.size() - at < 4) return false;
        uint32_t b0 = bytes[at], b1 = bytes[at + 1], b2 = bytes[at + 2], b3 = bytes[at + 3];
        *out = swap ? (b0 << 24 | b1 << 16 | b2 << 8 | b3) : (b3 << 24 | b2 << 16 | b1 << 8 | b0);
        return true;
    }

    // The string of table entry i (length, offset), which must end with a
    // zero byte inside the file.
    bool String(uint32_t table, uint32_t i, std::string_view* out) const {
        uint32_t length = 0, offset = 0;
        // Widened before the arithmetic so that a large table offset cannot wrap at 32 bits. With
        // the table at 28, entry 3 has its length at 52 and its offset at 56.
        size_t at = size_t{table} + size_t{i} * 8;
        if (!Word(at, &length) || !Word(at + 4, &offset)) return false;
        // Equality is refused too, since the zero byte after the text needs room: in a 100-byte
        // file, offset 90 allows length 9 (terminator at 99) but not 10.
        if (offset > bytes.size() || bytes.size() - offset <= length) return false;
        if (bytes[size_t{offset} + length] != 0) return false;
        *out = std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, length);
        return true;
    }
};

// The header's charset, "" when it names none.
std::string_view Charset(std::string_view header) {
    size_t at = header.find("charset=");
    if (at == std::string_view::npos) return {};
    // 8 is the length of "charset=".
    std::string_view rest = header.substr(at + 8);
    size_t end = rest.find_first_of(" ;\n\r");
    // With no delimiter end is npos, and substr then takes the whole rest.
    return rest.substr(0, end);
}

bool IsUtf8Name(std::string_view name) {
    // Hyphens are dropped below, so the length limits how many there can be: "UTF-8" and "utf8"
    // pass, "UTF--8" does not.
    if (name.size() != 5 && name.size() != 4) return false;
    std::string lower;
    for (char c : name)
        if (c != '-') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower == "utf8";
}

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

} // namespace

bool ReadMoCatalogue(std::vector<uint8_t> bytes, MoCatalogue* out, std::string* error) {
    *out = MoCatalogue{};
    if (bytes.size() > MO_FILE_MAX_BYTES) return Fail(error, "the catalogue is too large");
    Reader r{bytes, false};
    uint32_t magic = 0;
    if (!r.Word(0, &magic)) return Fail(error, "the file is too short for a catalogue");
    if (magic != Magic) {
        // The first word is read again in the other order; the same four bytes were in range a
        // moment ago, so this read cannot fail.
        r.swap = true;
        r.Word(0, &magic);
        if (magic != Magic) return Fail(error, "the file is not a compiled catalogue");
    }
    uint32_t revision = 0, count = 0, originals = 0, translated = 0;
    if (!r.Word(4, &revision) || !r.Word(8, &count) || !r.Word(12, &originals) ||
        !r.Word(16, &translated))
        return Fail(error, "the catalogue's header is cut");
    // Only the upper 16 bits decide: 0x00010001 gives 1 and passes, 0x00020000 gives 2 and is
    // refused.
    if (revision >> 16 > 1) return Fail(error, "the catalogue's format revision is unknown");
    // Each entry takes 8 bytes in each table and at least one byte of text.
    if (count > bytes.size() / 8) return Fail(error, "the catalogue's entry count is too large");
    // The count was bounded by the file's size just above, which also bounds this allocation.
    out->translations.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view key, value;
        if (!r.String(originals, i, &key) || !r.String(translated, i, &value)) {
            // The views point into the bytes parameter, which dies on return, so none may be left
            // in *out.
            out->translations.clear();
            return Fail(error, "an entry of the catalogue lies outside the file");
        }
        // The entry with an empty key is the catalogue's header. It is checked for its charset and
        // not stored; a header that names no charset is accepted.
        if (key.empty()) {
            std::string_view charset = Charset(value);
            if (!charset.empty() && !IsUtf8Name(charset)) {
                out->translations.clear();
                return Fail(error, "the catalogue is not in UTF-8");
            }
            continue;
        }
        // Plural entries: the singular names the entry, the first form is
        // its translation.
        key = key.substr(0, key.find('\0'));
        value = value.substr(0, value.find('\0'));
        // emplace keeps the first entry when two share a key, which can happen once plural keys
        // are cut to their singular.
        if (!value.empty()) out->translations.emplace(key, value);
    }
    // The views point into the vector's heap block, which moving keeps.
    out->bytes = std::move(bytes);
    return true;
}

const std::string_view* FindTranslation(const MoCatalogue& catalogue, std::string_view context,
                                        std::string_view msgid) {
    if (context.empty()) {
        auto it = catalogue.translations.find(msgid);
        return it == catalogue.translations.end() ? nullptr : &it->second;
    }
    std::string key;
    key.reserve(context.size() + 1 + msgid.size());
    key.append(context).push_back('\4');
    key.append(msgid);
    // The local key serves only the search; the pointer returned refers to the map's own value and
    // lasts as long as that entry does.
    auto it = catalogue.translations.find(key);
    return it == catalogue.translations.end() ? nullptr : &it->second;
}
