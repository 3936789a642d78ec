// The program task of the shell tests: started like VANTSHEL up to its drawing set-up, then
// serving work items posted to a hidden window.
#include "shell_task.h"

#include <deque>
#include <mutex>

#include "host/session_input.h"
#include "kernel/loader.h"
#include "kernel/module_table.h"
#include "kernel/resource.h"
#include "shell/common/messages.h"
#include "shell/core/drawing.h"
#include "shell/core/hooklib.h"
#include "shell/main/main.h"
#include "user/controls/register.h"

// Tests queue closures, a short-lived task posts a message to a hidden window, and the program
// task's message loop runs the closures, so they execute inside that task and not in the test
// body. The program task first builds its globals, hooks and drawing state, then creates the
// window and waits in its loop. Every test boots its own session and shuts it down again. Hook
// calls are recorded in globals that the test body reads once the session is idle.
extern const session::ResourceTable vantshel_resources;
BOOL SetUpDrawing();

namespace shelltest {
namespace {

constexpr UINT kRunWork = WM_USER + 0x300;

std::mutex workLock;
std::deque<std::function<void()>> pending;
HWND worker;

void RunPending() {
    for (;;) {
        std::function<void()> work;
        {
            // The lock covers only the queue access and is released before the work runs. Work may
            // open a modal dialog whose own message loop delivers another kRunWork, and that
            // nested call would block on a mutex still held here.
            std::lock_guard<std::mutex> hold(workLock);
            // One message drains the whole queue, so a later message may find nothing left and
            // simply returns.
            if (pending.empty()) return;
            work = std::move(pending.front());
            pending.pop_front();
        }
        work();
    }
}

LRESULT WorkerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunWork) {
        RunPending();
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

void RecordSetUpGdi(HDC hdc, HBITMAP glyphs, HBRUSH face, HBRUSH highlight, HBRUSH shadow,
                    HBRUSH frame) {
    lastSetUpGdi =
        SetUpGdiCall{lastSetUpGdi.calls + 1, hdc, glyphs, face, highlight, shadow, frame};
}
void RecordLaunchDisable(WORD value) {
    launchDisableCalls.push_back(value);
}

void ProgramBody() {
    session::register_module_resources(kProgramInstance, &vantshel_resources);
    S.hInst = kProgramInstance;
    S.hTask = GetCurrentTask();
    S.fWin31 = TRUE;
    S.hcArrow = LoadCursor(0, IDC_ARROW);
    S.hcWait = LoadCursor(0, IDC_WAIT);
    // The recorders go in before SetUpDrawing, so a hook call made during the drawing set-up is
    // already counted.
    HOOK.DLL_SETUPGDI = RecordSetUpGdi;
    HOOK.DLL_SETLAUNCHDISABLE = RecordLaunchDisable;
    InstallReportProcs();
    // A failed assertion returns from this function before the window exists; worker then stays 0
    // and the check in SetUp fails too.
    ASSERT_TRUE(SetUpDrawing());
    S.prevFilterHook = SetWindowsHook(WH_MSGFILTER, MakeProcInstance(MSGFILTER, S.hInst));
    S.fFilterHook = 1;

    WNDCLASS wc{};
    wc.lpfnWndProc = WorkerProc;
    wc.hInstance = kProgramInstance;
    wc.lpszClassName = "SHELLTESTWORK";
    RegisterClass(&wc);
    worker =
        CreateWindow("SHELLTESTWORK", "", WS_POPUP, 0, 0, 1, 1, 0, 0, kProgramInstance, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace

SetUpGdiCall lastSetUpGdi;
std::vector<WORD> launchDisableCalls;

void ShellTask::SetUpTestSuite() {
    // SetUpTestSuite runs once for each suite built on this fixture, while the controls are
    // installed once per process.
    static bool installed = false;
    if (!installed) session::controls::install();
    installed = true;
}

void ShellTask::SetUp() {
    lastSetUpGdi = SetUpGdiCall{};
    launchDisableCalls.clear();
    session::driver::boot({});
    session::driver::spawn_task("VANTSHEL", kProgramInstance, ProgramBody);
    // Runs the new task up to its waiting message loop; before that, worker has no value to check.
    session::driver::run_until_idle();
    ASSERT_NE(worker, 0);
}

void ShellTask::TearDown() {
    session::driver::shutdown();
    session::reset_resources();
    // Cleared so that the check in the next SetUp cannot pass on a handle from the ended session.
    worker = 0;
    std::lock_guard<std::mutex> hold(workLock);
    pending.clear();
}

void ShellTask::in_program(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> hold(workLock);
        // Queued before the message is posted, since WorkerProc would otherwise find an empty
        // queue and the work would wait for the next message.
        pending.push_back(std::move(work));
    }
    session::driver::spawn_task("POKE", 0, [] { PostMessage(worker, kRunWork, 0, 0); });
    session::driver::run_until_idle();
}

void ShellTask::in_other_task(std::function<void()> work) {
    session::driver::spawn_task("OTHER", 0x0B20, std::move(work));
    session::driver::run_until_idle();
}

std::vector<WindowInfo> ShellTask::windows() {
    std::vector<WindowInfo> all;
    session::driver::for_each_window([&](const WindowInfo& w) { all.push_back(w); });
    return all;
}

std::optional<WindowInfo> ShellTask::find(const std::function<bool(const WindowInfo&)>& match) {
    for (const WindowInfo& w : windows())
        if (match(w)) return w;
    return std::nullopt;
}

std::optional<WindowInfo> ShellTask::window(HWND hwnd) {
    return find([&](const WindowInfo& w) { return w.hwnd == hwnd; });
}

std::optional<WindowInfo> ShellTask::dialog(const std::string& title) {
    return find([&](const WindowInfo& w) {
        return w.class_name == "#32770" && w.title == title && w.visible;
    });
}

std::vector<WindowInfo> ShellTask::children(HWND parent) {
    std::vector<WindowInfo> all;
    for (const WindowInfo& w : windows())
        if (w.parent == parent) all.push_back(w);
    return all;
}

std::optional<WindowInfo> ShellTask::child(HWND parent, int id) {
    return find([&](const WindowInfo& w) { return w.parent == parent && w.id == id; });
}

void ShellTask::keys(const std::vector<BYTE>& combo) {
    host::press_keys(combo);
}

}  // namespace shelltest
