// font_lookup.cpp: faces found among Windows' installed fonts (the
// system's and the user's, as the registry lists them), then among the
// files of the fonts folder beside the program. Windows has no alias for
// the Ming faces: "新細明體" is PMingLiU in mingliu.ttc, "細明體" MingLiU,
// then Microsoft JhengHei stands in, then the face shipped with the game
// (AR PL UMing TW). The faces of the shown languages are those Linux uses,
// shipped too (AR PL UMing CN, DejaVu Serif), then Windows' own.
#include "platform/font_lookup.h"

#include <vector>

#include "platform/processes.h"
#include "platform/windows/wide.h"

#include <windows.h>

namespace {

FT_Library Library = nullptr;
std::vector<std::string> AddedFiles;

// The family names that may answer for a requested one, best first.
std::vector<std::string> Candidates(const std::string& family) {
    std::vector<std::string> names;
    if (family == "新細明體" || family == "PMingLiU")
        names = {"PMingLiU", "MingLiU"};
    else if (family == "細明體" || family == "MingLiU")
        names = {"MingLiU", "PMingLiU"};
    else if (family == "Yunmira Simplified") // the faces of the shown languages
        names = {"AR PL UMing CN", "SimSun", "Microsoft YaHei"};
    else if (family == "Yunmira Latin")
        names = {"DejaVu Serif", "Times New Roman"};
    else
        names = {family};
    for (const char* stand : {"Microsoft JhengHei", "AR PL UMing TW", "AR PL UMing HK"})
        names.push_back(stand);
    return names;
}

// Reads a face of a file: its family and whether it has 靈 and 體.
bool ReadFace(const std::string& file, int index, FaceFile* out, int* faceCount) {
    FT_Face face = nullptr;
    if (OpenStreamedFace(Library, file, index, &face) != 0) return false;
    out->file = file;
    out->index = index;
    out->family = face->family_name ? face->family_name : "";
    out->traditionalChinese =
        FT_Get_Char_Index(face, 0x9748) != 0 && FT_Get_Char_Index(face, 0x9AD4) != 0;
    if (faceCount) *faceCount = static_cast<int>(face->num_faces);
    FT_Done_Face(face);
    return true;
}

// The face of a file whose family is name.
bool FaceNamed(const std::string& file, const std::string& name, FaceFile* out) {
    int count = 1;
    for (int i = 0; i < count && i < 64; ++i) {
        FaceFile face;
        if (!ReadFace(file, i, &face, &count)) return false;
        if (face.family == name) {
            *out = face;
            return true;
        }
    }
    return false;
}

// The files of the fonts the registry lists under a family name: each value
// is named like "MingLiU & PMingLiU & MingLiU_HKSCS (TrueType)" and holds a
// file name in the Windows fonts folder, or a whole path.
std::vector<std::string> InstalledFiles(const std::string& name) {
    std::vector<std::string> files;
    wchar_t windows[MAX_PATH];
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    std::string fontsFolder = n > 0 && n < MAX_PATH ? HostPathFromWide(windows) + "/Fonts" : "";
    const wchar_t* key = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY fonts;
        if (RegOpenKeyExW(root, key, 0, KEY_READ, &fonts) != ERROR_SUCCESS) continue;
        for (DWORD i = 0;; ++i) {
            wchar_t valueName[512];
            wchar_t data[MAX_PATH];
            DWORD nameLength = 512, dataBytes = sizeof data - sizeof(wchar_t), type = 0;
            LONG r = RegEnumValueW(fonts, i, valueName, &nameLength, nullptr, &type,
                                   reinterpret_cast<BYTE*>(data), &dataBytes);
            if (r == ERROR_NO_MORE_ITEMS) break;
            if (r != ERROR_SUCCESS || type != REG_SZ) continue;
            data[dataBytes / sizeof(wchar_t)] = L'\0';
            std::string families = Utf8FromWide(valueName);
            families = families.substr(0, families.find(" ("));
            for (size_t at = 0; at <= families.size();) {
                size_t end = families.find(" & ", at);
                if (end == std::string::npos) end = families.size();
                if (families.compare(at, end - at, name) == 0) {
                    std::string file = HostPathFromWide(data);
                    bool whole = file.size() > 1 && (file[1] == ':' || file[0] == '/');
                    files.push_back(whole ? file : fontsFolder + "/" + file);
                }
                at = end + 3;
            }
        }
        RegCloseKey(fonts);
    }
    return files;
}

// The font files beside the program (the zip's fonts folder).
std::vector<std::string> ShippedFiles() {
    std::vector<std::string> files;
    std::string folder = PlatformProgramDirectory() + "/fonts";
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(WidePath(folder + "/*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(folder + "/" + Utf8FromWide(entry.cFileName));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return files;
}

} // namespace

bool StartFontLookup() {
    return Library || FT_Init_FreeType(&Library) == 0;
}

bool FindFace(const std::string& familyUtf8, FaceFile* out) {
    if (!StartFontLookup()) return false;
    std::vector<std::string> shipped = ShippedFiles();
    for (const std::string& name : Candidates(familyUtf8)) {
        for (const std::string& file : AddedFiles)
            if (FaceNamed(file, name, out)) return true;
        for (const std::string& file : InstalledFiles(name))
            if (FaceNamed(file, name, out)) return true;
        for (const std::string& file : shipped)
            if (FaceNamed(file, name, out)) return true;
    }
    // Any face at all rather than none.
    for (const std::string& file : shipped)
        if (ReadFace(file, 0, out, nullptr)) return true;
    for (const std::string& file : InstalledFiles("Tahoma"))
        if (ReadFace(file, 0, out, nullptr)) return true;
    return false;
}

bool AddFontFileToLookup(const char* hostPath) {
    FaceFile face;
    if (!StartFontLookup() || !ReadFace(hostPath, 0, &face, nullptr)) return false;
    AddedFiles.push_back(hostPath);
    return true;
}
