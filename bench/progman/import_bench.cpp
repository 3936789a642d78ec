// The Program Manager group import at the size the menu tree holds: 20 groups of 30 items read
// from their group files on drive C: into a fresh tree (the target is 20 ms on a current PC).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "kernel/memory.h"
#include "kernel/sysinfo.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/menu/config.h"
#include "shell/progman/import.h"

namespace {

namespace fs = std::filesystem;

// Stores a word low byte first, over bytes that must already exist: it never grows the vector, so
// at + 1 has to be inside it.
void Put(std::vector<BYTE>& b, std::size_t at, WORD w) {
    b[at] = LOBYTE(w);
    b[at + 1] = HIBYTE(w);
}

// A Windows 3.0 group file of that name with `items` programs.
std::vector<BYTE> GroupFile(const std::string& name, int items) {
    // A 34-byte header, a 2-byte offset per item and a 24-byte record per item, with the strings
    // appended behind. For 30 items that is 34 + 60 + 720 = 814, where the first string lands.
    std::vector<BYTE> b(34 + 2 * items + 24 * items, 0);
    b[0] = 'P', b[1] = 'M', b[2] = 'C', b[3] = 'C';
    Put(b, 32, (WORD)items);
    // Appends a zero-terminated string and returns the offset where it starts, for the caller to
    // store. Offsets are words, so the file must stay below 64 KB.
    auto text = [&b](const std::string& s) {
        WORD at = (WORD)b.size();
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return at;
    };
    Put(b, 22, text(name));
    for (int i = 0; i < items; i++) {
        // With 30 items the records begin at 34 + 60 = 94, so item 1 has its record at 118.
        WORD record = (WORD)(34 + 2 * items + 24 * i);
        Put(b, 34 + 2 * i, record);
        Put(b, record + 18, text("Program " + std::to_string(i)));
        Put(b, record + 20, text("C:\\APPS\\PROG" + std::to_string(i) + ".EXE /x"));
    }
    // Written last, because each string added has changed the size.
    Put(b, 6, (WORD)b.size());
    return b;
}

void BM_ImportTwentyGroupsOfThirty(benchmark::State& state) {
    session::reset_memory();
    // The process id keeps runs at the same time in separate directories.
    const fs::path root =
        fs::temp_directory_path() / ("vantrell-import-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "WINDOWS");
    session::reset_drive_map();
    session::mount_drive('C', root.string(), session::DriveType::Fixed);
    session::set_windows_directory("C:\\WINDOWS");
    // Drives count from A: as 0, so index 2 is the C: mounted above.
    DriveTable[2] = DRIVETYPE_FIXED;
    std::string ini = "[Groups]\n";
    for (int g = 0; g < 20; g++) {
        const std::string file = "GROUP" + std::to_string(g) + ".GRP";
        ini += "Group" + std::to_string(g) + "=C:\\WINDOWS\\" + file + "\n";
        const std::vector<BYTE> bytes = GroupFile("Group " + std::to_string(g), 30);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any import reads it.
        std::ofstream(root / "WINDOWS" / file, std::ios::binary)
            .write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    std::ofstream(root / "WINDOWS" / "PROGMAN.INI") << ini;
    int items = 0;
    for (auto _ : state) {
        // Building the fresh tree with its top menu node is kept out of the time; only the import
        // and the slot count are measured.
        state.PauseTiming();
        SetConfigTree(NodeBlockCreate(CONFIG_FLAGS, 0));
        const BYTE top[] = {IK_TOPMENU, 0};
        NodeAddChild(hConfigTree, 0, 0, sizeof top, top);
        state.ResumeTiming();
        ImportAllGroups(0);
        items = NodeSlotCount(hConfigTree);
    }
    // Both counters describe the last iteration's tree, so they are read before it is let go
    // below.
    state.counters["tree_nodes"] = items;
    state.counters["tree_bytes"] = NodeImageSize(hConfigTree);
    SetConfigTree(0);
    session::reset_drive_map();
    session::reset_system_info();
    fs::remove_all(root);
}
BENCHMARK(BM_ImportTwentyGroupsOfThirty)->Unit(benchmark::kMillisecond);

}  // namespace
