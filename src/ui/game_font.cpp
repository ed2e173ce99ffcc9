// game_font.cpp: the game font's life, in each of the faces a language may
// need.
#include "ui/game_font.h"

#include <string>

#include "lang/language.h"
#include "platform/font.h"

// Keeps one shared font: creation deletes the previous one first, and deletion leaves the pointer
// null.
PlatformFont* GameFont = nullptr;

namespace {

// The faces: the game's named one (its own text), one made for Latin text
// and one with the Simplified characters; the last two borrow what they
// lack from a named face of their own.
enum FaceKind { NamedKind, LatinKind, SimplifiedKind, FaceKinds };
struct Face {
    bool tried = false; // a face that cannot be loaded is not looked for again
    PlatformFont* font = nullptr;
    PlatformFont* named = nullptr; // the fallback
};
Face Faces[FaceKinds];

// What the last CreateGameFont was given.
bool Made = false;
int MadeHeight = 0;
std::string MadeFace;

FaceKind KindOf(const TextWriting& writing) {
    if (!writing.Utf8) return NamedKind;
    return writing.Words ? LatinKind : SimplifiedKind;
}

// The face of a kind, made when first asked for.
PlatformFont* FaceOf(FaceKind kind) {
    Face& f = Faces[kind];
    if (f.tried || !Made) return f.font;
    f.tried = true;
    if (kind == NamedKind) {
        f.font = PlatformCreateFont(MadeHeight, MadeFace.c_str());
        return f.font;
    }
    f.named = PlatformCreateFont(MadeHeight, MadeFace.c_str());
    f.font =
        PlatformCreateFont(MadeHeight, kind == LatinKind ? "Yunmira Latin" : "Yunmira Simplified");
    if (!f.font) {
        f.font = f.named;
        f.named = nullptr;
    } else {
        PlatformSetFallbackFont(f.font, f.named);
    }
    return f.font;
}

} // namespace

void CreateGameFont(int height, const char* faceNameBig5) {
    DeleteGameFont();
    Made = true;
    MadeHeight = height;
    MadeFace = faceNameBig5 ? faceNameBig5 : "";
    GameFont = FaceOf(KindOf(ShownWriting()));
}

void RemakeGameFont() {
    GameFont = FaceOf(KindOf(ShownWriting()));
}

PlatformFont* GameFontOf(const TextWriting& writing) {
    return FaceOf(KindOf(writing));
}

void DeleteGameFont() {
    for (Face& f : Faces) {
        PlatformDeleteFont(f.font);
        PlatformDeleteFont(f.named);
        f = Face{};
    }
    GameFont = nullptr;
    Made = false;
}
