// The loader's file access over the DOS layer and the session's PATH value.
#include "dos/loader_files.h"

#include <mutex>
#include <vector>

#include "kernel/loader.h"
#include "win16/dos.h"

namespace session {
namespace {

struct PathVariable {
    std::mutex lock;
    std::string value;
};

PathVariable& path_variable() {
    static PathVariable p;
    return p;
}

// DOS reports a missing drive or directory on the way to a file as "path not found"; anything
// else that keeps the file from being read counts as no such file.
FileLookup lookup_failure(int dos_error) {
    return dos_error == ERROR_PATH_NOT_FOUND || dos_error == ERROR_INVALID_DRIVE
               ? FileLookup::PathNotFound
               : FileLookup::FileNotFound;
}

// Reads with _hread: module files may be larger than one _lread can carry.
FileLookup read_dos_file(const std::string& path, std::vector<BYTE>& data) {
    data.clear();
    const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) return lookup_failure(_doserrno);
    const LONG size = _llseek(file, 0, 2);
    bool read = size >= 0 && _llseek(file, 0, 0) == 0;
    if (read) {
        data.resize(std::size_t(size));
        read = _hread(file, data.data(), size) == size;
    }
    _lclose(file);
    if (read) return FileLookup::Found;
    data.clear();
    return FileLookup::FileNotFound;
}

std::string dos_current_directory() {
    char directory[144];
    return _getcwd(directory, sizeof directory) != nullptr ? directory : "C:\\";
}

}  // namespace

void install_dos_loader_files() {
    set_loader_files(LoaderFiles{read_dos_file, dos_current_directory, dos_path_variable});
}

void set_dos_path_variable(const std::string& path) {
    PathVariable& p = path_variable();
    std::lock_guard guard(p.lock);
    p.value = path;
}

std::string dos_path_variable() {
    PathVariable& p = path_variable();
    std::lock_guard guard(p.lock);
    return p.value;
}

}  // namespace session
