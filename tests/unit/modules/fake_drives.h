// An in-memory stand-in for the DOS layer's files, plugged into the loader: files by full
// upper-case path, directories that exist, the current directory and PATH.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/loader.h"
#include "kernel/sysinfo.h"

namespace fake {

struct Drives {
    std::map<std::string, std::vector<BYTE>> files;
    std::set<std::string> directories;
    std::string current = "C:\\";
    std::string path;
};

inline Drives& drives() {
    static Drives d;
    return d;
}

inline std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    }
    return s;
}

inline std::string parent(const std::string& path) {
    std::size_t slash = path.find_last_of('\\');
    std::string dir = path.substr(0, slash);
    return dir.size() == 2 ? dir + "\\" : dir;  // "C:" is the root "C:\"
}

inline void add_directory(const std::string& dir) {
    std::string d = upper(dir);
    while (d.size() > 3) {
        drives().directories.insert(d);
        d = parent(d);
    }
    drives().directories.insert(d);
}

inline void add_file(const std::string& path, std::vector<BYTE> data) {
    std::string p = upper(path);
    add_directory(parent(p));
    drives().files[p] = std::move(data);
}

inline session::FileLookup read_file(const std::string& path, std::vector<BYTE>& data) {
    std::string p = upper(path);
    auto it = drives().files.find(p);
    if (it != drives().files.end()) {
        data = it->second;
        return session::FileLookup::Found;
    }
    return drives().directories.count(parent(p)) ? session::FileLookup::FileNotFound
                                                 : session::FileLookup::PathNotFound;
}

// Empties the drives (leaving C:\, C:\WINDOWS and C:\WINDOWS\SYSTEM) and plugs them in.
inline void install() {
    drives() = Drives{};
    add_directory("C:\\WINDOWS\\SYSTEM");
    session::reset_loader();
    session::reset_system_info();
    session::set_loader_files(session::LoaderFiles{read_file, [] { return drives().current; },
                                                   [] { return drives().path; }});
}

}  // namespace fake
