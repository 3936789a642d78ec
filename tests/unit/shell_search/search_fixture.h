// The search tests' task: drive C: in a temporary folder (from the file list tests), jobs built
// from a few criteria, and a monitor that can stop the walk or act between its steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "shell/search/criteria.h"
#include "shell/search/walk.h"

namespace searchtest {

// The monitor's record of a walk and what it does on each Stop check.
struct Monitoring {
    int stopCalls = 0;
    std::vector<std::string> shownPaths;
    std::function<BOOL(int call)> onStop;  // TRUE stops; none never stops
};

class SearchTest : public filestest::FilesTest {
  protected:
    static SearchJob NamesJob(LPCSTR patterns, DWORD locations);
    // Runs the job in the program task into *tree (created when 0); the outcome.
    SearchOutcome Run(const SearchJob& job, HGLOBAL* tree, LPCSTR start = "c:\\");
    // The full paths of the tree's file nodes in pre-order, and of its directory nodes.
    static std::vector<std::string> Files(HGLOBAL tree);
    static std::vector<std::string> Directories(HGLOBAL tree);
    void TearDown() override;

    Monitoring monitoring;
    HGLOBAL results = 0;
};

}  // namespace searchtest
