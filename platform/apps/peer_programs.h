// The peer programs as modules of the session, and the start of the shell and of WIN.INI's
// programs when the session boots.
#pragma once

namespace session {
struct ModuleImage;
}

namespace apps {

// Makes PROGMAN and NOTEPAD known as builtin module images and sets the loader's factories
// for NE files without an image (the generic Windows program) and DOS programs (the DOS
// program window). Call once at boot, before any program starts.
void register_peer_programs();

// Starts the shell named by SYSTEM.INI [boot] shell= (PROGMAN.EXE when empty), then the
// programs and documents of WIN.INI [windows] load= (minimized, not activated) and run=
// (normal), each list in its order. Documents start through WIN.INI [Extensions].
void start_shell_and_programs();

// The images, for writing their module files onto a drive (module_file).
const session::ModuleImage& progman_image();
const session::ModuleImage& notepad_image();

}  // namespace apps
