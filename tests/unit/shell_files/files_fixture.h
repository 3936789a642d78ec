// The file controls' tests: a program task with drive C: in a temporary folder, the history
// and the [intl] formats loaded, the controls' classes registered, and a holder window that
// stands in for a dialog and records what the controls report.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/files/browser.h"
#include "shell/files/filectl.h"
#include "shell_task.h"

namespace filestest {

constexpr WORD kBase = 200;

// What the holder window received.
struct Received {
    std::vector<WORD> notices;  // browser notification codes
    std::vector<std::string> noticeTexts;
    std::vector<FilterEvent> filterEvents;
    std::vector<std::string> filterTexts;
    std::vector<int> modeCodes;
    int dirPathBroadcasts = 0;
};
extern Received received;

class FilesTest : public shelltest::ShellTask {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A file of `size` bytes at the DOS path below C:\ ("sub\\a.txt").
    void file(const std::string& dosPath, size_t size = 0);
    void dir(const std::string& dosPath);
    // Gives every file and directory the same time, 20 October 2000 10:00, so that pictures of
    // the Details view stay the same.
    void stamp();
    // The holder window with placeholders for a file list (and its filter with BF_OWNFILTER),
    // the file list created on it for the path, and a scan made. Runs in the program task.
    static BrowserState* OpenBrowser(LPCSTR path, BYTE flags = 0);
    // A holder with one placeholder of the id, for a companion control alone.
    static HWND Holder(const std::vector<int>& ids);
    // The names the list box shows, in order ("[sub]" for directories).
    static std::vector<std::string> Shown(BrowserState* b);
    static void SelectItems(BrowserState* b, const std::vector<int>& indexes);

    std::filesystem::path root;
    static char path[80];
};

}  // namespace filestest
