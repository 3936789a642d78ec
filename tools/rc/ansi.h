// Script strings are written in UTF-8 (or already in ANSI); resources hold Windows ANSI
// (code page 1252) text.
#pragma once

#include <string>

namespace vrc {

// Converts UTF-8 text to code page 1252. Text that is not valid UTF-8 is taken as ANSI already.
// False (with *problem set) for a character the code page lacks.
bool utf8_to_ansi(const std::string& text, std::string* ansi, std::string* problem);

}  // namespace vrc
