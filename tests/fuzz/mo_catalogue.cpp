// mo_catalogue.cpp: fuzz target of the reader of compiled catalogues
// (".mo"): a catalogue that reads holds only views into its own bytes, and
// every entry is found again by its context and msgid.
#include <cstdint>
#include <string_view>
#include <vector>

#include "lang/mo_file.h"
#include "tests/fuzz/support.h"

namespace {

bool Inside(const MoCatalogue& c, std::string_view v) {
    auto* begin = reinterpret_cast<const char*>(c.bytes.data());
    return v.data() >= begin && v.data() + v.size() <= begin + c.bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MoCatalogue catalogue;
    std::string error;
    if (!ReadMoCatalogue(std::vector<uint8_t>(data, data + size), &catalogue, &error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(catalogue.translations.empty());
        return 0;
    }
    FUZZ_CHECK(catalogue.translations.size() <= size / 8);
    for (const auto& [key, value] : catalogue.translations) {
        FUZZ_CHECK(Inside(catalogue, key) && Inside(catalogue, value));
        FUZZ_CHECK(!value.empty());
        size_t split = key.find('\4');
        std::string_view context = split == std::string_view::npos ? "" : key.substr(0, split);
        std::string_view msgid = split == std::string_view::npos ? key : key.substr(split + 1);
        if (context.empty() && split != std::string_view::npos) continue; // "\4id" has no context
        const std::string_view* found = FindTranslation(catalogue, context, msgid);
        FUZZ_CHECK(found && found->data() == value.data());
    }
    return 0;
}
