// image_archive_format.cpp: the bounded reader and the writer of the archive
// format. Nothing is allocated before the file is known to hold it.
#include <cstring>

#include "display/image_archive.h"
#include "platform/files.h"

namespace {

// Reads and writes the archive's bytes. Both readers fetch their data through ReadAt, which serves
// memory and open files alike and refuses any range outside the source; they fill the caller's
// output only once everything has been read. ReadImageArchiveDirectory comes first, since its
// version and offsets are what ReadImageArchiveRecord needs. WriteImageArchive lays out the same
// format in one buffer sized beforehand.
bool ReadAt(const ImageArchiveSource& src, uint64_t offset, void* buffer, uint64_t count) {
    // Comparing with the bytes left avoids a sum that could wrap. With size 100 and offset 90, a
    // count of 20 exceeds the 10 left and fails.
    if (offset > src.size || count > src.size - offset) return false;
    if (src.bytes) {
        std::memcpy(buffer, src.bytes + offset, count);
        return true;
    }
    // The file calls take a long, which may have only 32 bits, so larger values are refused before
    // the casts.
    if (offset > 0x7FFFFFFF || count > 0x7FFFFFFF) return false;
    if (FileSeek(src.handle, static_cast<long>(offset), FILE_BEGIN) != static_cast<long>(offset))
        return false;
    return FileRead(src.handle, buffer, static_cast<long>(count)) == static_cast<long>(count);
}

uint32_t U32(const uint8_t* p) {
    // Least significant byte first: 00 00 01 00 gives 0x10000. The top byte is cast before its
    // shift because as an int it could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
    out[at + 2] = static_cast<uint8_t>(v >> 16);
    out[at + 3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

bool ReadImageArchiveDirectory(const ImageArchiveSource& source, uint32_t* version,
                               std::vector<ImageArchiveEntry>* entries) {
    uint8_t header[ImageArchiveHeaderSize];
    if (!ReadAt(source, 0, header, sizeof header)) return false;
    uint32_t count = U32(header + 8);
    // In 64 bits the largest count times 72 cannot wrap and slip past the size check.
    uint64_t bytes = static_cast<uint64_t>(count) * ImageArchiveEntrySize;
    // The header was read, so the size is at least 16 and the subtraction cannot go below zero. A
    // 160-byte file has room for two entries (144 bytes); a count of 3 needs 216 and fails.
    if (bytes > source.size - ImageArchiveHeaderSize) return false;
    std::vector<uint8_t> dir(static_cast<size_t>(bytes));
    if (count && !ReadAt(source, ImageArchiveHeaderSize, dir.data(), bytes)) return false;
    *version = U32(header);
    entries->clear();
    entries->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = &dir[static_cast<size_t>(i) * ImageArchiveEntrySize];
        // A name that fills its whole field without a NUL is taken whole.
        size_t len = strnlen(reinterpret_cast<const char*>(e), ImageArchiveNameSize);
        entries->push_back(
            {std::string(reinterpret_cast<const char*>(e), len), U32(e + ImageArchiveNameSize)});
    }
    return true;
}

bool ReadImageArchiveRecord(const ImageArchiveSource& source, uint32_t version, uint32_t offset,
                            ImageRecord* out) {
    bool isLong = version > ImageArchiveShortVersion;
    uint8_t h[ImageRecordLongHeader] = {};
    uint64_t headerSize = isLong ? ImageRecordLongHeader : ImageRecordShortHeader;
    if (!ReadAt(source, offset, h, headerSize)) return false;
    int32_t width = static_cast<int32_t>(U32(h + 32));
    int32_t height = static_cast<int32_t>(U32(h + 36));
    uint32_t dataSize = U32(h + 40);
    if (width < 0 || height < 0) return false;
    // Both sides are below 2^31, so the product times 4 still fits in 64 bits. A 640 x 480 image
    // must state 1,228,800; a side of 0 is accepted with a data size of 0.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 != dataSize) return false;
    uint64_t pixelsAt = offset + headerSize;
    if (pixelsAt > source.size || dataSize > source.size - pixelsAt) return false;

    // Filled locally, so a failed pixel read leaves the caller's record unchanged.
    ImageRecord r;
    std::memcpy(r.Uninterpreted, h, 32);
    r.Width = width;
    r.Height = height;
    r.DataSize = dataSize;
    if (isLong) {
        // The five values take bytes 48 to 67 and Reserved 68 to 79; bytes 44 to 47 and 80 to 87
        // are not kept.
        for (int i = 0; i < 5; ++i)
            r.Extra[i] = static_cast<int32_t>(U32(h + 48 + i * 4));
        std::memcpy(r.Reserved, h + 68, 12);
    } else {
        r.Extra[0] = 1;
        r.Extra[1] = 1;
        r.Extra[2] = width;
        r.Extra[3] = height;
        r.Extra[4] = 100;
    }
    r.Pixels.resize(dataSize);
    if (dataSize && !ReadAt(source, pixelsAt, r.Pixels.data(), dataSize)) return false;
    *out = std::move(r);
    return true;
}

std::vector<uint8_t> WriteImageArchive(bool shortHeaders,
                                       const std::vector<ImageArchiveImage>& images) {
    size_t headerSize = shortHeaders ? ImageRecordShortHeader : ImageRecordLongHeader;
    // The first record follows the directory: with two images it starts at 16 + 2 * 72 = 160.
    size_t at = ImageArchiveHeaderSize + images.size() * ImageArchiveEntrySize;
    size_t total = at;
    for (const ImageArchiveImage& im : images)
        total += headerSize + im.Pixels.size();
    // The zero fill also supplies the NUL after each name and the header fields not set below.
    std::vector<uint8_t> out(total, 0);
    Put32(out, 0, shortHeaders ? ImageArchiveShortVersion : ImageArchiveLongVersion);
    Put32(out, 8, static_cast<uint32_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        const ImageArchiveImage& im = images[i];
        size_t e = ImageArchiveHeaderSize + i * ImageArchiveEntrySize;
        // Stops at 63 bytes so that the 64-byte field keeps its NUL; a longer name is cut
        // silently.
        std::memcpy(&out[e], im.Name.data(), std::min<size_t>(im.Name.size(), 63));
        Put32(out, e + ImageArchiveNameSize, static_cast<uint32_t>(at));
        Put32(out, at + 32, static_cast<uint32_t>(im.Width));
        Put32(out, at + 36, static_cast<uint32_t>(im.Height));
        // Taken from the pixels, not from the sides: unless it equals width x height x 4,
        // ReadImageArchiveRecord will reject the record.
        Put32(out, at + 40, static_cast<uint32_t>(im.Pixels.size()));
        if (!shortHeaders) {
            int32_t extra[5] = {im.Extra[0], im.Extra[1], im.Extra[2] ? im.Extra[2] : im.Width,
                                im.Extra[3] ? im.Extra[3] : im.Height, im.Extra[4]};
            for (int k = 0; k < 5; ++k)
                Put32(out, at + 48 + k * 4, static_cast<uint32_t>(extra[k]));
        }
        if (!im.Pixels.empty())
            std::memcpy(&out[at + headerSize], im.Pixels.data(), im.Pixels.size());
        // Advances by the same amounts that made up total. A 2 x 2 image with a short header takes
        // 60 + 16 = 76 bytes, so a record at 160 is followed by one at 236.
        at += headerSize + im.Pixels.size();
    }
    return out;
}
