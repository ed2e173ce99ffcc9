// image_archive.cpp: looking up, loading and freeing archive images.
#include "display/image_archive.h"

#include <cstring>

#include "display/surfaces.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"

// Finds one image by name in an archive file and hands it out as a list-owned record, a caller's
// record or a display surface. ReadImage does all the file work and sums up the outcome as a
// ReadResult. LoadImageRecord turns that result into a message box or a new entry in the shared
// list, ReadArchiveImage reduces it to true or false, and LoadImageSurface uses a listed record
// only as a stopover on the way to a surface.
std::list<ImageRecord> ImageRecords;

namespace {

// The message text with the path in place of its "%s".
std::string WithPath(const char* templateBig5, const char* path) {
    // Only the first "%s" is replaced, as plain text, so percent signs in the path have no effect.
    // A template without one comes back unchanged.
    std::string text = templateBig5;
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, path);
    return text;
}

void Report(const char* templateBig5, const char* path) {
    PlatformMessageBox(WithPath(templateBig5, path).c_str(), MessageText("取檔"), MB_OK);
}

// The index of the first entry whose name equals name, or -1.
int Find(const std::vector<ImageArchiveEntry>& entries, const std::string& name) {
    // The comparison is exact, byte for byte and case-sensitive; with duplicate names the earliest
    // entry wins.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Name == name) return static_cast<int>(i);
    return -1;
}

} // namespace

namespace {

// Unknown means a readable directory without the name. It is kept apart from Missing and Damaged
// because LoadImageRecord reports those two but stays silent on it.
enum class ReadResult { Read, Missing, Damaged, Unknown };

ReadResult ReadImage(const char* archivePath, const char* imageName, ImageRecord* out) {
    int handle = FileOpen(archivePath, FILE_READ);
    if (handle == FILE_ERROR) return ReadResult::Missing;
    long size = FileSize(handle);
    ImageArchiveSource source;
    source.handle = handle;
    // A negative size becomes 0 here instead of wrapping to a huge unsigned bound; the test below
    // then rejects it before the directory is read.
    source.size = size < 0 ? 0 : static_cast<uint64_t>(size);
    uint32_t version = 0;
    std::vector<ImageArchiveEntry> entries;
    if (size < 0 || !ReadImageArchiveDirectory(source, &version, &entries)) {
        FileClose(handle);
        return ReadResult::Damaged;
    }
    std::string name = imageName;
    int found = Find(entries, name);
    if (found < 0) {
        // The directory is searched a second time for the name without its
        // extension: only the last dot and what follows it go.
        size_t dot = name.rfind('.');
        // "a.b.tga" is retried as "a.b". A name without a dot is searched again unchanged and
        // fails again.
        if (dot != std::string::npos) name.resize(dot);
        found = Find(entries, name);
    }
    if (found < 0) {
        FileClose(handle);
        return ReadResult::Unknown;
    }
    bool ok = ReadImageArchiveRecord(source, version, entries[found].Offset, out);
    FileClose(handle);
    return ok ? ReadResult::Read : ReadResult::Damaged;
}

} // namespace

ImageRecord* LoadImageRecord(const char* archivePath, const char* imageName) {
    if (!archivePath || !imageName) return nullptr;
    ImageRecord record;
    switch (ReadImage(archivePath, imageName, &record)) {
    case ReadResult::Missing:
        Report(MessageText("%s檔案不存在"), archivePath);
        return nullptr;
    case ReadResult::Damaged:
        Report(MessageText("%s檔案已損壞"), archivePath);
        return nullptr;
    case ReadResult::Unknown:
        return nullptr;
    case ReadResult::Read:
        break;
    }
    // The record is moved, so its pixel buffer isn't duplicated. List nodes never change address,
    // so the returned pointer holds until this record is erased.
    ImageRecords.push_front(std::move(record));
    return &ImageRecords.front();
}

bool ReadArchiveImage(const char* archivePath, const char* imageName, ImageRecord* out) {
    return archivePath && imageName && ReadImage(archivePath, imageName, out) == ReadResult::Read;
}

void FreeImageRecord(ImageRecord* record) {
    if (!record) return;
    // Matching is by address, so the pointer is not dereferenced. The return must follow the
    // erase, which invalidates the iterator.
    for (auto it = ImageRecords.begin(); it != ImageRecords.end(); ++it)
        if (&*it == record) {
            ImageRecords.erase(it);
            return;
        }
}

void FreeAllImageRecords() {
    ImageRecords.clear();
}

PlatformSurface* LoadImageSurface(const char* archivePath, const char* imageName,
                                  uint32_t extraCaps) {
    ImageRecord* record = LoadImageRecord(archivePath, imageName);
    if (!record) return nullptr;
    PlatformSurface* surface = CreateImageSurface(record->Width, record->Height, extraCaps);
    if (surface) {
        CopyRecordToSurface(surface, 0, 0, record, nullptr);
        // The key is taken from the surface's own top-left pixel, so this has to come after the
        // copy.
        SetSourceColorKey(surface);
    }
    // Reached even when no surface could be created, so the temporary record doesn't stay in the
    // list.
    FreeImageRecord(record);
    return surface;
}
