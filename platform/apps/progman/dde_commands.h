// Parsing the execute strings a DDE client sends to Program Manager:
// "[CreateGroup(name)][AddItem(command,name)]..." into commands with their arguments.
#pragma once

#include <string>
#include <vector>

namespace progman {

struct DdeCommand {
    std::string name;               // as written, compared without regard to case
    std::vector<std::string> args;  // trimmed; quotes removed
};

// FALSE when the text is not a sequence of [name(args)] commands; `out` then holds nothing.
bool parse_dde_commands(const std::string& text, std::vector<DdeCommand>* out);

}  // namespace progman
