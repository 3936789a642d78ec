// The launch engine on the menu model's fixture: the program loader, the user's choices and
// the Escape record replaced by recorders, drive C: scanned into the drive table.
#pragma once

#include <string>
#include <vector>

#include "shell/core/dosfiles.h"
#include "shell/core/drivescan.h"
#include "shell/launch/choices.h"
#include "shell/launch/launch.h"
#include "unit/shell_menu/menu_fixture.h"

namespace launchtest {

// A start request as the loader saw it: the command line, the current directory at that moment
// and the show command.
struct Started {
    std::string command;
    std::string directory;
    UINT show;
};
inline std::vector<Started> started;
inline UINT loaderResult;  // what the loader answers, 33 = started
inline int escapeAfter;    // the Escape record is set once this many members have started
inline std::vector<std::string> questions;
inline int chosenProgram;
inline std::string chosenDocument;

inline UINT RecordStart(LPCSTR lpCmdLine, UINT show) {
    char dir[PATH_LEN];
    CurrentDirectory(0, dir);
    started.push_back({lpCmdLine, dir, show});
    return loaderResult;
}

inline const LAUNCHCHOICES kChoices = {
    [](int node, LPSTR doc) {
        questions.push_back("document:" + std::to_string(node));
        lstrcpy(doc, chosenDocument.c_str());
        return (BOOL)!chosenDocument.empty();
    },
    [](LPCSTR ext, LPCSTR name) {
        questions.push_back(std::string("among:") + ext + ":" + name);
        return chosenProgram;
    },
    [](LPCSTR name) {
        questions.push_back(std::string("unassociated:") + name);
        return chosenProgram;
    },
    nullptr,
};

class LaunchTest : public menutest::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        std::filesystem::create_directories(root / "DOCS");
        std::filesystem::create_directories(root / "APPS");
        for (const char* file :
             {"WINDOWS/NOTEPAD.EXE", "APPS/EDIT.EXE", "DOCS/MEMO.WRI", "DOCS/A.TXT"})
            std::ofstream(root / file) << "x";
        started.clear();
        questions.clear();
        loaderResult = 33;
        escapeAfter = 1000;
        chosenProgram = 0;
        chosenDocument.clear();
        SetProgramLoader(RecordStart);
        SetLaunchChoices(&kChoices);
        MENULINKS links = menutest::kRecorders;
        links.WasEscPressed = [] { return (BOOL)((int)started.size() >= escapeAfter); };
        AddLaunchLinks(&links);
        SetMenuLinks(&links);
        RefreshDriveTable();
        ChangeDirectory("c:\\");
        NewTree();
    }
    void TearDown() override {
        SetProgramLoader(nullptr);
        SetLaunchChoices(nullptr);
        MenuTest::TearDown();
    }
    void WriteWinIni(const std::string& text) { std::ofstream(WindowsFile("WIN.INI")) << text; }
    // A program item in the top menu; the default-directory flag and the size as given.
    int Program(const char* cmd, const char* dir = "", const char* exts = "", BYTE size = 1,
                BOOL always = FALSE, int parent = TOPMENU_NODE) {
        LPITEMCOPY copy = NewProgramItem("Prog", cmd, dir, exts, "*.*");
        copy[MI_OPTION] = size;
        copy[MI_DEFAULTDIR] = (BYTE)always;
        return Add(parent, copy);
    }
    int Document(int parent, const char* path, BYTE size = 1) {
        LPITEMCOPY copy = NewDocumentItem("Doc", path);
        copy[MI_OPTION] = size;
        return Add(parent, copy);
    }
    // The one start request, as "directory> command".
    static std::string Only() {
        if (started.size() != 1) return "started " + std::to_string(started.size());
        return started[0].directory + "> " + started[0].command;
    }
};

}  // namespace launchtest
