// Where the menu, dialog and control code plugs behaviour into the window system, so that the
// window system never links against them: DefWindowProc's menu commands, the menu bar of a
// window's non-client area, and the classes registered at every session start.
#pragma once

#include "win16/types.h"

namespace session::user {

// WM_SYSCOMMAND SC_MOUSEMENU / SC_KEYMENU reaching DefWindowProc: tracks the menu bar or the
// system menu (Alt+Space, Alt+letter, a click on the system-menu box or on a minimized icon).
// lParam is DefWindowProc's: the screen point for SC_MOUSEMENU, the character for SC_KEYMENU.
using MenuCommandFn = void (*)(HWND hwnd, WPARAM command, LPARAM lParam);
void set_menu_command_handler(MenuCommandFn fn);

// The menu bar of a top-level window with a menu: its height for a bar `width` pixels wide
// (WM_NCCALCSIZE), painting it into the window DC at `bar` (window coordinates, WM_NCPAINT),
// and freeing the menu when its window is destroyed. A top-level window keeps its menu in its
// id word (GWW_ID), as in Windows, so GetMenu/SetMenu are GetWindowWord/SetWindowWord plus
// SetWindowPos(SWP_FRAMECHANGED).
struct MenuBarHooks {
    int (*height)(HWND hwnd, HMENU menu, int width) = nullptr;
    void (*paint)(HWND hwnd, HMENU menu, HDC window_dc, const RECT& bar) = nullptr;
    void (*destroy)(HMENU menu) = nullptr;
    // Loads the class menu of a top-level window created without one (LoadMenu).
    HMENU (*load)(HINSTANCE instance, LPCSTR name) = nullptr;
};
void set_menu_bar_hooks(const MenuBarHooks& hooks);

// The scroll bars of windows with WS_VSCROLL / WS_HSCROLL, right of and below the client area:
// drawn into the window DC at WM_NCPAINT (plain bars when nothing is set), tracked when the
// mouse goes down on one (bar SB_HORZ 0 or SB_VERT 1, screen point), forgotten when the window
// is destroyed.
struct ScrollBarHooks {
    void (*paint)(HWND hwnd, HDC window_dc) = nullptr;
    void (*track)(HWND hwnd, int bar, POINT screen) = nullptr;
    void (*destroy)(HWND hwnd) = nullptr;
};
void set_scroll_bar_hooks(const ScrollBarHooks& hooks);

// Called at every boot after the desktop exists, in the order added: registers the system's
// global window classes (controls, dialogs, menus). Adding the same function twice adds it once.
using SessionStartFn = void (*)();
void add_session_start(SessionStartFn fn);

}  // namespace session::user

// What the window system itself reads.
namespace session::user {
MenuCommandFn menu_command_handler();
const MenuBarHooks& menu_bar_hooks();
const ScrollBarHooks& scroll_bar_hooks();
void run_session_start();
}  // namespace session::user
