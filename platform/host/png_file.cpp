// PNG writing and reading through libpng's simplified interface.
#include "host/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace host {

bool write_png(const std::string& path, const session::gdi::Surface& surface, std::string& error) {
    // The cast makes the product a size_t rather than an int. The count means nothing for a
    // negative size, but the sign tests below come first and reject that.
    const std::size_t count = static_cast<std::size_t>(surface.width) * surface.height;
    if (surface.width <= 0 || surface.height <= 0 || surface.pixels.size() < count) {
        error = "empty or inconsistent image";
        return false;
    }
    // Three bytes per pixel without padding between rows, the layout that the row stride of 0
    // below tells libpng to expect.
    std::vector<png_byte> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = surface.pixels[i];
        // The narrowing casts keep the low eight bits, so 0x00123456 gives 12, 34, 56 and the top
        // byte is dropped.
        rgb[i * 3 + 0] = static_cast<png_byte>(p >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(p >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(p);
    }
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width);
    image.height = static_cast<png_uint_32>(surface.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

std::optional<session::gdi::Surface> read_png(const std::string& path, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return std::nullopt;
    }
    // Set between the two read calls: the first fills in the file's own format, and replacing it
    // makes the second convert grey, palette or alpha images to three bytes per pixel.
    // PNG_IMAGE_SIZE depends on the format, so the buffer is sized only afterwards.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    session::gdi::Surface surface;
    surface.width = static_cast<int>(image.width);
    surface.height = static_cast<int>(image.height);
    surface.pixels.resize(static_cast<std::size_t>(surface.width) * surface.height);
    // The top byte of each pixel stays zero, which compare_with_reference relies on when it masks
    // only the other image.
    for (std::size_t i = 0; i < surface.pixels.size(); ++i)
        surface.pixels[i] = (std::uint32_t{rgb[i * 3]} << 16) |
                            (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    return surface;
}

}  // namespace host
