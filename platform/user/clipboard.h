// The session's clipboard: one set of formats owned by the window that last emptied it. The edit
// control reaches its text through here; programs use the Clipboard API.
#pragma once

#include <string>

#include "win16/types.h"

namespace session::clipboard {

// CF_TEXT as a string; empty when there is none.
std::string text();
// Replaces the clipboard's contents with text (opens, empties and closes it for the window).
bool set_text(HWND owner, const std::string& text);
void reset();

}  // namespace session::clipboard
