// Screenshots and reference comparisons.
#include "host/screenshot.h"

#include <filesystem>

#include "host/png_file.h"

namespace host {

bool write_screenshot(const std::string& path, std::string& error) {
    return write_png(path, session::gdi::screen(), error);
}

std::optional<std::uint32_t> screen_pixel(int x, int y) {
    const auto& s = session::gdi::screen();
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return std::nullopt;
    return s.pixels[static_cast<std::size_t>(y) * s.width + x] & 0x00FFFFFF;
}

ComparisonResult compare_with_reference(const session::gdi::Surface& surface,
                                        const std::string& reference) {
    std::string error;
    const std::filesystem::path ref(reference);
    if (!std::filesystem::exists(ref)) {
        if (!write_png(reference, surface, error)) return {Comparison::Failed, error};
        return {Comparison::ReferenceWritten, "wrote the missing reference " + reference};
    }
    const auto expected = read_png(reference, error);
    if (!expected) return {Comparison::Failed, "cannot read " + reference + ": " + error};
    std::string difference;
    if (expected->width != surface.width || expected->height != surface.height) {
        difference = "size " + std::to_string(surface.width) + "x" +
                     std::to_string(surface.height) + ", reference " +
                     std::to_string(expected->width) + "x" + std::to_string(expected->height);
    } else {
        std::size_t count = 0, first = 0;
        for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
            if ((surface.pixels[i] & 0x00FFFFFF) == expected->pixels[i]) continue;
            if (count++ == 0) first = i;
        }
        if (count == 0) return {Comparison::Same, ""};
        difference = std::to_string(count) + " pixels differ, the first at (" +
                     std::to_string(first % surface.width) + "," +
                     std::to_string(first / surface.width) + ")";
    }
    const std::filesystem::path actual =
        ref.parent_path() / (ref.stem().string() + "-ACTUAL" + ref.extension().string());
    if (!write_png(actual.string(), surface, error))
        difference += "; " + error;
    else
        difference += "; actual image in " + actual.string();
    return {Comparison::Different, difference};
}

}  // namespace host
