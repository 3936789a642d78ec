// A session for Notepad's tests: starting it, reading its edit control, its menu states and
// the message boxes it shows.
#pragma once

#include <utility>

#include "apps/notepad/notepad_ids.h"
#include "peer_session.h"

namespace apps_test {

class Notepad : public PeerSession {
  protected:
    // Starts Notepad with `args` and answers its window titled `title`, or 0.
    HWND start_notepad(const std::string& args, const std::string& title) {
        if (win_exec(args.empty() ? "NOTEPAD.EXE" : "NOTEPAD.EXE " + args) < 32) return 0;
        auto w = top_level(title);
        return w ? w->hwnd : 0;
    }
    std::optional<harness::WindowInfo> edit_control(HWND notepad) const {
        for (const auto& w : children_of(notepad))
            if (w.class_name == "EDIT") return w;
        return std::nullopt;
    }
    std::string edit_text(HWND notepad) const {
        auto edit = edit_control(notepad);
        return edit ? edit->title : "<no edit control>";
    }
    std::pair<int, int> selection(HWND notepad) {
        DWORD sel = 0;
        HWND edit = edit_control(notepad)->hwnd;
        run_task([&] { sel = DWORD(SendMessage(edit, EM_GETSEL, 0, 0)); });
        return {LOWORD(sel), HIWORD(sel)};
    }
    UINT menu_state(HWND notepad, UINT id) {
        UINT state = 0;
        run_task([&] { state = GetMenuState(GetMenu(notepad), id, MF_BYCOMMAND); });
        return state;
    }
    // The text of a message box (its static control that is not the icon).
    std::string message_text(HWND box) const {
        for (const auto& w : children_of(box))
            if (w.class_name == "Static" || w.class_name == "STATIC")
                if (!w.title.empty()) return w.title;
        return "<no text>";
    }
    void post_close(HWND w) {
        run_task([w] { PostMessage(w, WM_CLOSE, 0, 0); });
    }
    // Closes Notepad, answering No when it asks about changes.
    void close_discarding(HWND w) {
        post_close(w);
        if (top_level("Notepad")) s().key("N");
    }
};

}  // namespace apps_test
