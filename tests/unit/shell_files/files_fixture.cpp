// The file controls' program task and holder window.
#include "files_fixture.h"

#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <fstream>

#include "dos/drive_map.h"
#include "kernel/sysinfo.h"
#include "shell/core/broadcast.h"
#include "shell/core/drivescan.h"
#include "shell/core/hooklib.h"
#include "shell/core/nodeblock.h"
#include "shell/core/state.h"
#include "shell/menu/history.h"
#include "shell/prefs/intl.h"
#include "shell/prefs/preferences.h"

// Declared here so that SetUp can store the addresses of both functions in HOOK, through which the
// shell reaches its date and time formatting.
void DLL_MAKETIMESTR(LPSTR sTimeBuf, WORD time, WORD fLeadingSpace, WORD fSeconds, WORD fSuffix);
void DLL_SETUPTIMEDATE(const TimeDateData* data);

namespace filestest {

// A global, because the window procedure and the test body share no object. SetUp clears it, and a
// test with several cases clears it between them.
Received received;
char FilesTest::path[80];

namespace {

// Tells the senders apart by id: a WM_COMMAND from kBase carries a pointer to a BrowserNotice,
// while one from another id is taken as a mode code held directly in lParam. A new control that
// reports by WM_COMMAND needs its own branch here.
LRESULT HolderProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (wParam == kBase) {
                auto* notice = (const BrowserNotice*)lParam;
                received.notices.push_back(notice->code);
                received.noticeTexts.push_back(notice->text ? notice->text : "");
            } else {
                received.modeCodes.push_back((int)lParam);
            }
            return 0;
        case UM_FILTEREVENT: {
            auto* event = (const FilterEvent*)lParam;
            // The copied event still holds the sender's text pointer, so the text is copied into a
            // string of its own. Tests should compare filterTexts, where a null text is recorded
            // as "".
            received.filterEvents.push_back(*event);
            received.filterTexts.push_back(event->text ? event->text : "");
            return 0;
        }
        case UM_BROADCAST:
            if (wParam & CHANGE_DIRPATHS) received.dirPathBroadcasts++;
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

void FilesTest::SetUp() {
    ShellTask::SetUp();
    received = Received{};
    // The process id and test name keep parallel runs apart, and a folder left behind under the
    // same name is emptied first.
    root = std::filesystem::temp_directory_path() /
           ("vantrell-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "WINDOWS");
    session::mount_drive('C', root.string(), session::DriveType::Fixed);
    session::set_windows_directory("C:\\WINDOWS");
    in_program([] {
        HOOK.DLL_MAKETIMESTR = DLL_MAKETIMESTR;
        HOOK.DLL_SETUPTIMEDATE = DLL_SETUPTIMEDATE;
        ReadIntlSettings();
        SetDefaultPreferences();
        ApplyFonts();
        // A failed ASSERT leaves only this lambda, not SetUp, but the failure is recorded as fatal
        // and the test body is then skipped.
        ASSERT_TRUE(BuildDefaultHistory());
        RefreshDriveTable();
        ASSERT_TRUE(RegisterFileControls(S.hInst));
        WNDCLASS wc{};
        wc.lpfnWndProc = HolderProc;
        wc.hInstance = S.hInst;
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = "FILESHOLDER";
        RegisterClass(&wc);
    });
}

// Undoes SetUp in reverse: history and fonts are freed while the program task still runs, then the
// task ends, and only then do the drive map and the folder behind C: go away.
void FilesTest::TearDown() {
    in_program([] {
        FreeHistory();
        FreePreferenceFonts();
    });
    ShellTask::TearDown();
    session::reset_drive_map();
    session::reset_system_info();
    std::filesystem::remove_all(root);
}

// Turns backslashes into slashes for the host. The stream creates no directories, so call dir()
// for the parent first.
void FilesTest::file(const std::string& dosPath, size_t size) {
    std::string host = dosPath;
    for (char& c : host)
        if (c == '\\') c = '/';
    std::ofstream out(root / host, std::ios::binary);
    out << std::string(size, 'x');
}

void FilesTest::dir(const std::string& dosPath) {
    std::string host = dosPath;
    for (char& c : host)
        if (c == '\\') c = '/';
    std::filesystem::create_directories(root / host);
}

// Call it last, since creating a file afterwards changes its directory's time again. Years count
// from 1900 and months from 0, so 100 and 9 mean October 2000; -1 lets mktime work out daylight
// saving.
void FilesTest::stamp() {
    std::tm when{};
    when.tm_year = 100;
    when.tm_mon = 9;
    when.tm_mday = 20;
    when.tm_hour = 10;
    when.tm_isdst = -1;
    const utimbuf times{std::mktime(&when), std::mktime(&when)};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        utime(entry.path().c_str(), &times);
    // The iterator visits what is below the root but not the root itself.
    utime(root.c_str(), &times);
}

// Stacks the placeholders downwards: a list is 180 high and takes 188, others are 24 high and take
// 30. Drives, paths, list and filter thus start at 8, 38, 68 and 256.
HWND FilesTest::Holder(const std::vector<int>& ids) {
    HWND holder = CreateWindow("FILESHOLDER", "File controls", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               20, 20, 420, 300, 0, 0, S.hInst, nullptr);
    SendMessage(holder, WM_SETFONT, (WPARAM)S.hfDialog, 0);
    int top = 8;
    for (int id : ids) {
        BOOL list = id == kBase + BI_LIST;
        CreateWindow("STATIC", "", WS_CHILD, 8, top, 396, list ? 180 : 24, holder, (HMENU)id,
                     S.hInst, nullptr);
        top += list ? 188 : 30;
    }
    return holder;
}

BrowserState* FilesTest::OpenBrowser(LPCSTR dirPath, BYTE flags) {
    // The static buffer outlives this call but is overwritten by the next one. The path must fit
    // in 79 characters.
    lstrcpy(path, dirPath);
    std::vector<int> ids = {kBase + BI_DRIVES, kBase + BI_PATHS, kBase + BI_LIST};
    if (flags & BF_OWNFILTER) ids.push_back(kBase + BI_FILTER);
    HWND holder = Holder(ids);
    // The drive control sits beside the path control, as in the Quick Filer.
    MoveWindow(GetDlgItem(holder, kBase + BI_DRIVES), 8, 8, 60, 24, FALSE);
    // Starts 8 past the drive control's right edge at 68 and ends at 404, level with the list.
    MoveWindow(GetDlgItem(holder, kBase + BI_PATHS), 76, 8, 328, 24, FALSE);
    BrowserState* b = CreateBrowser(holder, kBase, flags, path);
    if (b) RescanBrowser(b);
    return b;
}

std::vector<std::string> FilesTest::Shown(BrowserState* b) {
    std::vector<std::string> names;
    int count = (int)SendMessage(b->hList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        // An item's data is its node number in the listing, not its row. ListingEntry pins the
        // block, so the name is copied before the unpin that balances it; a null entry is skipped
        // without one.
        int node = (int)SendMessage(b->hList, LB_GETITEMDATA, i, 0);
        DirEntry* e = ListingEntry(b->hListing, node);
        if (e == nullptr) continue;
        names.push_back((e->flags & DE_DIRECTORY) ? "[" + std::string(e->name) + "]" : e->name);
        NodeBlockUnpin(b->hListing);
    }
    return names;
}

// Clears the selection with index -1, then selects the given rows. LB_SETSEL sends no
// notification, so the browser is told once at the end.
void FilesTest::SelectItems(BrowserState* b, const std::vector<int>& indexes) {
    SendMessage(b->hList, LB_SETSEL, FALSE, -1);
    for (int i : indexes) SendMessage(b->hList, LB_SETSEL, TRUE, MAKELPARAM(i, 0));
    SendMessage(b->hWnd, WM_COMMAND, BI_LIST_ID, MAKELPARAM(b->hList, LBN_SELCHANGE));
}

}  // namespace filestest
