// The DOS window's command interpreter: the prompt, the internal commands DIR, CD (CHDIR),
// TYPE, VER, CLS and EXIT, drive changes ("A:"), and Windows programs started by name. The
// window keeps its own current drive and directories, as a DOS session of its own.
#pragma once

#include "apps/dosbox/dos_screen.h"
#include "apps/shared/dos_path.h"

namespace dosbox {

struct Prompt {
    int drive;                // 0 is A:
    char dirs[26][DOS_PATH];  // each drive's current directory, "" until first used
};

enum class After { Prompt, Exit };

// Starts on the session's current drive and directories.
void InitPrompt(Prompt& prompt);
// "C:\WINDOWS>".
void WritePrompt(Prompt& prompt, Screen& screen);
// Runs one command line, writing what it prints to the screen.
After RunCommand(Prompt& prompt, Screen& screen, LPCSTR line);

}  // namespace dosbox
