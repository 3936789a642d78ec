// A temporary host tree for DOS-layer tests: drive C: (fixed) and A: (removable) in their own
// folders, and an "outside" folder beside them that no DOS path may reach.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dos/drive_map.h"
#include "dos/file_handles.h"
#include "kernel/sysinfo.h"

namespace fs = std::filesystem;

// Gives each test a fresh host folder and maps C: and A: onto subfolders of it, so DOS calls act
// on real files that the test can also reach directly. The drive map and open DOS files live
// outside the fixture object, so they are reset around each test. A derived SetUp must call this
// one first, since root_ is empty until then.
class DosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrell-dos-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        root_ = mkdtemp(pattern);
        fs::create_directories(root_ / "c");
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "outside");
        put(root_ / "outside" / "SECRET.TXT", "secret");
        session::reset_drive_map();
        session::set_local_time_offset(0);
        ASSERT_TRUE(session::mount_drive('C', (root_ / "c").string(), session::DriveType::Fixed));
        ASSERT_TRUE(
            session::mount_drive('A', (root_ / "a").string(), session::DriveType::Removable));
        session::set_windows_directory("C:\\WINDOWS");
        session::set_system_directory("C:\\WINDOWS\\SYSTEM");
    }
    void TearDown() override {
        // DOS files are closed before their drives are unmapped and the host tree under them is
        // deleted.
        session::close_all_dos_files();
        session::reset_drive_map();
        fs::remove_all(root_);
    }

    fs::path c(const std::string& rel = "") const { return root_ / "c" / rel; }
    fs::path outside() const { return root_ / "outside"; }

    static void put(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next DOS call looks at it.
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void set_mode(const fs::path& p, mode_t mode) { ASSERT_EQ(chmod(p.c_str(), mode), 0); }

    fs::path root_;
};
