// Search results in the file list: the files of the tree in tree order or sorted across
// directories, the sorts each view allows, switching back to the directory, change notices.
#include <string>
#include <vector>

#include "files_fixture.h"
#include "gdi/screen.h"
#include "host/screenshot.h"
#include "shell/core/broadcast.h"
#include "shell/core/nodeblock.h"
#include "shell/files/searchtree.h"

namespace filestest {
namespace {

// Builds small search trees by hand, gives them to an open browser through hSearch and reads back
// what its list box shows. Results assembles the usual tree with Add, and ShownPaths turns the
// list's rows into full paths, so each expectation covers order and content together. Work on the
// browser and the trees runs inside in_program; results are copied to locals there and checked
// afterwards. The tree must be in hSearch before the rebuild that switches to KIND_SEARCH. The
// last test needs no browser and calls the path routine directly.
DirEntry Node(const char* name, BYTE flags, DWORD size) {
    DirEntry e{};
    e.flags = flags;
    e.typeCode = (flags & DE_FILE) ? 17 : 12;
    e.size = size;
    lstrcpy(e.name, name);
    return e;
}

int Add(HGLOBAL tree, int parent, const char* name, BYTE flags, DWORD size) {
    const DirEntry e = Node(name, flags, size);
    return AddSearchNode(tree, parent, &e);
}

// c:\ with a\sub\x.txt, a\y.txt, b\z.txt and w.txt.
HGLOBAL Results() {
    // Siblings are added out of order (b, w.txt, a) so that an ordered listing cannot come from
    // insertion order. The sizes 10, 40, 30 and 20 give a size order that differs from the name
    // order.
    HGLOBAL tree = NewSearchTree();
    int root = Add(tree, 0, "c:\\", DE_DIRECTORY | DE_ROOT, 0);
    int b = Add(tree, root, "b", DE_DIRECTORY, 0);
    Add(tree, b, "z.txt", DE_FILE, 10);
    Add(tree, root, "w.txt", DE_FILE, 40);
    int a = Add(tree, root, "a", DE_DIRECTORY, 0);
    Add(tree, a, "y.txt", DE_FILE, 30);
    int sub = Add(tree, a, "sub", DE_DIRECTORY, 0);
    Add(tree, sub, "x.txt", DE_FILE, 20);
    return tree;
}

std::vector<std::string> ShownPaths(BrowserState* b) {
    std::vector<std::string> paths;
    int count = (int)SendMessage(b->hList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        char path[80];
        // ItemFullPath takes the row's item data, not its index, since rows are sorted apart from
        // the tree.
        ItemFullPath(b, (int)SendMessage(b->hList, LB_GETITEMDATA, i, 0), path);
        paths.push_back(path);
    }
    return paths;
}

class SearchTest : public FilesTest {};

TEST_F(SearchTest, PathsByNameListTheTreeInOrderAndOtherSortsOneList) {
    std::vector<std::string> byName, bySize;
    int namesSort = 0;
    BOOL listingFreed = FALSE, drivesHidden = FALSE;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\");
        b->hSearch = Results();
        RebuildBrowser(b, KIND_SEARCH, VIEW_PATHS, 3, SORT_NAME);
        listingFreed = b->hListing == 0;
        drivesHidden = !IsWindowVisible(b->hDrives);
        byName = ShownPaths(b);
        // Paints at once, so that the screen holds the new list when the picture is compared
        // below.
        UpdateWindow(b->hDlg);
    });
    auto picture = host::compare_with_reference(
        session::gdi::screen(), std::string(FILES_EXPECTED_DIR) + "/files_paths.png");
    EXPECT_NE(picture.result, host::Comparison::Different) << picture.message;
    EXPECT_NE(picture.result, host::Comparison::Failed) << picture.message;
    in_program([&] {
        BrowserState* b = BrowserOf(
            find([](const shelltest::WindowInfo& w) { return w.class_name == "BROWSER"; })->hwnd);
        // Zero for kind and view keeps the search and the paths view; only the sort changes.
        RebuildBrowser(b, 0, 0, 0, SORT_SIZE);
        bySize = ShownPaths(b);
        RebuildBrowser(b, 0, VIEW_NAMES, 0, SORT_SIZE);  // Names offers Name and Type only
        namesSort = b->sort;
    });
    EXPECT_TRUE(listingFreed);
    EXPECT_TRUE(drivesHidden);
    EXPECT_EQ(byName, (std::vector<std::string>{"c:\\a\\sub\\x.txt", "c:\\a\\y.txt", "c:\\b\\z.txt",
                                                "c:\\w.txt"}));
    // Sizes 10, 20, 30, 40: x.txt from a\sub stands between files of other directories, so the
    // sort does not stop at directory borders.
    EXPECT_EQ(bySize, (std::vector<std::string>{"c:\\b\\z.txt", "c:\\a\\sub\\x.txt", "c:\\a\\y.txt",
                                                "c:\\w.txt"}));
    EXPECT_EQ(namesSort, SORT_NAME);
}

TEST_F(SearchTest, TheDirButtonsRebuildRestoresTheDirectorysViewAndSort) {
    file("one.txt");
    int view = 0, sort = 0;
    BOOL searchFreed = FALSE;
    size_t shown = 0;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\");
        // View and sort differ from those the search uses below, so finding them again shows that
        // they were kept for the directory.
        RebuildBrowser(b, 0, VIEW_DETAILS, 0, SORT_DATE);
        b->hSearch = Results();
        RebuildBrowser(b, KIND_SEARCH, VIEW_PATHS, 3, SORT_NAME);
        // View and sort are passed as 0 and must come from what the browser remembered. The same
        // switch gives up the search tree.
        RebuildBrowser(b, KIND_DIRECTORY, 0, 1, 0);
        view = b->viewMode;
        sort = b->sort;
        searchFreed = b->hSearch == 0;
        shown = Shown(b).size();
    });
    EXPECT_EQ(view, VIEW_DETAILS);
    EXPECT_EQ(sort, SORT_DATE);
    EXPECT_TRUE(searchFreed);
    EXPECT_EQ(shown, 2u);  // one.txt and [windows]
}

TEST_F(SearchTest, RemovalsAndRenamesReachTheResults) {
    std::vector<std::string> before, after;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\");
        b->hSearch = Results();
        RebuildBrowser(b, KIND_SEARCH, VIEW_PATHS, 3, SORT_NAME);
        FileChange removed{4, 1, "c:\\a\\y.txt", nullptr};
        Broadcast(CHANGE_FILE, (LPARAM)&removed);
        // The directory takes x.txt with it, although that file gets no notice of its own.
        FileChange directory{4, 2, "c:\\a\\sub", nullptr};
        Broadcast(CHANGE_FILE, (LPARAM)&directory);
        // The new name is a bare file name; the renamed file stays in c:\b.
        FileChange renamed{5, 1, "c:\\b\\z.txt", "q.txt"};
        Broadcast(CHANGE_FILE, (LPARAM)&renamed);
        before = ShownPaths(b);
        FileChange apply{1, 0, nullptr, nullptr};
        Broadcast(CHANGE_FILE, (LPARAM)&apply);
        after = ShownPaths(b);
    });
    EXPECT_EQ(before.size(), 4u) << "nothing changes before the apply notice";
    EXPECT_EQ(after, (std::vector<std::string>{"c:\\b\\q.txt", "c:\\w.txt"}));
}

// A node path longer than 79 characters is refused, never cut.
TEST_F(SearchTest, ANodePathTooLongIsRefused) {
    BOOL ok = TRUE;
    // Both locals start with values that fail the checks, so the test cannot pass if the block
    // does not run.
    std::string out = "x";
    in_program([&] {
        HGLOBAL tree = NewSearchTree();
        int parent = Add(tree, 0, "c:\\", DE_DIRECTORY, 0);
        // The root takes 3 characters, eight names with their separators 72 and name.txt 8: 83 in
        // all, over the limit of 79.
        for (int i = 0; i < 8; i++) parent = Add(tree, parent, "dddddddd", DE_DIRECTORY, 0);
        int file = Add(tree, parent, "name.txt", DE_FILE, 0);
        char path[80];
        ok = SearchNodePath(tree, file, path);
        out = path;
        NodeBlockFree(tree);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace filestest
