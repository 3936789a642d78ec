// Kept directory listings: what the host and the session change shows at once, and a search
// walks the listing it started with.
#include <sys/xattr.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

class Listings : public DosTest {
  protected:
    // Lets the directory's last change grow old enough that its listing is kept from now on.
    static void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }
    static bool exists(const char* path) {
        unsigned attributes = 0;
        return _dos_getfileattr(path, &attributes) == 0;
    }
    static std::vector<std::string> names(const char* pattern) {
        std::vector<std::string> out;
        find_t f;
        for (unsigned e = _dos_findfirst(pattern, 0, &f); e == 0; e = _dos_findnext(&f))
            out.push_back(f.name);
        return out;
    }
};

TEST_F(Listings, HostChangesShowAtOnce) {
    put(c("DIR/OLD.TXT"), "old");
    settle();
    ASSERT_TRUE(exists("C:\\DIR\\OLD.TXT"));
    ASSERT_FALSE(exists("C:\\DIR\\NEW.TXT"));

    put(c("DIR/NEW.TXT"), "new");
    EXPECT_TRUE(exists("C:\\DIR\\NEW.TXT"));
    settle();
    fs::rename(c("DIR/OLD.TXT"), c("DIR/MOVED.TXT"));
    EXPECT_FALSE(exists("C:\\DIR\\OLD.TXT"));
    EXPECT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"MOVED.TXT", "NEW.TXT"}));
}

TEST_F(Listings, SessionChangesShowAtOnce) {
    fs::create_directories(c("DIR"));
    settle();
    ASSERT_FALSE(exists("C:\\DIR\\A.TXT"));
    HFILE f = _lcreat("C:\\DIR\\A.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    settle();
    EXPECT_TRUE(exists("C:\\DIR\\A.TXT"));

    ASSERT_EQ(_rename("C:\\DIR\\A.TXT", "C:\\DIR\\B.TXT"), 0);
    settle();
    EXPECT_FALSE(exists("C:\\DIR\\A.TXT"));
    EXPECT_TRUE(exists("C:\\DIR\\B.TXT"));

    ASSERT_EQ(_mkdir("C:\\DIR\\SUB"), 0);
    settle();
    EXPECT_EQ(_chdir("C:\\DIR\\SUB"), 0);
    ASSERT_EQ(_chdir("C:\\"), 0);
    ASSERT_EQ(_rmdir("C:\\DIR\\SUB"), 0);
    ASSERT_EQ(_unlink("C:\\DIR\\B.TXT"), 0);
    settle();
    EXPECT_EQ(names("C:\\DIR\\*.*"), std::vector<std::string>{});
}

// A burst of the session's own changes (a copy of many files) is followed by the kept listing
// without a new reading, and every step is seen at once.
TEST_F(Listings, SessionChangesInARowAreSeenWithoutWaiting) {
    fs::create_directories(c("DIR"));
    settle();
    ASSERT_EQ(names("C:\\DIR\\*.*"), std::vector<std::string>{});
    HFILE f = _lcreat("C:\\DIR\\A.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_TRUE(exists("C:\\DIR\\A.TXT"));
    ASSERT_EQ(_rename("C:\\DIR\\A.TXT", "C:\\DIR\\B.TXT"), 0);
    EXPECT_FALSE(exists("C:\\DIR\\A.TXT"));
    ASSERT_EQ(_mkdir("C:\\DIR\\SUB"), 0);
    EXPECT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"B.TXT"}));
    find_t d;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\SUB", _A_SUBDIR, &d), 0u);
    ASSERT_EQ(_rename("C:\\DIR\\B.TXT", "C:\\DIR\\SUB\\B.TXT"), 0);
    EXPECT_TRUE(exists("C:\\DIR\\SUB\\B.TXT"));
    ASSERT_EQ(_unlink("C:\\DIR\\SUB\\B.TXT"), 0);
    ASSERT_EQ(_rmdir("C:\\DIR\\SUB"), 0);
    EXPECT_EQ(names("C:\\DIR\\*.*"), std::vector<std::string>{});
    EXPECT_NE(_dos_findfirst("C:\\DIR\\SUB", _A_SUBDIR, &d), 0u);
}

// A host change between the session's own changes to a directory is not lost by the listing
// that follows them.
TEST_F(Listings, AHostChangeAmidSessionChangesIsSeen) {
    fs::create_directories(c("DIR"));
    settle();
    ASSERT_EQ(names("C:\\DIR\\*.*"), std::vector<std::string>{});
    HFILE f = _lcreat("C:\\DIR\\A.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    put(c("DIR/HOST.TXT"), "from the host");
    ASSERT_EQ(_mkdir("C:\\DIR\\SUB"), 0);
    settle();
    EXPECT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"A.TXT", "HOST.TXT"}));
}

// Of two host spellings of one DOS name the first is seen; removing it shows the other.
TEST_F(Listings, RemovingTheSeenOfTwoSpellingsShowsTheOther) {
    put(c("DIR/README.TXT"), "upper");
    put(c("DIR/readme.txt"), "lower");
    settle();
    ASSERT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"README.TXT"}));
    ASSERT_EQ(_unlink("C:\\DIR\\README.TXT"), 0);
    EXPECT_TRUE(fs::exists(c("DIR/readme.txt")));
    EXPECT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"README.TXT"}));
}

// A program deleting what it finds (a "delete *.TMP" loop) meets every entry once.
TEST_F(Listings, DeletingDuringASearchSkipsNothing) {
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        std::string name = "F" + std::to_string(100 + i) + ".TMP";
        put(c("DIR/" + name), "x");
        expected.push_back(name);
    }
    std::vector<std::string> deleted;
    find_t f;
    for (unsigned e = _dos_findfirst("C:\\DIR\\*.TMP", 0, &f); e == 0; e = _dos_findnext(&f)) {
        deleted.push_back(f.name);
        ASSERT_EQ(_unlink((std::string("C:\\DIR\\") + f.name).c_str()), 0);
    }
    EXPECT_EQ(deleted, expected);
    EXPECT_TRUE(fs::is_empty(c("DIR")));
}

// An entry the host removed after find first is passed over, not reported with stale data.
TEST_F(Listings, SearchPassesOverEntriesGoneFromTheHost) {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) put(c(std::string("DIR/") + name), "x");
    find_t f;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.TXT", 0, &f), 0u);
    EXPECT_STREQ(f.name, "A.TXT");
    fs::remove(c("DIR/B.TXT"));
    ASSERT_EQ(_dos_findnext(&f), 0u);
    EXPECT_STREQ(f.name, "C.TXT");
    EXPECT_EQ(_dos_findnext(&f), unsigned(ERROR_NO_MORE_FILES));
}

// More searches than are kept: an old one goes on over its directory's present listing.
TEST_F(Listings, SearchesBeyondTheKeptOnesStillFinish) {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) put(c(std::string("DIR/") + name), "x");
    find_t old;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.TXT", 0, &old), 0u);
    for (int i = 0; i < 300; ++i) {
        find_t other;
        ASSERT_EQ(_dos_findfirst("C:\\DIR\\C.TXT", 0, &other), 0u);
    }
    ASSERT_EQ(_dos_findnext(&old), 0u);
    EXPECT_STREQ(old.name, "B.TXT");
    ASSERT_EQ(_dos_findnext(&old), 0u);
    EXPECT_STREQ(old.name, "C.TXT");
}

// A search reports each entry's status as the host has it when the entry is reached, not as it
// was when the search started.
TEST_F(Listings, SearchReportsEachEntrysPresentStatus) {
    for (const char* name : {"A.TXT", "B.TXT"}) put(c(std::string("DIR/") + name), "x");
    settle();
    find_t f;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.TXT", _A_HIDDEN, &f), 0u);
    EXPECT_STREQ(f.name, "A.TXT");
    put(c("DIR/B.TXT"), "grown to eighteen.");
    ASSERT_EQ(setxattr(c("DIR/B.TXT").c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0);
    ASSERT_EQ(_dos_findnext(&f), 0u);
    EXPECT_STREQ(f.name, "B.TXT");
    EXPECT_EQ(f.size, 18u);
    EXPECT_EQ(unsigned(BYTE(f.attrib)), unsigned(_A_HIDDEN | _A_ARCH));
}

}  // namespace
