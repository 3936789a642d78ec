// A file list whose directory lies below one that is renamed or removed: it follows the rename,
// or goes to the nearest directory that still exists, without an error message.
#include <string>

#include "files_fixture.h"
#include "shell/core/broadcast.h"

namespace filestest {
namespace {

class AncestorChange : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        dir("top\\mid\\low");
        file("top\\mid\\low\\a.txt", 10);
    }
    static void Announce(BYTE type, LPCSTR path1, LPCSTR path2) {
        FileChange change{type, 2, path1, path2};
        Broadcast(CHANGE_FILE, (LPARAM)&change);
        FileChange apply{1, 0, nullptr, nullptr};
        Broadcast(CHANGE_FILE, (LPARAM)&apply);
    }
};

TEST_F(AncestorChange, TheListFollowsARenameOrFallsBackToWhatStillExists) {
    struct Case {
        const char* name;
        BYTE type;
        const char* path1;
        const char* path2;
        const char* renameFrom;  // host rename below C:\ made before the notice, or none
        const char* renameTo;
        const char* removed;  // host directory below C:\ removed before the notice, or none
        const char* shownAfter;
        size_t entriesAfter;
    };
    const Case cases[] = {
        {"parent renamed by name", 5, "c:\\top\\mid", "middle", "top/mid", "top/middle", nullptr,
         "c:\\top\\middle\\low", 2},
        {"grandparent renamed by full path", 5, "c:\\top", "c:\\peak", "top", "peak", nullptr,
         "c:\\peak\\mid\\low", 2},
        {"listed directory removed", 4, "c:\\top\\mid\\low", nullptr, nullptr, nullptr,
         "top/mid/low", "c:\\top\\mid", 1},
        {"grandparent removed", 4, "c:\\top", nullptr, nullptr, nullptr, "top", "c:\\", 1},
        {"parent moved away", 6, "c:\\top\\mid", "c:\\", "top/mid", "mid", nullptr, "c:\\top", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root / "top");
        std::filesystem::remove_all(root / "peak");
        std::filesystem::remove_all(root / "mid");
        dir("top\\mid\\low");
        file("top\\mid\\low\\a.txt", 10);
        std::string shown;
        size_t entries = 0;
        in_program([&] {
            BrowserState* b = OpenBrowser("c:\\top\\mid\\low");
            ASSERT_EQ(Shown(b).size(), 2u);
            if (c.renameFrom) std::filesystem::rename(root / c.renameFrom, root / c.renameTo);
            if (c.removed) std::filesystem::remove_all(root / c.removed);
            Announce(c.type, c.path1, c.path2);
            shown = b->path;
            entries = Shown(b).size();
            DestroyWindow(b->hDlg);
        });
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_EQ(entries, c.entriesAfter);
        EXPECT_FALSE(dialog("Vantrell").has_value()) << "no error message";
    }
}

}  // namespace
}  // namespace filestest
