// JSON text of the window dump: string escaping (session texts are Windows ANSI and come out as
// UTF-8) and one object per window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "user/driver.h"

namespace host {

// `text` (code page 1252) as a quoted JSON string in UTF-8.
std::string json_string(std::string_view text);

// The windows as a JSON array, in the order given, one object per line.
std::string windows_json(const std::vector<session::driver::WindowInfo>& windows);

}  // namespace host
