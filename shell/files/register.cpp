// Registers the window classes of the file list and its companion controls.
#include "shell/files/browser.h"
#include "shell/files/filectl.h"

// Registers the window classes from one table of names and procedures, and gives up with FALSE at
// the first that fails, leaving the earlier ones registered.
BOOL RegisterFileControls(HINSTANCE hInst) {
    struct ClassEntry {
        LPCSTR name;
        WNDPROC proc;
    };
    static const ClassEntry kClasses[] = {{"DRIVES", DRIVESWNDPROC},
                                          {"DIRPATHS", DIRPATHSWNDPROC},
                                          {"FILEDIRS", FILEDIRSWNDPROC},
                                          {"BROWSER", BROWSERWNDPROC},
                                          {"MODES", MODESWNDPROC}};
    for (const ClassEntry& c : kClasses) {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = c.proc;
        // Two bytes for window word 0, where the companion controls keep their record's handle.
        wc.cbWndExtra = 2;
        wc.hInstance = hInst;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.lpszClassName = c.name;
        if (!RegisterClass(&wc)) return FALSE;
    }
    return TRUE;
}
