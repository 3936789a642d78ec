// The standard constants a resource script may use without including a header: window, dialog
// and control styles, virtual keys and dialog command ids, with their Windows 3.1 values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vrc {

std::optional<std::uint32_t> builtin_constant(std::string_view name);

}  // namespace vrc
