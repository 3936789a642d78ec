// The dialog manager's own records and the calls its parts share: dialog state, the default
// push button rule, focus moves inside a dialog, and creation from a parsed template.
#pragma once

#include "kernel/resource_formats.h"
#include "win16/windows.h"

namespace session::dialogs {

struct DialogState {
    HFONT font = 0;   // the template's font (deleted with the dialog), or 0
    WORD base_x = 0;  // dialog base units of the font
    WORD base_y = 0;
    WORD default_id = 0;   // DM_SETDEFID
    HWND saved_focus = 0;  // restored on reactivation
    bool modal = false;
    bool ended = false;
    int result = 0;
};

// Dialog units to pixels for the base units of a font, rounded as MulDiv rounds.
inline int du_to_x(int v, int base) {
    return (v * base + (v >= 0 ? 2 : -2)) / 4;
}
inline int du_to_y(int v, int base) {
    return (v * base + (v >= 0 ? 4 : -4)) / 8;
}

// The state of a dialog window, or nullptr for any other window.
DialogState* find_dialog(HWND hwnd);
DialogState& attach_state(HWND hwnd);
void detach_state(HWND hwnd);
// Drops the records of the last session's dialogs.
void forget_dialogs();

// Creates a dialog from its template (owner, procedure, WM_INITDIALOG parameter); 0 when the
// template names an unknown class or a window cannot be made.
enum class DialogMode { Modal, Modeless };
HWND create_from_template(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, FARPROC proc,
                          LPARAM init, DialogMode mode);
// Runs the modal loop of a created dialog until EndDialog; answers its result.
int run_modal(HWND dialog, HWND owner);

// Moves the focus to a control of the dialog as the dialog manager does: the default push
// button follows it, and an edit field gets all its text selected.
enum class EditText { Keep, SelectAll };
void set_dialog_focus(HWND dialog, HWND control, EditText text);
// The focus moved to `focus` inside `dialog` (by mouse or program): makes the default push
// button follow it. Called by the push buttons on WM_SETFOCUS.
void focus_moved(HWND dialog, HWND focus);

// The dialog that hwnd is a control of (its parent, when that is a dialog), or 0.
HWND dialog_of_control(HWND hwnd);

// Registers the dialog class at every session start.
void register_dialog_class();

}  // namespace session::dialogs
