// The file operations' tests: the file controls' task and holder, a second drive A:, trees
// with hidden, system and read-only entries, the message boxes answered one by one, and what
// DOS reports of a file.
#pragma once

#include <string>
#include <vector>

#include "files_fixture.h"

namespace fileopstest {

// What DOS tells of an entry; exists is false when it is not there.
struct DosFacts {
    bool exists = false;
    unsigned attrib = 0;
    unsigned date = 0, time = 0;
    unsigned long size = 0;
    bool operator==(const DosFacts&) const = default;
};

class FileOpsTest : public filestest::FilesTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A file with these bytes at the DOS path ("c:\\src\\a.txt"; drive C: or A:).
    void write(const std::string& dosPath, const std::string& bytes);
    std::string read(const std::string& dosPath) const;
    void mkdir(const std::string& dosPath);
    void remove(const std::string& dosPath);
    // DOS attributes set through the DOS layer.
    void attrib(const std::string& dosPath, unsigned attributes);
    DosFacts facts(const std::string& dosPath);
    // Every file and directory below the folder of a DOS directory, as "name" or "name\",
    // relative to it, sorted.
    std::vector<std::string> tree(const std::string& dosDir) const;

    // The file list on the directory, with the named items selected (".." too).
    BrowserState* listOn(const std::string& dosDir, const std::vector<std::string>& selected);
    // The message box now shown: its text (lines joined by blanks), answered with the button
    // (129 OK, 130 Cancel, 134 Yes, 135 No). Empty when no box is up.
    std::string answer(WORD button);
    // Every box answered with the button until none is left; their texts.
    std::vector<std::string> answerAll(WORD button);

    std::filesystem::path rootA;
};

// Every name of `some` is among `all` (both sorted).
bool Holds(const std::vector<std::string>& all, const std::vector<std::string>& some);

constexpr WORD kOk = 129, kCancel = 130, kYes = 134, kNo = 135;

}  // namespace fileopstest
