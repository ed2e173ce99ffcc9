// image_archive.cpp: fuzz target of the image archive reader. Every entry's
// record is read; an archive that reads whole is written again with the
// same header kind and must read back to the same names and images.
#include <cstdint>
#include <vector>

#include "display/image_archive.h"
#include "tests/fuzz/support.h"

namespace {

// More pixels than this (the records of many entries may be one record) are
// read but not kept for the round trip.
constexpr size_t KeptPixelBytes = 16 << 20;

std::vector<ImageArchiveImage> ReadAll(const uint8_t* data, size_t size, uint32_t* version,
                                       bool* whole) {
    ImageArchiveSource source;
    source.bytes = data;
    source.size = size;
    std::vector<ImageArchiveEntry> entries;
    std::vector<ImageArchiveImage> images;
    *whole = false;
    if (!ReadImageArchiveDirectory(source, version, &entries)) return images;
    size_t kept = 0;
    *whole = true;
    for (const ImageArchiveEntry& e : entries) {
        ImageRecord r;
        if (!ReadImageArchiveRecord(source, *version, e.Offset, &r)) {
            *whole = false;
            continue;
        }
        FUZZ_CHECK(r.Width >= 0 && r.Height >= 0);
        FUZZ_CHECK(r.Pixels.size() == size_t(r.Width) * size_t(r.Height) * 4);
        kept += r.Pixels.size();
        if (kept > KeptPixelBytes || e.Name.size() >= ImageArchiveNameSize) {
            *whole = false;
            continue;
        }
        ImageArchiveImage im;
        im.Name = e.Name;
        im.Width = r.Width;
        im.Height = r.Height;
        im.Pixels = std::move(r.Pixels);
        for (int i = 0; i < 5; ++i)
            im.Extra[i] = r.Extra[i];
        images.push_back(std::move(im));
    }
    return images;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t version = 0;
    bool whole = false;
    std::vector<ImageArchiveImage> images = ReadAll(data, size, &version, &whole);
    if (!whole) return 0;
    bool shortHeaders = version <= ImageArchiveShortVersion;
    std::vector<uint8_t> again = WriteImageArchive(shortHeaders, images);
    uint32_t version2 = 0;
    bool whole2 = false;
    std::vector<ImageArchiveImage> images2 =
        ReadAll(again.data(), again.size(), &version2, &whole2);
    FUZZ_CHECK(whole2);
    FUZZ_CHECK(images2.size() == images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        FUZZ_CHECK(images2[i].Name == images[i].Name);
        FUZZ_CHECK(images2[i].Width == images[i].Width && images2[i].Height == images[i].Height);
        FUZZ_CHECK(images2[i].Pixels == images[i].Pixels);
    }
    return 0;
}
