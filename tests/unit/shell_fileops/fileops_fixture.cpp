// The file operations' fixture: drives, files, selections and message boxes.
#include "fileops_fixture.h"

#include <strings.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "dos/drive_map.h"
#include "shell/common/messages.h"
#include "shell/core/drivescan.h"

namespace fileopstest {
namespace {

// Host path of a DOS path on C: or A:, each component matched without regard to case as DOS
// does (the DOS layer creates upper-case host names).
std::filesystem::path HostOf(const std::filesystem::path& rootC, const std::filesystem::path& rootA,
                             const std::string& dosPath) {
    // The drive letter chooses the host root without regard to case: 'a' and 'A' give rootA, any
    // other letter gives rootC. The path has to start with a drive letter.
    char drive = (char)std::tolower((unsigned char)dosPath[0]);
    std::filesystem::path host = drive == 'a' ? rootA : rootC;
    // Skips the drive, colon and backslash, so the path needs at least those three characters;
    // substr throws on a shorter one. For "a:\" nothing is left, the loop does not run, and the
    // root itself is returned.
    std::stringstream rest(dosPath.substr(3));
    for (std::string part; std::getline(rest, part, '\\');) {
        if (part.empty()) continue;
        // Stands when no entry matches: a file or directory yet to be made keeps the caller's
        // spelling.
        std::filesystem::path next = host / part;
        // With an error code the iterator over a missing directory is empty instead of throwing.
        // That lets write() and mkdir() resolve paths whose parents do not exist yet.
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator(host, error))
            if (strcasecmp(e.path().filename().c_str(), part.c_str()) == 0) next = e.path();
        host = next;
    }
    return host;
}

}  // namespace

// std::includes needs sorted ranges and counts duplicates: a name that stands twice in `some` has
// to stand twice in `all`.
bool Holds(const std::vector<std::string>& all, const std::vector<std::string>& some) {
    return std::includes(all.begin(), all.end(), some.begin(), some.end());
}

void FileOpsTest::SetUp() {
    // The base goes first, because root has to be set before the path of A: is derived from it. A:
    // becomes a sibling directory of root, so it does not turn up in listings of C:.
    FilesTest::SetUp();
    rootA = root.string() + "-a";
    // Clears what an earlier run may have left, so each test starts with an empty A:.
    std::filesystem::remove_all(rootA);
    std::filesystem::create_directories(rootA);
    session::mount_drive('A', rootA.string(), session::DriveType::Removable);
    // A: is mounted after the base's setup, so the program's drive table is read again, in the
    // program's own task.
    in_program([] { RefreshDriveTable(); });
}

void FileOpsTest::TearDown() {
    // The base ends its work before the directory behind A: is deleted.
    FilesTest::TearDown();
    std::filesystem::remove_all(rootA);
}

void FileOpsTest::write(const std::string& dosPath, const std::string& bytes) {
    std::filesystem::path host = HostOf(root, rootA, dosPath);
    // Makes the missing parents, so a test can write "c:\src\tree\deep\big.bin" without calling
    // mkdir first.
    std::filesystem::create_directories(host.parent_path());
    // Replaces the contents of an existing file. The temporary stream is closed at the end of the
    // statement, so the bytes are in the file on return.
    std::ofstream(host, std::ios::binary) << bytes;
}

std::string FileOpsTest::read(const std::string& dosPath) const {
    // A missing file reads as an empty string, just as an empty file does; facts() tells the two
    // apart.
    std::ifstream in(HostOf(root, rootA, dosPath), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void FileOpsTest::mkdir(const std::string& dosPath) {
    std::filesystem::create_directories(HostOf(root, rootA, dosPath));
}

void FileOpsTest::remove(const std::string& dosPath) {
    std::filesystem::remove_all(HostOf(root, rootA, dosPath));
}

void FileOpsTest::attrib(const std::string& dosPath, unsigned attributes) {
    // A failed ASSERT leaves the lambda and not the test, which goes on with the failure recorded.
    in_program([&] { ASSERT_EQ(_dos_setfileattr(dosPath.c_str(), attributes), 0u) << dosPath; });
}

DosFacts FileOpsTest::facts(const std::string& dosPath) {
    DosFacts f;
    in_program([&] {
        struct find_t found;
        // Entries with these attributes are found only when the mask names them. A nonzero result
        // means no match, and f keeps its default, exists = false.
        if (_dos_findfirst(dosPath.c_str(), _A_HIDDEN | _A_SYSTEM | _A_SUBDIR | _A_RDONLY, &found))
            return;
        f = DosFacts{true, (unsigned)(BYTE)found.attrib, found.wr_date, found.wr_time, found.size};
    });
    return f;
}

std::vector<std::string> FileOpsTest::tree(const std::string& dosDir) const {
    std::vector<std::string> names;
    std::filesystem::path top = HostOf(root, rootA, dosDir);
    // A missing directory gives the same empty result as an empty one.
    if (!std::filesystem::exists(top)) return names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(top)) {
        // Turns the host's relative path into the form the tests compare: "TREE/DEEP" becomes
        // "tree\deep\", the last backslash marking a directory.
        std::string name = std::filesystem::relative(e.path(), top).string();
        std::replace(name.begin(), name.end(), '/', '\\');
        for (char& c : name) c = (char)std::tolower((unsigned char)c);
        names.push_back(e.is_directory() ? name + "\\" : name);
    }
    // The host iterates in no particular order; sorting allows whole vectors to be compared and
    // Holds() to be used.
    std::sort(names.begin(), names.end());
    return names;
}

BrowserState* FileOpsTest::listOn(const std::string& dosDir,
                                  const std::vector<std::string>& selected) {
    // Each list its own path buffer, as each pane of a dialog has.
    static char paths[4][80];
    // Counts on across calls and tests, so the fifth list gets the first one's buffer again: no
    // more than four lists may be in use at a time. A buffer holds 79 characters and the
    // terminator.
    static int next;
    LPSTR buffer = paths[next++ % 4];
    BrowserState* b = nullptr;
    in_program([&] {
        lstrcpy(buffer, dosDir.c_str());
        HWND holder = Holder({filestest::kBase + BI_DRIVES, filestest::kBase + BI_PATHS,
                              filestest::kBase + BI_LIST});
        b = CreateBrowser(holder, filestest::kBase, 0, buffer);
        ASSERT_NE(b, nullptr);
        RescanBrowser(b);
        std::vector<int> indexes;
        std::vector<std::string> shown = Shown(b);
        for (const std::string& name : selected) {
            // The list shows directories in brackets, so "tree" finds "[tree]" and ".." finds
            // "[..]". The comparison minds the case.
            auto at = std::find_if(shown.begin(), shown.end(), [&](const std::string& s) {
                return s == name || s == "[" + name + "]";
            });
            // A name that is not listed ends the lambda before anything is selected, but the
            // caller still receives the list.
            ASSERT_NE(at, shown.end()) << name;
            indexes.push_back((int)(at - shown.begin()));
        }
        SelectItems(b, indexes);
    });
    return b;
}

std::string FileOpsTest::answer(WORD button) {
    auto box = dialog("Vantrell");
    if (!box) return "";
    auto text = child(box->hwnd, MSGBOX_TEXT);
    // Line breaks, the message's own and the box's wrapping, read as one blank.
    std::string shown;
    // A line break adds a blank unless the text is still empty or already ends in one: "file:",
    // two line breaks and "c:\src" read as "file: c:\src".
    for (char c : text ? text->title : "")
        if (c != '\n' || (!shown.empty() && shown.back() != ' ')) shown += c == '\n' ? ' ' : c;
    // The text is collected before this, because the answer takes the box down.
    in_program([&] { SendMessage(box->hwnd, WM_COMMAND, button, 0); });
    return shown;
}

std::vector<std::string> FileOpsTest::answerAll(WORD button) {
    std::vector<std::string> texts;
    // Each answer may bring up the next box. The loop ends on an empty text, which is what
    // answer() returns once no box is left.
    for (std::string t = answer(button); !t.empty(); t = answer(button)) texts.push_back(t);
    return texts;
}

}  // namespace fileopstest
