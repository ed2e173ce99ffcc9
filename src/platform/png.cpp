// png.cpp: PNG reading and writing through libpng's simplified interface,
// in memory: the files themselves go through the platform's own file calls,
// so that any path works on any system and a written picture is whole.
#include "platform/png.h"

#include <png.h>

#include <cstring>

#include "platform/files.h"

namespace {

// A PNG file larger than this is refused before it is read.
constexpr size_t MaxPngBytes = size_t{256} << 20;

} // namespace

bool WritePngRgba(const std::string& hostPath, int width, int height, const uint8_t* rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Without row filters and at a low compression level: pictures write
    // about four times and read back more than twice as fast, and the
    // game's flat-coloured pictures come out no bigger.
    image.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgba, 0, nullptr)) return false;
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, 0, nullptr)) return false;
    return WriteHostFileAtomic(hostPath, bytes.data(), size);
}

bool ReadPngRgba(const std::string& hostPath, int maxSide, int* width, int* height,
                 std::vector<uint8_t>* rgba, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(hostPath, MaxPngBytes, &bytes)) {
        if (error) *error = "cannot read the PNG file";
        return false;
    }
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = image.message[0] ? image.message : "cannot read the PNG file";
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide)) {
        png_image_free(&image);
        if (error) *error = "picture size out of range";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}
