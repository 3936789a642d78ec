// The program task of the launch-menu tests: a main window that records what is posted to it,
// the hook library's menu entries as recorders, a drive C: in a temporary folder and helpers
// that build menu trees and drive the open panes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/launchmenu/pane.h"
#include "shell_task.h"

namespace lmtest {

struct Posted {
    UINT message;
    WPARAM wParam;
};

// What the pane told the hook library, and what the main window was sent.
struct HookRecord {
    HWND keyboardWindow;
    HWND hooksFor;  // pane the menu message hooks are installed for, 0 when removed
    WORD invokedHow;
    RECT stickyRect;
    std::vector<Posted> posted;
};
extern HookRecord hook;

class LaunchMenuTest : public shelltest::ShellTask {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The innermost pane (the keyboard window) and its record, read in the program's task.
    static HWND innermost() { return hook.keyboardWindow; }
    static MenuPane state(HWND pane);
    static int paneCount();
    // Sends a key to the innermost pane.
    static void menuKey(WORD vk);
    static void invoke(WORD how, LPARAM lParam);
    // The item texts of the open panes' sources are not stored; tests check ids and indexes.
    std::filesystem::path root;
};

// Menu-tree builders, run in the program's task: node numbers of the added items.
int AddItem(int parent, LPBYTE copy);
void NewTree();

}  // namespace lmtest
