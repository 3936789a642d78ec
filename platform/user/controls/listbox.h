// What the list box and the combo box share: the class and id of a combo box's list, and the
// message the list sends its combo box when the user has chosen (or cancelled) with the mouse.
#pragma once

#include "user/controls/control_util.h"

namespace session::controls {

inline constexpr LPCSTR kComboListClass = "ComboLBox";
// The id a combo box's list notifies it with (a simple combo box's list also has it as its id).
inline constexpr WORD kComboListId = 1000;
// wParam 1: an item was chosen; 0: a click outside the list cancels. The list is created
// with a pointer to its combo box's handle as the creation parameter.
inline constexpr UINT kComboListChosen = WM_USER + 0x0100;

}  // namespace session::controls
