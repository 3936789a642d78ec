// DOS attributes on host files: kept in the user.DOSATTRIB extended attribute, read-only also
// from the mode, execute bits meaningless; and plain files where the host keeps no extended
// attributes.
#include <sys/xattr.h>

#include <chrono>
#include <string>
#include <thread>

#include "dos/dos_attributes.h"
#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

// Checks how DOS attributes map onto host files, running the same tests once with extended
// attributes and once with the file mode as the only store. The fixture switches the session
// between the two, and kept() picks the expected value: all the bits in the first case, read-only
// alone in the second. Files are made and changed on the host side and read through the DOS calls,
// or the other way round. The AttributeText tests need real extended attributes, since they read
// and write the stored text directly.
enum class Store { ExtendedAttributes, ModeOnly };

class Attributes : public DosTest, public ::testing::WithParamInterface<Store> {
  protected:
    void SetUp() override {
        DosTest::SetUp();
        session::simulate_missing_extended_attributes(GetParam() == Store::ModeOnly);
    }
    void TearDown() override {
        // The switch belongs to the session code and not to this object, so it is turned off here
        // lest it carry over into later tests.
        session::simulate_missing_extended_attributes(false);
        DosTest::TearDown();
    }
    bool kept() const { return GetParam() == Store::ExtendedAttributes; }
    static unsigned attributes(const char* path) {
        // Starts from a value no case expects, so a call that writes nothing is not taken for a
        // file without attributes.
        unsigned a = 0xFF;
        EXPECT_EQ(_dos_getfileattr(path, &a), 0u) << path;
        return a;
    }
    static mode_t mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(stat(p.c_str(), &st), 0);
        // Drops the file type bits and keeps the permissions, so the result compares directly with
        // a value such as 0755.
        return st.st_mode & 07777;
    }
};

// A program copied in from the host, executable there, is a plain visible file.
TEST_P(Attributes, HostModesGiveOnlyReadOnly) {
    // A file is read-only when its mode has no write bit: 0444 and 0555 are, while 0755 still lets
    // the owner write and gives 0.
    struct Case {
        const char* name;
        mode_t mode;
        unsigned expected;
    } cases[] = {
        {"PLAIN.TXT", 0644, 0},
        {"TOOL.EXE", 0755, 0},
        {"ALLX.COM", 0777, 0},
        {"LOCKED.TXT", 0444, _A_RDONLY},
        {"LOCKEDX.EXE", 0555, _A_RDONLY},
    };
    for (const Case& k : cases) {
        put(c(k.name), "x");
        set_mode(c(k.name), k.mode);
        EXPECT_EQ(attributes((std::string("C:\\") + k.name).c_str()), k.expected) << k.name;
    }
    find_t f;
    unsigned found = 0;
    // A search for _A_NORMAL passes over hidden and system files, so finding all the files shows
    // that no mode made one hidden or system.
    for (unsigned e = _dos_findfirst("C:\\*.*", _A_NORMAL, &f); e == 0; e = _dos_findnext(&f))
        ++found;
    EXPECT_EQ(found, std::size(cases)) << "nothing is hidden by its mode";
}

TEST_P(Attributes, SetAttributesKeepWhatTheHostCan) {
    put(c("FILE.TXT"), "x");
    set_mode(c("FILE.TXT"), 0755);
    ASSERT_EQ(_dos_setfileattr("C:\\FILE.TXT", _A_HIDDEN | _A_SYSTEM | _A_ARCH), 0u);
    // None of these three bits has a counterpart in the mode, so without extended attributes the
    // call still succeeds but nothing of them remains.
    EXPECT_EQ(attributes("C:\\FILE.TXT"), kept() ? unsigned(_A_HIDDEN | _A_SYSTEM | _A_ARCH) : 0u);
    EXPECT_EQ(mode(c("FILE.TXT")), mode_t(0755)) << "the execute bits are left alone";

    ASSERT_EQ(_dos_setfileattr("C:\\FILE.TXT", _A_RDONLY | _A_HIDDEN), 0u);
    EXPECT_EQ(attributes("C:\\FILE.TXT"), kept() ? unsigned(_A_RDONLY | _A_HIDDEN) : _A_RDONLY);
    // 0222 covers the write bits of owner, group and others; all of them must be gone.
    EXPECT_EQ(mode(c("FILE.TXT")) & 0222, 0u) << "read-only shows on the host too";
    EXPECT_EQ(_lopen("C:\\FILE.TXT", OF_WRITE), HFILE_ERROR);

    ASSERT_EQ(_dos_setfileattr("C:\\FILE.TXT", _A_NORMAL), 0u);
    EXPECT_EQ(attributes("C:\\FILE.TXT"), 0u);
    // Clearing read-only gives at least the owner the write bit back.
    EXPECT_NE(mode(c("FILE.TXT")) & S_IWUSR, 0u);
}

TEST_P(Attributes, NewFilesGetTheirAttributesAndTheArchiveBit) {
    // The numbers given to _lcreat are choices, not attribute bits: 3 asks for a system file,
    // whose bit is 4.
    struct Case {
        const char* path;
        int attribute;  // _lcreat's
        unsigned expected;
    } cases[] = {
        {"C:\\NORMAL.TXT", 0, _A_ARCH},
        {"C:\\HIDDEN.TXT", 2, _A_HIDDEN | _A_ARCH},
        {"C:\\SYSTEM.TXT", 3, _A_SYSTEM | _A_ARCH},
        {"C:\\RDONLY.TXT", 1, _A_RDONLY | _A_ARCH},
    };
    for (const Case& k : cases) {
        HFILE f = _lcreat(k.path, k.attribute);
        ASSERT_NE(f, HFILE_ERROR) << k.path;
        _lclose(f);
        // With the mode as the only store, the mask leaves just read-only: 0x21 becomes 1 for
        // RDONLY.TXT, and 0x22 becomes 0 for HIDDEN.TXT.
        EXPECT_EQ(attributes(k.path), kept() ? k.expected : k.expected & _A_RDONLY) << k.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, Attributes,
                         ::testing::Values(Store::ExtendedAttributes, Store::ModeOnly),
                         [](const auto& info) {
                             return info.param == Store::ModeOnly ? "ModeOnly"
                                                                  : "ExtendedAttributes";
                         });

// The attribute's form is the one file servers write: a hexadecimal number in text.
class AttributeText : public DosTest {};

TEST_F(AttributeText, IsReadAndWrittenAsHexText) {
    put(c("SERVED.TXT"), "x");
    // Four characters are stored, without a terminating null. 0x26 is 0x20 archive, 0x04 system
    // and 0x02 hidden.
    ASSERT_EQ(setxattr(c("SERVED.TXT").c_str(), "user.DOSATTRIB", "0x26", 4, 0), 0);
    unsigned a = 0;
    ASSERT_EQ(_dos_getfileattr("C:\\SERVED.TXT", &a), 0u);
    EXPECT_EQ(a, unsigned(_A_HIDDEN | _A_SYSTEM | _A_ARCH));

    ASSERT_EQ(_dos_setfileattr("C:\\SERVED.TXT", _A_HIDDEN), 0u);
    char text[16] = {};
    // The length 3 shows that "0x2" is written without a null; the zeroed buffer, with one byte
    // held back, supplies it for the comparison.
    ASSERT_EQ(getxattr(c("SERVED.TXT").c_str(), "user.DOSATTRIB", text, sizeof text - 1), 3);
    EXPECT_STREQ(text, "0x2");

    ASSERT_EQ(setxattr(c("SERVED.TXT").c_str(), "user.DOSATTRIB", "\x03\x00", 2, 0), 0);
    ASSERT_EQ(_dos_getfileattr("C:\\SERVED.TXT", &a), 0u);
    EXPECT_EQ(a, 0u) << "a form it does not know counts as none";
}

// Readings are kept by host file; a change by the host or the session to the attribute, the mode,
// or the file itself shows in the next look-up, by path and in a search.
TEST_F(AttributeText, KeptReadingsGiveWayToEveryChange) {
    put(c("KEPT.TXT"), "x");
    ASSERT_EQ(setxattr(c("KEPT.TXT").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // old enough to be kept
    // Reads the attributes by path and by search and requires both to agree, so each use below
    // covers both routes.
    auto attributes = [] {
        unsigned a = 0xFF;
        EXPECT_EQ(_dos_getfileattr("C:\\KEPT.TXT", &a), 0u);
        find_t f;
        // Hidden and system are named in the search, for otherwise it would pass over the file
        // while it has either bit.
        EXPECT_EQ(_dos_findfirst("C:\\KEPT.TXT", _A_HIDDEN | _A_SYSTEM, &f), 0u);
        EXPECT_EQ(unsigned(BYTE(f.attrib)), a) << "a search sees what a look-up sees";
        return a;
    };
    ASSERT_EQ(attributes(), unsigned(_A_HIDDEN));
    ASSERT_EQ(attributes(), unsigned(_A_HIDDEN)) << "the kept reading";

    // No wait follows this change: it must show at once, although a reading of the old value has
    // been kept.
    ASSERT_EQ(setxattr(c("KEPT.TXT").c_str(), "user.DOSATTRIB", "0x4", 3, 0), 0);
    EXPECT_EQ(attributes(), unsigned(_A_SYSTEM)) << "the host's new attribute";
    set_mode(c("KEPT.TXT"), 0444);
    // The two sources add up: system from the attribute, read-only from the mode.
    EXPECT_EQ(attributes(), unsigned(_A_SYSTEM | _A_RDONLY)) << "the host's new mode";
    ASSERT_EQ(_dos_setfileattr("C:\\KEPT.TXT", _A_ARCH), 0u);
    // Read-only has gone too, so the call put back a write bit in the mode as well as replacing
    // the attribute.
    EXPECT_EQ(attributes(), unsigned(_A_ARCH)) << "the session's own change";
    // Lets the new state grow old enough for its reading to be kept, so that the removal below is
    // tested against a kept reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(attributes(), unsigned(_A_ARCH));
    fs::remove(c("KEPT.TXT"));
    put(c("KEPT.TXT"), "y");  // a new file, perhaps on the same host inode
    EXPECT_EQ(attributes(), 0u) << "the new file has none";
}

}  // namespace
