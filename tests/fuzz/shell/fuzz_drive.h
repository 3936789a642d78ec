// Drive C: on a temporary host directory with C:\WINDOWS, where the fuzz targets put the data
// file they load.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos/drive_map.h"
#include "kernel/sysinfo.h"

namespace fuzzdrive {

// The host path of a file in C:\WINDOWS; mounts the drive on first use.
inline std::filesystem::path WindowsFile(const char* name) {
    static const std::filesystem::path root = [] {
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vantrell-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "WINDOWS");
        session::mount_drive('C', dir.string(), session::DriveType::Fixed);
        session::set_windows_directory("C:\\WINDOWS");
        return dir;
    }();
    return root / "WINDOWS" / name;
}

inline void WriteWindowsFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(WindowsFile(name), std::ios::binary | std::ios::trunc);
    out.write((const char*)data, (std::streamsize)size);
}

}  // namespace fuzzdrive
