// The file operations in the running session, driven by keys: a holder window made inside
// VANTSHEL's task (its main window subclassed, the way the file manager's panes will hold
// their file lists) with two file lists; the Copy/Move dialog, its questions and reports, and
// the other list following what an operation changed.
#include <algorithm>
#include <chrono>

#include "dos/drive_map.h"
#include "harness/whole_session.h"
#include "host/screenshot.h"
#include "host/session_input.h"
#include "shell/core/state.h"
#include "shell/fileops/fileops.h"
#include "shell/files/browser.h"

namespace {

namespace fs = std::filesystem;
using harness::WindowInfo;

constexpr UINT UM_HOLDER_OPEN = WM_USER + 0x300;  // wParam 0: left c:\, 1: left c:\src
constexpr UINT UM_HOLDER_SELECT = WM_USER + 0x301;
constexpr UINT UM_HOLDER_COPY = WM_USER + 0x302;  // wParam 1 for a move
constexpr WORD kLeft = 100, kRight = 200;

// The holder's state lives in VANTSHEL's task; the test only posts to it.
struct Holder {
    FARPROC previous;
    HWND hWnd;
    char leftPath[80], rightPath[80];
    BrowserState* left;
    BrowserState* right;
    std::vector<std::string> selection;
};
Holder holder;

LRESULT HolderWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

BrowserState* Pane(WORD base, int x, LPSTR path) {
    for (int offset : {BI_DRIVES, BI_PATHS, BI_LIST})
        CreateWindow(
            "STATIC", "", WS_CHILD, x + (offset == BI_PATHS ? 60 : 0), offset == BI_LIST ? 40 : 8,
            offset == BI_LIST    ? 290
            : offset == BI_PATHS ? 230
                                 : 54,
            offset == BI_LIST ? 300 : 24, holder.hWnd, (HMENU)(base + offset), S.hInst, nullptr);
    BrowserState* b = CreateBrowser(holder.hWnd, base, 0, path);
    if (b) RescanBrowser(b);
    return b;
}

void OpenHolder(BOOL inSource) {
    WNDCLASS wc{};
    wc.lpfnWndProc = HolderWndProc;
    wc.hInstance = S.hInst;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "FOHOLDER";
    RegisterClass(&wc);
    holder.hWnd = CreateWindow("FOHOLDER", "Two file lists", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10,
                               10, 620, 390, 0, 0, S.hInst, nullptr);
    SendMessage(holder.hWnd, WM_SETFONT, (WPARAM)S.hfDialog, 0);
    lstrcpy(holder.leftPath, inSource ? "c:\\src" : "c:\\");
    lstrcpy(holder.rightPath, "c:\\dst");
    holder.left = Pane(kLeft, 8, holder.leftPath);
    holder.right = Pane(kRight, 316, holder.rightPath);
}

void SelectInLeft() {
    BrowserState* b = holder.left;
    SendMessage(b->hList, LB_SETSEL, FALSE, -1);
    for (int i = 0, n = (int)SendMessage(b->hList, LB_GETCOUNT, 0, 0); i < n; i++) {
        DirEntry* e = BrowserEntry(b, (int)SendMessage(b->hList, LB_GETITEMDATA, i, 0));
        if (e == nullptr) continue;
        BOOL hit = std::find(holder.selection.begin(), holder.selection.end(), e->name) !=
                   holder.selection.end();
        ReleaseEntry(b);
        if (hit) SendMessage(b->hList, LB_SETSEL, TRUE, MAKELPARAM(i, 0));
    }
    SendMessage(b->hWnd, WM_COMMAND, BI_LIST_ID, MAKELPARAM(b->hList, LBN_SELCHANGE));
}

LRESULT MainSubclass(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
        case UM_HOLDER_OPEN:
            OpenHolder((BOOL)w);
            return 0;
        case UM_HOLDER_SELECT:
            SelectInLeft();
            return 0;
        case UM_HOLDER_COPY:
            CopyOrMoveSelection(holder.hWnd, holder.left, (BOOL)w, nullptr);
            return 0;
    }
    return CallWindowProc(holder.previous, h, m, w, l);
}

class FileOpsSession : public harness::WholeSession {
  protected:
    void SetUp() override {
        WholeSession::SetUp();
        boot();
        fs::create_directories(c("SRC/SUB"));
        fs::create_directories(c("DST"));
        write_text(c("SRC/ONE.TXT"), "first file");
        write_text(c("SRC/TWO.TXT"), std::string(3000, '2'));
        write_text(c("SRC/SUB/DEEP.TXT"), "deep");
        // A month old, so that a copy stamped with the time of copying shows.
        fs::last_write_time(c("SRC/TWO.TXT"),
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
        holder = Holder{};
    }
    static void write_text(const fs::path& p, const std::string& text) {
        write_file(p, std::vector<BYTE>(text.begin(), text.end()));
    }
    static void post(UINT message, WPARAM w = 0) {
        session::driver::spawn_task("POSTER", 0, [message, w] {
            HWND main = FindWindow("VANTSHEL", nullptr);
            if (holder.previous == 0)
                holder.previous = (FARPROC)SetWindowLong(
                    main, GWL_WNDPROC, (LONG)MakeProcInstance((WNDPROC)MainSubclass, 0));
            PostMessage(main, message, w, 0);
        });
        session::driver::run_until_idle();
    }
    // The holder on c:\ (or c:\src) and c:\dst with the names selected on the left.
    void open(BOOL inSource, const std::vector<std::string>& selected) {
        post(UM_HOLDER_OPEN, inSource);
        holder.selection = selected;
        post(UM_HOLDER_SELECT);
    }
    // The items the right list shows.
    int rightCount() {
        auto list = find([](const WindowInfo& w) {
            return w.parent == holder.right->hWnd && w.id == BI_LIST_ID;
        });
        return list && list->list ? list->list->count : -1;
    }
    std::string boxText() {
        auto box = dialog("Vantrell");
        return box ? child_text(box->hwnd, 101) : "";
    }
    void shot(const std::string& name) {
        std::string error;
        EXPECT_TRUE(host::write_screenshot(name, error)) << error;
    }
};

// Two files typed to a directory that does not exist: the question, the directory, both
// copies byte-equal, and the other list showing the new directory without a refresh.
TEST_F(FileOpsSession, CopyingTwoFilesToANewDirectoryAsksAndTheOtherListFollows) {
    open(TRUE, {"one.txt", "two.txt"});
    ASSERT_EQ(rightCount(), 1);  // ".."
    post(UM_HOLDER_COPY, FALSE);
    auto dlg = dialog("Copy");
    ASSERT_TRUE(dlg.has_value());
    EXPECT_EQ(child_text(dlg->hwnd, 100), "Copy 2 files to:");
    keys({VK_MENU, 'T'});  // "&To:"
    host::type_text("c:\\dst\\new");
    keys({VK_RETURN});
    EXPECT_EQ(boxText(), "Create directory NEW?");
    shot("fileops_create_directory.png");
    keys({VK_RETURN});
    EXPECT_FALSE(dialog("Vantrell").has_value());
    EXPECT_FALSE(dialog("Copy").has_value());
    EXPECT_EQ(read_text(c("DST/NEW/ONE.TXT")), "first file");
    EXPECT_EQ(read_text(c("DST/NEW/TWO.TXT")), std::string(3000, '2'));
    // The same DOS time: equal to the two seconds DOS keeps.
    auto apart = fs::last_write_time(c("DST/NEW/TWO.TXT")) - fs::last_write_time(c("SRC/TWO.TXT"));
    EXPECT_LT(std::chrono::abs(apart), std::chrono::seconds(2));
    EXPECT_EQ(rightCount(), 2);  // ".." and [new]
    shot("fileops_after_copy.png");
}

TEST_F(FileOpsSession, MovingADirectoryIntoItselfChangesNothing) {
    open(FALSE, {"src"});
    post(UM_HOLDER_COPY, TRUE);
    ASSERT_TRUE(dialog("Move").has_value());
    keys({VK_MENU, 'T'});
    host::type_text("c:\\src\\sub");
    keys({VK_RETURN});
    EXPECT_EQ(boxText(), "Can't move a directory within itself:\n\nc:\\src");
    shot("fileops_within_itself.png");
    keys({VK_RETURN});
    EXPECT_FALSE(dialog("Vantrell").has_value());
    ASSERT_TRUE(dialog("Move").has_value());  // for another destination
    keys({VK_ESCAPE});
    EXPECT_FALSE(dialog("Move").has_value());
    EXPECT_EQ(read_text(c("SRC/SUB/DEEP.TXT")), "deep");
    EXPECT_EQ(read_text(c("SRC/ONE.TXT")), "first file");
    EXPECT_FALSE(fs::exists(c("SRC/SUB/SRC")));
}

TEST_F(FileOpsSession, CopyingOntoAFullDiskSaysSoAndLeavesNoPartialFile) {
    fs::path a = drive('A', "");
    std::size_t before = std::distance(fs::directory_iterator(a), fs::directory_iterator());
    session::set_drive_full('A', 1000);
    open(TRUE, {"one.txt", "two.txt"});
    post(UM_HOLDER_COPY, FALSE);
    ASSERT_TRUE(dialog("Copy").has_value());
    keys({VK_MENU, 'T'});
    host::type_text("a:\\");
    keys({VK_RETURN});
    EXPECT_EQ(boxText(), "Drive A: is full.");
    shot("fileops_disk_full.png");
    keys({VK_RETURN});
    EXPECT_EQ(read_text(drive('A', "ONE.TXT")), "first file");
    EXPECT_FALSE(fs::exists(drive('A', "TWO.TXT")));
    EXPECT_EQ(std::distance(fs::directory_iterator(a), fs::directory_iterator()), (long)before + 1);
    EXPECT_EQ(read_text(c("SRC/TWO.TXT")), std::string(3000, '2'));
}

}  // namespace
