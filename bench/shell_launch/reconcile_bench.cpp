// Reloading the associations at a full [Extensions]: 100 three-letter keys (73 Windows
// associations and 27 mirrors, 400 characters of key list) and 20 program items claiming 5 of
// the mirrored extensions each, read, reconciled and sorted into the table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "dos/drive_map.h"
#include "kernel/memory.h"
#include "kernel/sysinfo.h"
#include "shell/launch/assoc.h"
#include "shell/menu/config.h"

namespace {

// Times repeated calls of LoadAssociations against a private Windows directory and configuration
// tree. The Session constructor writes WIN.INI into a temporary folder mounted as drive C, hangs
// the program items under the top menu, and then creates the tables. Its destructor takes this
// down again, tables first and folder last. The benchmark loads once untimed to check the setup,
// then times further loads over the same data.
constexpr int kKeys = 100;
constexpr int kMirrors = 27;
constexpr int kPrograms = 20;
constexpr int kClaims = 5;

// Writes n as two base-26 letters followed by X: 0 gives AAX, 27 gives BBX and 99 gives DVX. Names
// repeat from 676 on.
std::string Extension(int n) {
    char ext[4] = {char('A' + n / 26 % 26), char('A' + n % 26), 'X', 0};
    return ext;
}

class Session {
  public:
    Session() {
        session::reset_memory();
        // The process id in the folder name keeps two simultaneous runs apart.
        root_ = std::filesystem::temp_directory_path() /
                ("vantrell-assoc-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "WINDOWS");
        session::reset_drive_map();
        session::mount_drive('C', root_.string(), session::DriveType::Fixed);
        session::set_windows_directory("C:\\WINDOWS");
        std::ofstream ini(root_ / "WINDOWS" / "WIN.INI");
        ini << "[Extensions]\n";
        for (int k = 0; k < kKeys; k++) {
            std::string ext = Extension(k);
            // Keys 0 to 26 name vantshel.exe and act as mirrors; 27 to 99 name the viewer.
            if (k < kMirrors)
                ini << ext << "=c:\\vantshel\\vantshel.exe ^." << ext << "\n";
            else
                ini << ext << "=c:\\apps\\viewer.exe ^." << ext << "\n";
        }
        // Closing flushes the stream, so the whole section is on disk before anything loads it.
        ini.close();
        HGLOBAL tree = NodeBlockCreate(CONFIG_FLAGS, 0);
        const BYTE top[] = {IK_TOPMENU, 0};
        NodeAddChild(tree, 0, 0, sizeof top, top);
        for (int p = 0; p < kPrograms; p++) {
            // A sorted list: extension names sort as their numbers do.
            std::set<int> claimed;
            // Steps of 5 reach at most 20, below 27, so the five claims of a program are distinct.
            // Program 10 yields 10, 15, 20, 25 and 30 % 27 = 3, which the set orders as ADX AKX
            // APX AUX AZX.
            for (int i = 0; i < kClaims; i++) claimed.insert((p + i * 5) % kMirrors);
            std::string list;
            for (int n : claimed) list += Extension(n) + " ";
            LPITEMCOPY item =
                NewProgramItem("Program", "c:\\apps\\program.exe", "", list.c_str(), "*.*");
            NodeAddChild(tree, TOPMENU_NODE, 0, ItemCopyLength(item), item);
            FreeItemCopy(item);
        }
        SetConfigTree(tree);
        CreateAssociationTables();
    }
    ~Session() {
        FreeAssociationTables();
        SetConfigTree(0);
        session::reset_drive_map();
        session::reset_system_info();
        session::reset_memory();
        std::filesystem::remove_all(root_);
    }

  private:
    std::filesystem::path root_;
};

void BM_LoadAssociations(benchmark::State& state) {
    Session s;
    LoadAssociations(FALSE);
    // Checks the first key, a mirror, and the last, a viewer entry. After SkipWithError the loop
    // below runs no iterations.
    if (!IsAssociatedExtension("a.aax") || !IsAssociatedExtension("a.dvx"))
        state.SkipWithError("the associations did not load");
    for (auto _ : state) LoadAssociations(FALSE);
}
BENCHMARK(BM_LoadAssociations);

}  // namespace
