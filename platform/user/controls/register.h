// Plugs the controls, dialogs and menus into the window system: the classes registered at every
// session start and the menu commands of DefWindowProc. The boot calls install() once.
#pragma once

namespace session::controls {

void install();

}  // namespace session::controls
