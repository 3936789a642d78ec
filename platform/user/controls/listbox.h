// What the list box and the combo box share: the class and id of a combo box's list, and the
// message the list sends its combo box when the user has chosen (or cancelled) with the mouse.
#pragma once

#include <optional>

#include "user/controls/control_util.h"
#include "user/driver.h"

namespace session::controls {

inline constexpr LPCSTR kComboListClass = "ComboLBox";
// The id a combo box's list notifies it with (a simple combo box's list also has it as its id).
inline constexpr WORD kComboListId = 1000;
// wParam 1: an item was chosen; 0: a click outside the list cancels. The list is created
// with a pointer to its combo box's handle as the creation parameter.
inline constexpr UINT kComboListChosen = WM_USER + 0x0100;

using driver::ListContents;
// What the list holds, for the window dump; nothing for a window that is neither a list box
// nor a combo box.
std::optional<ListContents> list_contents(HWND hwnd);
std::optional<ListContents> combo_contents(HWND hwnd);

}  // namespace session::controls
