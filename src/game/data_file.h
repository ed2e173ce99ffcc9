// data_file.h: opening the game's data tables, with the messages every
// table reader shows when a file is missing or cannot be taken whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a whole data file after restoring the start-up folder. A missing
// file shows "%s檔案不存在" (caption "取檔"); a file larger than maxBytes
// shows the damaged-file message. Returns false in both cases.
bool ReadDataFile(const char* path, size_t maxBytes, std::vector<uint8_t>* out);

// The message for a file that is there but cannot be read whole:
// "%s檔案格式錯誤" with the path, caption "取檔". Readers call it and load
// nothing of the file.
void ReportDamagedFile(const char* path);

// The "%s檔案不存在" message with the path, caption "取檔".
void ReportMissingFile(const char* path);
