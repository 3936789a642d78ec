// The statements of a resource script, from the preprocessed tokens to compiled resources:
// DIALOG, MENU, ACCELERATORS, STRINGTABLE, BITMAP, ICON and CURSOR.
#pragma once

#include <string>
#include <vector>

#include "rc/compiler.h"
#include "rc/tokens.h"

namespace vrc {

// Throws CompileError. Image files read are appended to *inputs.
std::vector<CompiledResource> parse_resources(const std::vector<Token>& tokens,
                                              std::vector<std::string>* inputs);

}  // namespace vrc
