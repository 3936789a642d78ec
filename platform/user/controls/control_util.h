// What every control window procedure shares: per-window state, notifications to the parent,
// WM_CTLCOLOR, the control's font, and the 3-D drawing of the Windows 3.1 look.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "win16/rect.h"
#include "win16/windows.h"

namespace session::controls {

// State of the windows of one control class, created on WM_NCCREATE and dropped on
// WM_NCDESTROY. Lookups of a window without state answer nullptr.
template <class State>
class StateTable {
  public:
    State* create(HWND hwnd) {
        auto& slot = states_[hwnd];
        slot = std::make_unique<State>();
        return slot.get();
    }
    State* find(HWND hwnd) {
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : it->second.get();
    }
    void destroy(HWND hwnd) { states_.erase(hwnd); }

  private:
    std::map<HWND, std::unique_ptr<State>> states_;
};

DWORD style_of(HWND hwnd);
// WM_COMMAND to the parent: wParam the control id, lParam MAKELPARAM(hwnd, code).
void notify_parent(HWND hwnd, int code);
// Asks the parent (or `ask`) for the brush of a control kind (CTLCOLOR_*) and sets up hdc's
// colours; falls back to the system colours when the answer is none.
HBRUSH control_brush(HWND hwnd, HDC hdc, int kind, HWND ask = 0);
// The font a control draws with: the one set by WM_SETFONT, or the system font.
HFONT control_font(HFONT set);
// The height (tmHeight) of a control's font as it draws with it.
int control_font_height(HWND hwnd, HFONT set);

// The text of a window as a string.
std::string window_text(HWND hwnd);

// 3-D look of Windows 3.1: a raised (or sunken) bevel `depth` pixels wide inside rect.
void draw_bevel(HDC hdc, const RECT& rect, int depth, bool sunken);
void fill_solid(HDC hdc, const RECT& rect, COLORREF color);
void frame_solid(HDC hdc, const RECT& rect, COLORREF color);
COLORREF sys_color(int index);

// Registers the control classes at every session start (BUTTON, STATIC, EDIT, LISTBOX,
// COMBOBOX, ComboLBox, SCROLLBAR). Each control file provides its class registration.
void register_button_class();
void register_static_class();
void register_edit_class();
void register_listbox_class();
void register_combobox_class();
void register_scrollbar_class();

}  // namespace session::controls
