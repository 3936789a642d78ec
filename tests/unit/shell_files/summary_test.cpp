// The summary and status texts of a file list.
#include "shell/files/summary.h"

#include <gtest/gtest.h>

namespace {

// Feeds hand-made counts to StatusText and SummaryText and compares the exact wording, including
// singular and plural forms.
struct StatusCase {
    SelectionSummary totals, selection;
    const char* expected;
};

TEST(FileListStatus, TotalsAndSelectionTexts) {
    // Each summary starts with the number of items, then files, directories and bytes. An empty
    // selection shows the totals; one selected item is enough to replace them. The byte part
    // appears only when files are counted.
    const StatusCase cases[] = {
        {{5, 3, 2, 1234, 0}, {}, "Total: 3 files (1234 bytes) and 2 dirs"},
        {{5, 3, 2, 1234, 0}, {1, 1, 0, 1234, 0}, "Selected: 1 file (1234 bytes)"},
        {{5, 3, 2, 1234, 0}, {1, 0, 1, 0, 0}, "Selected: 1 dir"},
        {{2, 0, 2, 0, 0}, {}, "Total: 2 dirs"},
        {{}, {}, "Total: 0 files and 0 dirs"},
        // Totals of 2 GB and more stay unsigned.
        {{2, 2, 0, 3000000000u, 0}, {}, "Total: 2 files (3000000000 bytes)"},
        {{2, 2, 0, 0xFFFFFFFFu, 0},
         {2, 2, 0, 0xFFFFFFFFu, 0},
         "Selected: 2 files (4294967295 bytes)"},
    };
    for (const StatusCase& c : cases) {
        char text[80];
        StatusText(&c.totals, &c.selection, text);
        EXPECT_STREQ(text, c.expected);
    }
}

TEST(FileListStatus, SummaryNamesASingleItemOnRequest) {
    SelectionSummary one{1, 1, 0, 10, 0}, dir{1, 0, 1, 0, 0}, two{2, 1, 1, 10, 0};
    char text[80];
    SummaryText(&one, ST_NAME, "read.me", FALSE, text);
    EXPECT_STREQ(text, "file READ.ME");
    SummaryText(&dir, ST_NAME, "sub", TRUE, text);
    EXPECT_STREQ(text, "directory SUB");
    // With two items ST_NAME falls back to counts, even though a name is passed.
    SummaryText(&two, ST_NAME, "read.me", FALSE, text);
    EXPECT_STREQ(text, "1 file and 1 dir");
}

}  // namespace
