// Drive C: on a temporary host directory with C:\WINDOWS, where the fuzz targets put the data
// file they load.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "dos/drive_map.h"
#include "kernel/sysinfo.h"

namespace fuzzdrive {

// The temporary host directory of drive C:, removed again when the fuzzer exits.
class FuzzDrive {
  public:
    FuzzDrive()
        : dir_(std::filesystem::temp_directory_path() /
               ("vantrell-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_ / "WINDOWS");
        session::mount_drive('C', dir_.string(), session::DriveType::Fixed);
        session::set_windows_directory("C:\\WINDOWS");
    }
    ~FuzzDrive() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

// The host path of a file in C:\WINDOWS; mounts the drive on first use.
inline std::filesystem::path WindowsFile(const char* name) {
    static const FuzzDrive drive;
    return drive.dir() / "WINDOWS" / name;
}

inline void WriteWindowsFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(WindowsFile(name), std::ios::binary | std::ios::trunc);
    out.write((const char*)data, (std::streamsize)size);
}

}  // namespace fuzzdrive
