// Screenshots as PNG files: writing a surface and reading one back (for comparisons).
#pragma once

#include <optional>
#include <string>

#include "gdi/screen.h"

namespace host {

// Writes the surface as an 8-bit RGB PNG; false (and `error` says why) when it cannot.
[[nodiscard]] bool write_png(const std::string& path, const session::gdi::Surface& surface,
                             std::string& error);

// Reads a PNG into a surface of 0x00RRGGBB pixels (alpha dropped); nothing when unreadable.
[[nodiscard]] std::optional<session::gdi::Surface> read_png(const std::string& path,
                                                            std::string& error);

}  // namespace host
