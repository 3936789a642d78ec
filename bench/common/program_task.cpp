// The benchmarks' program task: VANTSHEL's start-up steps that the timed code relies on.
#include "bench/common/program_task.h"

#include <atomic>

#include "dos/drive_map.h"
#include "kernel/resource.h"
#include "kernel/sysinfo.h"
#include "shell/common/messages.h"
#include "shell/core/drivescan.h"
#include "shell/core/hooklib.h"
#include "shell/core/state.h"
#include "shell/files/filectl.h"
#include "shell/menu/history.h"
#include "shell/prefs/intl.h"
#include "shell/prefs/preferences.h"
#include "user/controls/register.h"
#include "user/driver.h"

// Boots a session, runs a benchmark body inside a spawned task and tears the session down again.
// InProgramTask fills the shared S and HOOK globals before the set-up calls, then pumps the driver
// until the task sets its done flag. MakeHolder and MakeFileList are helpers for such a body,
// holder first, since the list's controls become its children.
extern const session::ResourceTable vantshel_resources;
BOOL SetUpDrawing();
void DLL_MAKETIMESTR(LPSTR sTimeBuf, WORD time, WORD fLeadingSpace, WORD fSeconds, WORD fSuffix);
void DLL_SETUPTIMEDATE(const TimeDateData* data);

namespace benchprogram {
namespace {

// Empty bodies for two HOOK pointers, so that calls through them do nothing.
void NoGdi(HDC, HBITMAP, HBRUSH, HBRUSH, HBRUSH, HBRUSH) {}
void NoLaunchDisable(WORD) {}

LRESULT HolderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

}  // namespace

void InProgramTask(const std::filesystem::path& root, const std::function<void()>& body) {
    // The function-local static installs the controls once per process, however many sessions are
    // booted.
    static const bool installed = (session::controls::install(), true);
    (void)installed;
    session::driver::boot({});
    session::mount_drive('C', root.string(), session::DriveType::Fixed);
    session::set_windows_directory("C:\\WINDOWS");
    std::atomic<bool> done{false};
    // The task captures done and body by reference, which holds because this function stays in the
    // loop below until done is set.
    session::driver::spawn_task("VANTSHEL", kInstance, [&] {
        session::register_module_resources(kInstance, &vantshel_resources);
        S.hInst = kInstance;
        S.hTask = GetCurrentTask();
        S.fWin31 = TRUE;
        S.hcArrow = LoadCursor(0, IDC_ARROW);
        S.hcWait = LoadCursor(0, IDC_WAIT);
        HOOK.DLL_SETUPGDI = NoGdi;
        HOOK.DLL_SETLAUNCHDISABLE = NoLaunchDisable;
        HOOK.DLL_MAKETIMESTR = DLL_MAKETIMESTR;
        HOOK.DLL_SETUPTIMEDATE = DLL_SETUPTIMEDATE;
        // When this fails, body and the frees are skipped, yet done is still set, so the waiting
        // loop ends.
        if (SetUpDrawing()) {
            InstallReportProcs();
            ReadIntlSettings();
            SetDefaultPreferences();
            ApplyFonts();
            BuildDefaultHistory();
            RefreshDriveTable();
            RegisterFileControls(kInstance);
            body();
            FreeHistory();
            FreePreferenceFonts();
        }
        done = true;
    });
    while (!done) session::driver::run_until_idle();
    session::driver::shutdown();
    session::reset_drive_map();
    session::reset_system_info();
}

HWND MakeHolder() {
    WNDCLASS wc{};
    wc.lpfnWndProc = HolderProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "BENCHHOLDER";
    RegisterClass(&wc);
    return CreateWindow("BENCHHOLDER", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 440, 0, 0, kInstance,
                        nullptr);
}

BrowserState* MakeFileList(HWND holder, LPSTR path) {
    // Each id is 100 plus a BI_ value, the same base that CreateBrowser gets below. The rows start
    // at y 0, 30 and 60, the last one 380 high for the list.
    const int ids[] = {BI_DRIVES, BI_PATHS, BI_LIST};
    for (int i = 0; i < 3; i++)
        CreateWindow("STATIC", "", WS_CHILD, 0, i * 30, 600, i == 2 ? 380 : 24, holder,
                     (HMENU)(100 + ids[i]), kInstance, nullptr);
    BrowserState* b = CreateBrowser(holder, 100, 0, path);
    if (b) RescanBrowser(b);
    return b;
}

}  // namespace benchprogram
