// image_archive.h: image archives (".im4") and the images loaded from them.
//
// An archive is a 16-byte header (version, entry count), a directory of
// 72-byte entries (a 64-byte NUL-terminated name and a record offset) and the
// image records: a 60-byte (version up to 0x10000) or 88-byte header and
// width x height pixels of 4 bytes, blue, green, red, alpha, rows top first.
// The reader checks every count, offset and size against the file before it
// allocates anything; a damaged archive is reported like a missing one.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "draw/surface.h"

// An image in memory.
struct ImageRecord {
    uint8_t Uninterpreted[32] = {};
    int32_t Width = 0, Height = 0;
    uint32_t DataSize = 0;       // Width * Height * 4
    std::vector<uint8_t> Pixels; // B, G, R, A per pixel, rows top first
    // Carried with the record, read by nobody: from a short header always
    // 1, 1, Width, Height, 100.
    int32_t Extra[5] = {};
    uint8_t Reserved[12] = {};
};

// Every loaded record, newest first. Owned here: records leave it through
// FreeImageRecord and FreeAllImageRecords only.
extern std::list<ImageRecord> ImageRecords;

// Loads the image named imageName (Big5) from the archive at archivePath (a
// game path, "img\\start.im4"): the exact name first, then the name cut at
// its last dot. A missing archive shows "%s檔案不存在" and a damaged one
// "%s檔案已損壞" (caption "取檔"); an unknown name gives null silently.
// Screens call it for the pictures they blend or copy themselves.
ImageRecord* LoadImageRecord(const char* archivePath, const char* imageName);

// The same look-up without a message box and without keeping the record:
// false when the archive is missing or damaged or lacks the image. The
// port's own panels borrow the game's art with it.
bool ReadArchiveImage(const char* archivePath, const char* imageName, ImageRecord* out);

// Unlinks and frees one record; null and records not in the list are ignored.
void FreeImageRecord(ImageRecord* record);

// Frees every loaded record. Screens call it when they are set up;
// ReleaseDisplaySurfaces calls it at exit.
void FreeAllImageRecords();

// The image as a surface in the display's format with its top-left pixel as
// source colour key, or null. extraCaps (0, DDSCAPS_SYSTEMMEMORY or 1) joins
// the first creation attempt. The caller owns and destroys the surface.
PlatformSurface* LoadImageSurface(const char* archivePath, const char* imageName,
                                  uint32_t extraCaps);

// ---------------------------------------------------------------------------
// The format, for the content tool and the tests
// ---------------------------------------------------------------------------

constexpr uint32_t ImageArchiveShortVersion = 0x10000; // the last short-header version
constexpr uint32_t ImageArchiveLongVersion = 0x10001;
constexpr int ImageArchiveHeaderSize = 16;
constexpr int ImageArchiveEntrySize = 72;
constexpr int ImageArchiveNameSize = 64;
constexpr int ImageRecordShortHeader = 60;
constexpr int ImageRecordLongHeader = 88;

// Where an archive is read from: an open file (FileOpen) or bytes in memory.
struct ImageArchiveSource {
    int handle = -1;
    const uint8_t* bytes = nullptr;
    uint64_t size = 0;
};

struct ImageArchiveEntry {
    std::string Name; // Big5, without the NUL
    uint32_t Offset = 0;
};

// Reads the version and the whole directory. False when the file is too short
// for the header or for the entry count it states.
bool ReadImageArchiveDirectory(const ImageArchiveSource& source, uint32_t* version,
                               std::vector<ImageArchiveEntry>* entries);

// Reads the record at offset. False when the header or the pixels do not lie
// inside the file, a side is negative, or the data size is not width x
// height x 4.
bool ReadImageArchiveRecord(const ImageArchiveSource& source, uint32_t version, uint32_t offset,
                            ImageRecord* out);

// An image to write: name (Big5, at most 63 bytes), size and B, G, R, A pixels.
struct ImageArchiveImage {
    std::string Name;
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
    int32_t Extra[5] = {1, 1, 0, 0, 100}; // long headers only; 0, 0 = the size
};

// The bytes of an archive holding the images in order, with short or long
// record headers. Unwritten header fields are zero.
std::vector<uint8_t> WriteImageArchive(bool shortHeaders,
                                       const std::vector<ImageArchiveImage>& images);
