// DOS device names: NUL swallows writes and reads as empty, the other devices do not open, in
// every directory and with every extension; none of them ever becomes a host file.
#include <string>

#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"
#include "win16/profile.h"

namespace {

class Devices : public DosTest {
  protected:
    void SetUp() override {
        DosTest::SetUp();
        fs::create_directories(c("WINDOWS"));
    }
    // Every host entry below drive C:, as "dir/name".
    std::vector<std::string> host_tree() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(c()))
            out.push_back(fs::relative(e.path(), c()).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Devices, DeviceNamesOpenAsTheDeviceAnywhere) {
    struct Case {
        const char* path;
        bool null;  // NUL; otherwise a device that cannot be opened
    } cases[] = {
        {"NUL", true},
        {"C:\\NUL", true},
        {"C:\\WINDOWS\\NUL.TXT", true},
        {"c:\\windows\\nul.", true},
        {"A:\\NUL.DAT", true},
        {"CON", false},
        {"C:\\WINDOWS\\CON.TXT", false},
        {"aux.txt", false},
        {"PRN", false},
        {"COM1", false},
        {"COM2.LOG", false},
        {"COM3", false},
        {"COM4", false},
        {"LPT1", false},
        {"LPT2.PRN", false},
        {"LPT3", false},
        {"CLOCK$", false},
        {"C:\\WINDOWS\\clock$.x", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        OFSTRUCT ofs{};
        HFILE handles[] = {_lopen(k.path, OF_READWRITE), _lcreat(k.path, 0),
                           OpenFile(k.path, &ofs, OF_CREATE | OF_READWRITE)};
        for (HFILE f : handles) {
            if (!k.null) {
                EXPECT_EQ(f, HFILE_ERROR);
                EXPECT_EQ(_doserrno, ERROR_ACCESS_DENIED);
                continue;
            }
            ASSERT_NE(f, HFILE_ERROR);
            EXPECT_EQ(_lwrite(f, "gone", 4), 4u);
            char buffer[8];
            EXPECT_EQ(_lread(f, buffer, sizeof buffer), 0u);
            EXPECT_EQ(_lclose(f), 0);
        }
        EXPECT_EQ(OpenReplacement(k.path), HFILE_ERROR);
        EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", k.path));
        EXPECT_EQ(_mkdir(k.path), -1);
        EXPECT_EQ(_rename("C:\\NONE.TXT", k.path), -1);
    }
    EXPECT_EQ(host_tree(), std::vector<std::string>{"WINDOWS"}) << "no host file was made";
}

// A full or failing drive does not stop NUL; names that only look like devices are files.
TEST_F(Devices, NulIgnoresTheDriveAndLookAlikesAreFiles) {
    session::set_drive_state('C', session::DriveState::Full);
    HFILE f = _lopen("C:\\NUL", OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "data", 4), 4u);
    _lclose(f);
    session::set_drive_state('C', session::DriveState::Normal);

    for (const char* name : {"NULL.TXT", "CONFIG.SYS", "COM5", "LPT4", "CONS"}) {
        HFILE made = _lcreat((std::string("C:\\WINDOWS\\") + name).c_str(), 0);
        EXPECT_NE(made, HFILE_ERROR) << name;
        _lclose(made);
    }
    EXPECT_EQ(host_tree().size(), 6u);
}

// A host file named like a device is hidden: DOS could never reach it.
TEST_F(Devices, HostFilesNamedLikeDevicesAreInvisible) {
    put(c("WINDOWS/con.txt"), "host");
    put(c("WINDOWS/NUL"), "host");
    find_t f;
    EXPECT_EQ(_dos_findfirst("C:\\WINDOWS\\*.*", 0, &f), unsigned(ERROR_NO_MORE_FILES));
    EXPECT_EQ(_lopen("C:\\WINDOWS\\CON.TXT", OF_READ), HFILE_ERROR);
    HFILE nul = _lopen("C:\\WINDOWS\\NUL", OF_READ);
    char buffer[8];
    EXPECT_EQ(_lread(nul, buffer, sizeof buffer), 0u) << "NUL, not the host file";
    _lclose(nul);
    EXPECT_EQ(get(c("WINDOWS/NUL")), "host");
}

}  // namespace
