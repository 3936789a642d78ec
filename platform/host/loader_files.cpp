// The loader's file access over the DOS layer.
#include "host/loader_files.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "kernel/loader.h"
#include "win16/windows.h"

namespace host {
namespace {

bool read_whole_file(const std::string& path, std::vector<BYTE>& data, int& error) {
    const HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR) {
        error = _doserrno;
        return false;
    }
    const LONG size = _llseek(f, 0, 2);
    _llseek(f, 0, 0);
    data.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    const UINT read = data.empty() ? 0 : _lread(f, data.data(), static_cast<UINT>(data.size()));
    _lclose(f);
    if (read == static_cast<UINT>(HFILE_ERROR)) return false;
    data.resize(read);
    return true;
}

session::FileLookup read_dos_file(const std::string& path, std::vector<BYTE>& data) {
    int error = 0;
    if (read_whole_file(path, data, error)) return session::FileLookup::Found;
    return error == ERROR_PATH_NOT_FOUND ? session::FileLookup::PathNotFound
                                         : session::FileLookup::FileNotFound;
}

std::string dos_current_directory() {
    char dir[144] = "C:\\";
    _getcwd(dir, sizeof dir);
    return dir;
}

std::string dos_path_variable() {
    std::vector<BYTE> text;
    int error = 0;
    if (!read_whole_file("C:\\AUTOEXEC.BAT", text, error)) return {};
    return path_from_batch(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

// `line` without leading blanks starts with `word` (any case) followed by a blank or '='.
bool starts_with_word(std::string_view line, std::string_view word, std::string_view& rest) {
    if (line.size() <= word.size()) return false;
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
        text.remove_prefix(std::min(end + 1, text.size()));
        std::string_view rest;
        if (starts_with_word(line, "SET", rest)) line = trim(rest);
        if (starts_with_word(line, "PATH", rest)) {
            rest = trim(rest);
            if (!rest.empty() && rest.front() == '=') rest = trim(rest.substr(1));
            path = std::string(rest);
        }
    }
    return path;
}

void connect_loader_to_drives() {
    session::set_loader_files(
        session::LoaderFiles{read_dos_file, dos_current_directory, dos_path_variable});
}

}  // namespace host
