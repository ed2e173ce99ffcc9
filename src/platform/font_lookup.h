// font_lookup.h: finding the file of a face by its family name. One
// implementation per system: fontconfig (posix/), the system's font folder
// and the face shipped beside the program (windows/).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// A face in a font file (index: its place in a collection).
struct FaceFile {
    std::string file, family;
    int index = 0;
    bool traditionalChinese = false; // has 靈 and 體
};

// Starts the lookup once; false when it cannot.
bool StartFontLookup();

// The best face for a family name (UTF-8): the family itself, or for the
// Ming faces the game asks for ("新細明體", "PMingLiU", "MingLiU") a face
// that stands in for them, else a face of the system's choice. False only
// when no face at all is found.
bool FindFace(const std::string& familyUtf8, FaceFile* out);

// Makes the faces of one more font file findable; false when it is none.
bool AddFontFileToLookup(const char* hostPath);

// Opens a face of a font file through the host's own file calls, so that
// any path works on any system (font.cpp); FreeType closes the file with
// the face. Reading through a handle rather than a mapping keeps only the
// glyphs in use in memory.
FT_Error OpenStreamedFace(FT_Library library, const std::string& file, int index, FT_Face* face);
