// Kept directory listings: what the host and the session change shows at once, and a search
// walks the listing it started with; both where the host's change notices keep the listings
// current and where each use checks the directory instead.
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dos/host_watch.h"
#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

class Listings : public DosTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        session::simulate_missing_change_notices(!GetParam());
        DosTest::SetUp();
    }
    void TearDown() override {
        DosTest::TearDown();
        session::simulate_missing_change_notices(false);
    }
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

TEST_P(Listings, HostChangesShowAtOnce) {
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

TEST_P(Listings, SessionChangesShowAtOnce) {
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
TEST_P(Listings, SessionChangesInARowAreSeenWithoutWaiting) {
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
TEST_P(Listings, AHostChangeAmidSessionChangesIsSeen) {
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
TEST_P(Listings, RemovingTheSeenOfTwoSpellingsShowsTheOther) {
    put(c("DIR/README.TXT"), "upper");
    put(c("DIR/readme.txt"), "lower");
    settle();
    ASSERT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"README.TXT"}));
    ASSERT_EQ(_unlink("C:\\DIR\\README.TXT"), 0);
    EXPECT_TRUE(fs::exists(c("DIR/readme.txt")));
    EXPECT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"README.TXT"}));
}

// A program deleting what it finds (a "delete *.TMP" loop) meets every entry once.
TEST_P(Listings, DeletingDuringASearchSkipsNothing) {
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
TEST_P(Listings, SearchPassesOverEntriesGoneFromTheHost) {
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
TEST_P(Listings, SearchesBeyondTheKeptOnesStillFinish) {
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
TEST_P(Listings, SearchReportsEachEntrysPresentStatus) {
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

// A file found once, then changed by the host in each way its entry shows: the next search
// reports it as it is now.
TEST_P(Listings, HostChangesToAFoundFileShowAtOnce) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        std::function<void(const find_t& before, const find_t& after)> expect;
    };
    const Case cases[] = {
        {"grown", [](const fs::path& p) { put(p, "now twenty bytes....."); },
         [](const find_t&, const find_t& f) { EXPECT_EQ(f.size, 21u); }},
        {"made read-only", [](const fs::path& p) { set_mode(p, 0444); },
         [](const find_t&, const find_t& f) { EXPECT_TRUE(f.attrib & _A_RDONLY); }},
        {"hidden by its kept bits",
         [](const fs::path& p) {
             ASSERT_EQ(setxattr(p.c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0);
         },
         [](const find_t&, const find_t& f) {
             EXPECT_EQ(unsigned(BYTE(f.attrib)), unsigned(_A_HIDDEN | _A_ARCH));
         }},
        {"dated back",
         [](const fs::path& p) {
             fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(24 * 400));
         },
         [](const find_t& before, const find_t& after) {
             EXPECT_LT(after.wr_date, before.wr_date);
         }},
        {"replaced by a rename",
         [](const fs::path& p) {
             put(p.parent_path() / "OTHER.BIN", "four");
             fs::rename(p.parent_path() / "OTHER.BIN", p);
         },
         [](const find_t&, const find_t& f) { EXPECT_EQ(f.size, 4u); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const fs::path file = c("DIR/FILE.TXT");
        put(file, "eight...");
        settle();
        find_t before, after;
        ASSERT_EQ(_dos_findfirst("C:\\DIR\\FILE.TXT", _A_HIDDEN, &before), 0u);
        ASSERT_EQ(_dos_findfirst("C:\\DIR\\FILE.TXT", _A_HIDDEN, &before), 0u);
        k.change(file);
        ASSERT_EQ(_dos_findfirst("C:\\DIR\\FILE.TXT", _A_HIDDEN, &after), 0u);
        k.expect(before, after);
        set_mode(file, 0644);
        fs::remove_all(c("DIR"));
    }
}

// A file with a second name outside the drive, written through that name.
TEST_P(Listings, AFileChangedThroughAnotherNameShowsItsNewSize) {
    put(c("DIR/A.TXT"), "four");
    ASSERT_EQ(link(c("DIR/A.TXT").c_str(), (outside() / "LINK").c_str()), 0);
    settle();
    find_t f;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\A.TXT", 0, &f), 0u);
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\A.TXT", 0, &f), 0u);
    std::ofstream(outside() / "LINK", std::ios::app) << "more";
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\A.TXT", 0, &f), 0u);
    EXPECT_EQ(f.size, 8u);
}

// Directories the host moved away, removed or put in place of others: what lies below them is
// listed as it is now, also where nothing inside them changed.
TEST_P(Listings, DirectoriesReplacedByTheHostAreListedAnew) {
    struct Case {
        const char* what;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"parent moved away", [&] { fs::rename(c("DIR"), c("GONE")); }},
        {"directory moved away", [&] { fs::rename(c("DIR/SUB"), c("GONE")); }},
        {"directory removed", [&] { fs::remove_all(c("DIR/SUB")); }},
        {"the drive's own directory replaced",
         [&] {
             fs::rename(c(), root_ / "c-old");
             fs::create_directories(c());
         }},
        {"another moved in",
         [&] {
             put(c("SPARE/SUB/SPARE.TXT"), "x");
             fs::remove_all(c("DIR"));
             fs::rename(c("SPARE"), c("DIR"));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        put(c("DIR/SUB/OLD.TXT"), "old");
        settle();
        ASSERT_EQ(names("C:\\DIR\\SUB\\*.*"), std::vector<std::string>{"OLD.TXT"});
        k.replace();
        put(c("DIR/SUB/NEW.TXT"), "new");
        const std::vector<std::string> expected =
            fs::exists(c("DIR/SUB/SPARE.TXT")) ? std::vector<std::string>{"NEW.TXT", "SPARE.TXT"}
                                               : std::vector<std::string>{"NEW.TXT"};
        EXPECT_EQ(names("C:\\DIR\\SUB\\*.*"), expected);
        fs::remove_all(c("DIR"));
        fs::remove_all(c("GONE"));
        fs::remove_all(root_ / "c-old");
    }
}

// More host changes at once than the notices can hold: the listings are read anew.
TEST_P(Listings, AFloodOfHostChangesLosesNone) {
    put(c("DIR/LOG.TXT"), "");
    settle();
    ASSERT_EQ(names("C:\\DIR\\*.*"), std::vector<std::string>{"LOG.TXT"});
    {
        // Alternating between two files, so that no two notices in a row are alike and merge.
        std::ofstream log(c("DIR/LOG.TXT"), std::ios::binary);
        std::ofstream two(c("DIR/TWO.TXT"), std::ios::binary);
        for (int i = 0; i < 40000; ++i) (i % 2 ? log : two).write("x", 1).flush();
    }
    put(c("DIR/LATE.TXT"), "after the flood");
    EXPECT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"LATE.TXT", "LOG.TXT", "TWO.TXT"}));
}

// A process made by fork that looks at the drive takes no notice away from its parent.
TEST_P(Listings, AForkedProcessLeavesItsParentsNoticesAlone) {
    put(c("DIR/OLD.TXT"), "old");
    settle();
    ASSERT_EQ(names("C:\\DIR\\*.*"), std::vector<std::string>{"OLD.TXT"});
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) _exit(2);
        _exit(names("C:\\DIR\\*.*").size() == 2 ? 0 : 1);
    }
    put(c("DIR/NEW.TXT"), "new");
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(go[0]);
    close(go[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child saw both";
    EXPECT_EQ(names("C:\\DIR\\*.*"), (std::vector<std::string>{"NEW.TXT", "OLD.TXT"}));
}

INSTANTIATE_TEST_SUITE_P(WatchedOrChecked, Listings, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Watched" : "Checked";
                         });

}  // namespace
