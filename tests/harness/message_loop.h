// The message loop of test programs: every test task that pumps messages uses this one.
#pragma once

#include <functional>

#include "win16/windows.h"

namespace harness {

// Runs GetMessage / TranslateMessage / DispatchMessage until WM_QUIT; `handled` sees each
// message first and answers true for one it took care of itself (an accelerator, a dialog key).
inline void run_message_loop(const std::function<bool(MSG&)>& handled = {}) {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (handled && handled(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace harness
