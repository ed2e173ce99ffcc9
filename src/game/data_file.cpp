// data_file.cpp: reading whole data files and reporting bad ones.
#include "game/data_file.h"

#include <string>

#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

void Report(const char* formatBig5, const char* path) {
    // The format holds one %s, at its start.
    std::string text = formatBig5;
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, path);
    PlatformMessageBox(text.c_str(), MessageText("取檔"), MB_OK);
}

} // namespace

void ReportMissingFile(const char* path) {
    Report(MessageText("%s檔案不存在"), path);
}

void ReportDamagedFile(const char* path) {
    Report(MessageText("%s檔案格式錯誤"), path);
}

bool ReadDataFile(const char* path, size_t maxBytes, std::vector<uint8_t>* out) {
    // Paths are always resolved inside the game folder, which never changes:
    // there is no working folder to restore before opening a file.
    if (!GameFileExists(path)) {
        ReportMissingFile(path);
        return false;
    }
    if (!ReadGameFile(path, maxBytes, out)) {
        ReportDamagedFile(path);
        return false;
    }
    return true;
}
