// The search tests' jobs, monitor and views of the result tree.
#include "search_fixture.h"

#include "shell/core/nodeblock.h"
#include "shell/files/searchtree.h"

namespace searchtest {
namespace {

// The callbacks are plain functions and get a null context, so they reach the running test's
// record through this pointer. Run must set it before the walk starts.
Monitoring* current;

BOOL Stop(void*) {
    // Counted before onStop is asked, so the first check passes 1.
    int call = ++current->stopCalls;
    return current->onStop ? current->onStop(call) : FALSE;
}

void ShowPath(void*, LPCSTR path) {
    current->shownPaths.push_back(path);
}

void ShowCount(void*, WORD) {}

std::vector<std::string> Nodes(HGLOBAL tree, BYTE flag) {
    std::vector<std::string> paths;
    for (int n = NextSearchNode(tree, 0); n > 0; n = NextSearchNode(tree, n)) {
        auto* e = (DirEntry*)NodeData(tree, n);
        // The flags are read while the node is pinned, and the answer is kept because the block is
        // unpinned before the path is built. A node without data is passed over.
        BOOL wanted = e && (e->flags & flag) && !(e->flags & DE_ROOT);
        if (e) NodeBlockUnpin(tree);
        char path[80];
        if (wanted && SearchNodePath(tree, n, path)) paths.push_back(path);
    }
    return paths;
}

}  // namespace

SearchJob SearchTest::NamesJob(LPCSTR patterns, DWORD locations) {
    SearchJob job{};
    job.switches = CRIT_NAMES;
    lstrcpy(job.patterns, patterns);
    job.locations = locations;
    return job;
}

SearchOutcome SearchTest::Run(const SearchJob& job, HGLOBAL* tree, LPCSTR start) {
    SearchOutcome outcome{};
    // The record is not cleared here: stopCalls and shownPaths add up over several runs in one
    // test.
    current = &monitoring;
    in_program([&] {
        const SearchMonitor monitor{Stop, ShowPath, ShowCount, nullptr};
        RunSearch(&job, tree, start, &monitor, &outcome);
    });
    return outcome;
}

std::vector<std::string> SearchTest::Files(HGLOBAL tree) {
    return Nodes(tree, DE_FILE);
}

std::vector<std::string> SearchTest::Directories(HGLOBAL tree) {
    return Nodes(tree, DE_DIRECTORY);
}

void SearchTest::TearDown() {
    // Freed in the program task, before the base class tears down.
    if (results) in_program([&] { NodeBlockFree(results); });
    results = 0;
    FilesTest::TearDown();
}

}  // namespace searchtest
