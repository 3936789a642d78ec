// A session with drive C: on a host folder and one program task set up the way VANTSHEL's
// start-up leaves it, for the benchmarks that time the program's own code.
#pragma once

#include <filesystem>
#include <functional>

#include "shell/files/browser.h"
#include "win16/windows.h"

namespace benchprogram {

constexpr HINSTANCE kInstance = 0x0A10;

// Boots a session with drive C: on `root` (C:\WINDOWS its Windows directory) and runs `body` in
// a program task after the program's set-up: resources, drawing, the message reports, the
// [intl] formats, default
// preferences and fonts, the history, the drive table and the file controls. The session runs
// on while `body` is busy, as the interactive front-end does; afterwards the set-up is freed and
// the session ends.
void InProgramTask(const std::filesystem::path& root, const std::function<void()>& body);

// A visible popup window of the program, for controls and dialogs to live in.
HWND MakeHolder();

// A file list in `holder` on `path` (an 80-byte buffer the caller keeps), its drive, path and
// list controls at base 100, scanned.
BrowserState* MakeFileList(HWND holder, LPSTR path);

}  // namespace benchprogram
