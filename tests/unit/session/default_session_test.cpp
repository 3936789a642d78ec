// The default session: what the first start puts on the drives, read back through the DOS
// layer, the profile functions, the group file reader and the executable reader.
#include "host/default_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "apps/progman/group_file.h"
#include "dos/dos_names.h"
#include "dos/drive_map.h"
#include "host/session_root.h"
#include "kernel/ne_format.h"
#include "win16/dos.h"
#include "win16/profile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a freshly made session: SetUp creates it on the host, reads its configuration
// back and mounts the drives, so the tests can use plain DOS and profile calls. The drive map
// outlives the fixture object, so TearDown has to undo it.
class DefaultSession : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrell-default-XXXXXX";
        // mkdtemp writes the unique name into its argument, so the pattern must be a writable
        // array. Only the parent folder is made here. The "session" folder below it must not exist
        // yet, because the creator refuses a root that already holds a session.
        root_ = fs::path(mkdtemp(pattern)) / "session";
        ASSERT_TRUE(host::create_default_session(root_, message_)) << message_;
        std::vector<std::string> warnings;
        host::SessionConfig config = host::read_session_config(root_, warnings);
        EXPECT_TRUE(warnings.empty());
        // The return value counts the mounted drives: A: and C:.
        EXPECT_EQ(host::apply_session_config(root_, config, warnings), 2);
    }
    void TearDown() override {
        // The map goes first, so that no drive is left pointing at a folder that has been deleted.
        session::reset_drive_map();
        fs::remove_all(root_.parent_path());
    }
    // A file's bytes read through the DOS layer.
    std::vector<BYTE> dos_file(const char* path) {
        // A file that can't be opened and a file of no bytes both come back as an empty vector, so
        // callers can't tell them apart. At most 70000 bytes are read; a longer file is cut there.
        HFILE f = _lopen(path, OF_READ);
        if (f == HFILE_ERROR) return {};
        std::vector<BYTE> data(70000);
        long n = _hread(f, data.data(), long(data.size()));
        _lclose(f);
        // A failed read returns a negative count, which must not reach size_t, where it would
        // become a huge size.
        data.resize(n < 0 ? 0 : size_t(n));
        return data;
    }
    std::string profile(const char* section, const char* key, const char* file = nullptr) {
        char buffer[128];
        if (file)
            GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, file);
        else
            GetProfileString(section, key, "<none>", buffer, sizeof buffer);
        return buffer;
    }
    // Returns the module name from the executable's header, or "<not NE>" if the reader doesn't
    // recognise a segmented file. The description is written only on success, so the caller's
    // string keeps its old value otherwise.
    std::string module_of(const char* path, std::string* description = nullptr) {
        std::vector<BYTE> data = dos_file(path);
        session::NeModuleInfo info;
        if (session::read_ne_file(data.data(), data.size(), info) != session::ExeKind::Segmented)
            return "<not NE>";
        if (description) *description = info.description;
        return info.module_name;
    }

    fs::path root_;
    std::string message_;
};

TEST_F(DefaultSession, MessageSaysWhereTheSessionIs) {
    EXPECT_NE(message_.find(root_.string()), std::string::npos);
    EXPECT_TRUE(host::has_session(root_));
}

TEST_F(DefaultSession, DrivesAreARemovableDiskAndAFixedDisk) {
    // GetDriveType counts drives from 0, so 0 is A:, 1 is B: and 2 is C:. It answers 0 for a drive
    // that isn't there.
    EXPECT_EQ(GetDriveType(0), UINT(DRIVE_REMOVABLE));
    EXPECT_EQ(GetDriveType(2), UINT(DRIVE_FIXED));
    EXPECT_EQ(GetDriveType(1), 0u);
}

TEST_F(DefaultSession, WinIniStartsVantrellAndHoldsTheUsSettings) {
    EXPECT_EQ(profile("windows", "load"), "C:\\VANTSHEL\\VANTSHEL.EXE");
    EXPECT_EQ(profile("Vantrell", "Dir"), "c:\\vantshel");
    struct Setting {
        const char* key;
        const char* value;
    } intl[] = {{"iCountry", "1"}, {"sShortDate", "M/d/yy"}, {"sLongDate", "dddd, MMMM dd, yyyy"},
                {"sTime", ":"},    {"iTime", "0"},           {"iTLZero", "0"},
                {"s1159", "AM"},   {"s2359", "PM"},          {"sDate", "/"}};
    for (const Setting& s : intl) EXPECT_EQ(profile("intl", s.key), s.value) << s.key;
    EXPECT_EQ(profile("Extensions", "txt"), "notepad.exe ^.txt");
    EXPECT_EQ(profile("Extensions", "ini"), "notepad.exe ^.ini");
    EXPECT_EQ(profile("boot", "shell", "SYSTEM.INI"), "progman.exe");
}

TEST_F(DefaultSession, EveryExtensionNamesAProgramThatIsThere) {
    char keys[512];
    // A null key asks for the names of all keys in the section, each ended by a NUL, with an empty
    // string after the last. Two keys would arrive as "txt", NUL, "ini", NUL, NUL, and the loop
    // steps over one name and its NUL at a time.
    GetProfileString("Extensions", nullptr, "", keys, sizeof keys);
    for (const char* k = keys; *k; k += strlen(k) + 1) {
        std::string command = profile("Extensions", k);
        // "notepad.exe ^.txt" is cut at the first space to "notepad.exe". Without a space find
        // gives npos and substr keeps the whole command.
        std::string program = "C:\\WINDOWS\\" + command.substr(0, command.find(' '));
        EXPECT_NE(module_of(program.c_str()), "<not NE>") << k;
    }
}

TEST_F(DefaultSession, GroupsOfProgmanIniAreValidGroupFilesWhoseProgramsExist) {
    std::vector<std::string> names;
    for (const char* key : {"Group1", "Group2", "Group3"}) {
        std::string path = profile("Groups", key, "PROGMAN.INI");
        std::vector<BYTE> data = dos_file(path.c_str());
        std::optional<progman::GroupFileContents> g =
            progman::read_group_file(data.data(), data.size());
        // A fatal check, because the lines below dereference the result.
        ASSERT_TRUE(g) << path;
        names.push_back(g->name);
        EXPECT_FALSE(g->items.empty());
        for (const auto& item : g->items) {
            std::string program = item.command.substr(0, item.command.find(' '));
            // A command without a backslash is taken as a program in the Windows directory without
            // its extension: "CALC" would become "C:\WINDOWS\CALC.EXE". A command with a path is
            // used as it stands.
            if (program.find('\\') == std::string::npos)
                program = "C:\\WINDOWS\\" + program + ".EXE";
            OFSTRUCT ofs{};
            // OF_EXIST only tests for the file and closes it again, so there is no handle to
            // release.
            EXPECT_NE(OpenFile(program.c_str(), &ofs, OF_EXIST), HFILE_ERROR)
                << g->name << ": " << item.name << " runs " << program;
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Accessories", "Vantrell"}));
}

TEST_F(DefaultSession, PeerProgramsAreModuleFilesOfTheirNames) {
    EXPECT_EQ(module_of("C:\\WINDOWS\\PROGMAN.EXE"), "PROGMAN");
    EXPECT_EQ(module_of("C:\\WINDOWS\\NOTEPAD.EXE"), "NOTEPAD");
    std::string description;
    EXPECT_EQ(module_of("C:\\WINDOWS\\CALC.EXE", &description), "CALC");
    EXPECT_EQ(description, "Calculator");
}

TEST_F(DefaultSession, VantrellIsInstalledAndOnTheDistributionDisk) {
    for (const char* dir : {"C:\\VANTSHEL\\", "A:\\"}) {
        std::string d = dir, description;
        EXPECT_EQ(module_of((d + "vantshel.EXE").c_str()), "VANTSHEL") << dir;
        EXPECT_EQ(module_of((d + "vanthook.DLL").c_str()), "VANTHOOK") << dir;
        EXPECT_EQ(module_of((d + "INSTALL.EXE").c_str(), &description), "INSTALL") << dir;
        EXPECT_EQ(description, "Vantrell Installer");
        EXPECT_FALSE(dos_file((d + "README.TXT").c_str()).empty()) << dir;
    }
}

TEST_F(DefaultSession, EveryHostNameIsAnUpperCaseDosName) {
    for (const auto& e : fs::recursive_directory_iterator(root_ / "drives")) {
        // The direct children of "drives" are the folders that stand for the drives, not names a
        // DOS program would see.
        if (e.path().parent_path() == root_ / "drives") continue;
        std::string name = e.path().filename().string();
        EXPECT_TRUE(session::is_full_dos_name(name)) << e.path();
        EXPECT_EQ(name, session::dos_upper(name)) << e.path();
    }
}

TEST_F(DefaultSession, AnExistingSessionIsLeftAlone) {
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the second creation is tried.
    std::ofstream(root_ / "drives" / "C" / "MINE.TXT") << "mine";
    std::string message;
    EXPECT_FALSE(host::create_default_session(root_, message));
    EXPECT_NE(message.find("already"), std::string::npos);
    EXPECT_TRUE(fs::exists(root_ / "drives" / "C" / "MINE.TXT"));
}

}  // namespace
