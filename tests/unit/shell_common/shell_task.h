// A session with one program task set up the way VANTSHEL's start-up leaves it (resources,
// drawing, report procedures), into which tests hand work and whose windows they inspect.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "user/driver.h"
#include "win16/windows.h"

namespace shelltest {

using session::driver::WindowInfo;

constexpr HINSTANCE kProgramInstance = 0x0A10;

// What the program handed to the hook library's DLL_SETUPGDI, the last time, and how often.
struct SetUpGdiCall {
    int calls;
    HDC hdc;
    HBITMAP glyphs;
    HBRUSH face, highlight, shadow, frame;
};
extern SetUpGdiCall lastSetUpGdi;
// Every DLL_SETLAUNCHDISABLE argument, in order.
extern std::vector<WORD> launchDisableCalls;

class ShellTask : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs `work` inside the program's task (so the program's drawing state is at hand) and
    // then runs the session until idle. Work that opens a modal dialog is still waiting in it
    // when this returns.
    static void in_program(std::function<void()> work);
    // Runs `work` in a separate task of a foreign module and then the session until idle.
    static void in_other_task(std::function<void()> work);

    static std::vector<WindowInfo> windows();
    static std::optional<WindowInfo> find(const std::function<bool(const WindowInfo&)>& match);
    static std::optional<WindowInfo> window(HWND hwnd);
    // The visible dialog box with that caption.
    static std::optional<WindowInfo> dialog(const std::string& title);
    // The children of `parent`, in z-order (the dialog's tab order).
    static std::vector<WindowInfo> children(HWND parent);
    static std::optional<WindowInfo> child(HWND parent, int id);
    // Presses and releases the keys, the first held around the others.
    static void keys(const std::vector<BYTE>& combo);
};

}  // namespace shelltest
