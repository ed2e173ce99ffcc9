// font_lookup.cpp: faces found through fontconfig.
#include "platform/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace {

// Debian's fonts carry no alias for the Windows Ming faces (fc-match gives
// DejaVu Sans), so the game brings its own, and two names of its own for the
// faces of the shown languages: one with the Simplified characters and one
// made for Latin text.
const char* const MingRule = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="strong"><family>新細明體</family>
    <prefer><family>AR PL UMing TW</family><family>Noto Serif CJK TC</family></prefer></alias>
  <alias binding="strong"><family>PMingLiU</family>
    <prefer><family>AR PL UMing TW</family><family>Noto Serif CJK TC</family></prefer></alias>
  <alias binding="strong"><family>MingLiU</family>
    <prefer><family>AR PL UMing TW</family><family>Noto Serif CJK TC</family></prefer></alias>
  <alias binding="strong"><family>Yunmira Simplified</family>
    <prefer><family>AR PL UMing CN</family><family>Noto Serif CJK SC</family></prefer></alias>
  <alias binding="strong"><family>Yunmira Latin</family>
    <prefer><family>DejaVu Serif</family><family>Noto Serif</family><family>Liberation Serif</family></prefer></alias>
</fontconfig>
)";

FcConfig* Config = nullptr;

} // namespace

bool StartFontLookup() {
    if (Config) return true;
    Config = FcInitLoadConfigAndFonts();
    if (!Config) return false;
    FcConfigParseAndLoadFromMemory(Config, reinterpret_cast<const FcChar8*>(MingRule), FcTrue);
    return true;
}

bool FindFace(const std::string& familyUtf8, FaceFile* out) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
    FcConfigSubstitute(Config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(Config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    FcCharSet* charset = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out->file = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            out->family = reinterpret_cast<const char*>(family);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out->index = index;
        // 靈 and 體 exist only in faces that cover Traditional Chinese.
        out->traditionalChinese =
            FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
            FcCharSetHasChar(charset, 0x9748) && FcCharSetHasChar(charset, 0x9AD4);
    }
    FcPatternDestroy(match);
    return ok;
}

bool AddFontFileToLookup(const char* hostPath) {
    return StartFontLookup() &&
           FcConfigAppFontAddFile(Config, reinterpret_cast<const FcChar8*>(hostPath)) == FcTrue;
}
