// png.cpp: PNG reading and writing through libpng's simplified interface.
#include "platform/png.h"

#include <png.h>

#include <cstring>

namespace {

png_image RgbaImage(int width, int height) {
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
    return image;
}

} // namespace

bool WritePngRgba(const std::string& hostPath, int width, int height, const uint8_t* rgba) {
    png_image image = RgbaImage(width, height);
    return png_image_write_to_file(&image, hostPath.c_str(), 0, rgba, 0, nullptr) != 0;
}

bool EncodePngRgba(int width, int height, const uint8_t* rgba, std::vector<uint8_t>* png) {
    png_image image = RgbaImage(width, height);
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr)) return false;
    png->resize(size);
    if (!png_image_write_to_memory(&image, png->data(), &size, 0, rgba, 0, nullptr)) return false;
    png->resize(size);
    return true;
}

bool ReadPngRgba(const std::string& hostPath, int maxSide, int* width, int* height,
                 std::vector<uint8_t>* rgba, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, hostPath.c_str())) {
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
