// VANTSHEL.HST from arbitrary bytes: loading it must either take it or fall back to the default
// history, and a history taken must give its lists and the Quick Filer state and take new
// entries without reading outside the image.
#include <cstdlib>

#include "fuzz_drive.h"
#include "shell/core/nodeblock.h"
#include "shell/menu/history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdrive::WriteWindowsFile(HISTORY_FILE, data, size);
    if (!LoadHistory()) std::abort();
    QFSTATE state;
    ReadQuickFilerState(&state);
    for (int position = HL_RUN; position <= HL_FILTERS; position++) {
        int list = HistoryListNode(position);
        for (int pos = 1; int node = NodeChildAt(hHistory, list, pos); pos++) {
            char text[256];
            NodeCopyString(hHistory, node, position == HL_RUN ? 1 : 0, 1, text, sizeof text);
        }
    }
    AddRunEntry(1, "notepad", "c:\\");
    AddFilerEntry("*.txt");
    AddPathEntry("c:\\windows");
    AddFilterEntry(0, "Texts (*.txt)");
    WriteQuickFilerState(&state);
    FreeHistory();
    return 0;
}
