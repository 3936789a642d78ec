// The session's PATH from its AUTOEXEC.BAT.
#include "host/autoexec_path.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "dos/loader_files.h"
#include "kernel/loader.h"

namespace host {
namespace {

// `line` without leading blanks starts with `word` (any case) followed by a blank or '='.
bool starts_with_word(std::string_view line, std::string_view word, std::string_view& rest) {
    // Something must follow the word: a bare "PATH" is no match and leaves an earlier value
    // standing. The test also keeps the read of line[word.size()] in range.
    if (line.size() <= word.size()) return false;
    // Only the line is raised to upper case, so `word` must be given in upper case.
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
    const char next = line[word.size()];
    if (next != ' ' && next != '\t' && next != '=') return false;
    rest = line.substr(word.size() + 1);
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '@'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string path_from_batch(std::string_view text) {
    std::string path;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = trim(text.substr(0, end));
        // Capped because a last line without a newline has `end` at the text's size, and removing
        // more than is left is undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
        std::string_view rest;
        if (starts_with_word(line, "SET", rest)) line = trim(rest);
        if (starts_with_word(line, "PATH", rest)) {
            rest = trim(rest);
            // For "PATH = C:\DOS" the blank ended the word, leaving "= C:\DOS". In "PATH=C:\DOS"
            // the sign was already dropped as the separator.
            if (!rest.empty() && rest.front() == '=') rest = trim(rest.substr(1));
            path = std::string(rest);
        }
    }
    return path;
}

void set_path_from_autoexec() {
    std::vector<BYTE> text;
    if (session::loader_files().read_file("C:\\AUTOEXEC.BAT", text) != session::FileLookup::Found)
        text.clear();
    // Set even when the file was not found, so the variable is then empty.
    session::set_dos_path_variable(
        path_from_batch(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
}

}  // namespace host
