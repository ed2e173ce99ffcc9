// simplified.cpp: OpenCC behind the one interface the game uses.
#include "lang/simplified.h"

#include <opencc/opencc.h>

#include <cstdio>

#include "platform/host_paths.h"
#include "platform/install_paths.h"

namespace {

// The Taiwan-to-mainland conversion with phrases. A copy of OpenCC's data
// in the program's own "opencc" folder (where a system has no OpenCC data
// of its own, as on Windows) is taken first; else OpenCC finds the bare
// name in its own data folder.
const char* const ConfigName = "tw2sp.json";

std::string ConfigPath() {
    std::string own = ProgramDataDirectory("opencc");
    if (!own.empty() && HostPathKindOf(own + "/" + ConfigName) == HOST_PATH_FILE)
        return own + "/" + ConfigName;
    return ConfigName;
}

opencc_t Converter = nullptr;

bool Opened() {
    return Converter && Converter != reinterpret_cast<opencc_t>(-1);
}

} // namespace

bool StartSimplified() {
    if (Opened()) return true;
    Converter = opencc_open(ConfigPath().c_str());
    if (!Opened()) {
        Converter = nullptr;
        std::fprintf(stderr, "yunmira: the Simplified Chinese conversion cannot start (%s)\n",
                     opencc_error());
        return false;
    }
    return true;
}

std::string SimplifiedFromTraditional(std::string_view utf8) {
    if (!Opened() || utf8.empty()) return std::string(utf8);
    char* converted = opencc_convert_utf8(Converter, utf8.data(), utf8.size());
    if (!converted) return std::string(utf8);
    std::string out(converted);
    opencc_convert_utf8_free(converted);
    return out;
}

void StopSimplified() {
    if (Opened()) opencc_close(Converter);
    Converter = nullptr;
}
