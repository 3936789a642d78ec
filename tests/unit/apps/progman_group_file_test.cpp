// Program Manager's group files against genuine Windows 3.0 and 3.1 files: read whole, written
// back unchanged byte for byte, a change touching only what it changes, and the 64 KB limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/progman/group_file.h"

namespace apps_test {
namespace {

namespace fs = std::filesystem;
using progman::GroupFileContents;
using progman::GroupFileItem;

// Checks the group file reader and writer directly on bytes, without a session or windows. Files
// from the win30 and win31 folders are read into contents, changed in memory, written and read
// again, and the result is compared with the contents or with the original bytes. Comparing bytes
// also catches data that the reader drops without any field showing it. The last test builds its
// contents from nothing and lets them grow until the writer refuses.
const fs::path kInstallations = VANTRELL_INSTALLATIONS;

std::vector<BYTE> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> genuine_group_files() {
    std::vector<fs::path> files;
    // The extension is compared with its case, so only names ending in .GRP count.
    for (const char* windows : {"win30", "win31"})
        for (const auto& entry : fs::directory_iterator(kInstallations / windows))
            if (entry.path().extension() == ".GRP") files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes the tests take the files in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Uses EXPECT because the ASSERT macros can only stand in functions that return void. On a refused
// file the test is marked failed and goes on with empty contents, so a caller that indexes items
// should check their number first.
GroupFileContents read_contents(const std::vector<BYTE>& bytes) {
    std::optional<GroupFileContents> g = progman::read_group_file(bytes.data(), bytes.size());
    EXPECT_TRUE(g);
    return g ? *g : GroupFileContents{};
}

// Like read_contents: a refusal by the writer fails the test and answers an empty vector.
std::vector<BYTE> write(const GroupFileContents& g) {
    std::optional<std::vector<BYTE>> bytes = progman::write_group_file(g);
    EXPECT_TRUE(bytes);
    return bytes ? *bytes : std::vector<BYTE>{};
}

TEST(ProgmanGenuineFiles, EveryFileIsReadAndWrittenBackByteForByte) {
    std::vector<fs::path> files = genuine_group_files();
    // Fixes the number of files at 21, so that a folder with files missing fails here instead of
    // making the loop below shorter unnoticed.
    ASSERT_EQ(files.size(), 3u + 18u);
    for (const fs::path& file : files) {
        std::vector<BYTE> original = read_bytes(file);
        std::optional<GroupFileContents> g =
            progman::read_group_file(original.data(), original.size());
        // Must stop the test, as the lines below dereference g.
        ASSERT_TRUE(g) << file;
        EXPECT_FALSE(g->name.empty()) << file;
        EXPECT_FALSE(g->items.empty()) << file;
        for (const GroupFileItem& item : g->items) {
            EXPECT_FALSE(item.name.empty()) << file;
            EXPECT_FALSE(item.command.empty()) << file << " " << item.name;
        }
        EXPECT_EQ(write(*g), original) << file;
    }
}

TEST(ProgmanGenuineFiles, ItemsReadAsTheInstallationShowedThem) {
    GroupFileContents main31 = read_contents(read_bytes(kInstallations / "win31" / "MAIN.GRP"));
    EXPECT_EQ(main31.name, "Main");
    // Stops before items[6] is read from a shorter list.
    ASSERT_EQ(main31.items.size(), 8u);
    EXPECT_EQ(main31.items[6].name, "MS-DOS Prompt");
    EXPECT_EQ(main31.items[6].command, "DOSPRMPT.PIF");
    EXPECT_EQ(main31.items[6].icon_index, 9);

    // Tags of 3.1: the application directory goes in front, the working directory is the
    // directory the command field names.
    GroupFileContents tools = read_contents(read_bytes(kInstallations / "win31" / "PCTTOOLS.GRP"));
    EXPECT_EQ(tools.items[0].name, "Character Set");
    EXPECT_EQ(tools.items[0].command, "C:\\PCT\\pm4\\pm4.exe C:\\PCT\\pm4\\pgmkr_10.pm4");
    EXPECT_EQ(tools.items[0].directory, "C:\\PCT\\pm4");

    // 3.0 keeps empty slots in its item table.
    GroupFileContents main30 = read_contents(read_bytes(kInstallations / "win30" / "MAIN.GRP"));
    EXPECT_EQ(main30.items.size(), 6u);
    // Six items in 16 slots: the ten empty slots count in slot_count but give no entries in items.
    EXPECT_EQ(main30.shape.slot_count, 16);
    EXPECT_FALSE(main30.shape.has_tags);
}

// The group data after the checksum: all of a file without a tag section, which keeps one
// once an item has needed a tag.
std::vector<BYTE> group_data(const std::vector<BYTE>& file) {
    // Bytes 6 and 7 hold the size of the group data, low byte first: 0x34, 0x12 means 0x1234, or
    // 4660. It counts from the start of the file, while the copy begins at 6, after the checksum
    // in bytes 4 and 5. The smaller of this size and the file's own keeps the end inside the
    // vector.
    size_t size = file.size() < 8 ? 0 : size_t(file[6] | (file[7] << 8));
    return std::vector<BYTE>(file.begin() + 6, file.begin() + long(std::min(size, file.size())));
}

// A change, then its undoing: the file written after both must be the genuine one again, so
// the change touched nothing but itself.
struct ChangeCase {
    const char* what;
    void (*change)(GroupFileItem&);
    // When null, the test puts back the name, command, directory and position of the genuine item.
    // A change to any other field needs its own undo here.
    void (*undo)(GroupFileItem&);
};

const ChangeCase kChanges[] = {
    {"description", [](GroupFileItem& i) { i.name = "A much longer description than before"; },
     nullptr},
    {"command line", [](GroupFileItem& i) { i.command = "C:\\TOOLS\\EDIT.EXE /A"; }, nullptr},
    {"working directory", [](GroupFileItem& i) { i.directory = "D:\\WORK"; }, nullptr},
    {"shortcut key", [](GroupFileItem& i) { i.hot_key = 0x0641; },
     [](GroupFileItem& i) { i.hot_key = 0; }},
    {"run minimized", [](GroupFileItem& i) { i.minimized = !i.minimized; },
     [](GroupFileItem& i) { i.minimized = !i.minimized; }},
    {"place",
     [](GroupFileItem& i) {
         i.position = POINT{300, 200};
     },
     nullptr},
};

TEST(ProgmanGenuineFiles, ChangingOneItemKeepsTheRestOfTheFile) {
    for (const fs::path& file : genuine_group_files()) {
        const std::vector<BYTE> original = read_bytes(file);
        const GroupFileContents genuine = read_contents(original);
        // With 8 items this is index 4, so there are items on both sides whose data a wrong write
        // could disturb.
        const size_t middle = genuine.items.size() / 2;
        for (const ChangeCase& c : kChanges) {
            GroupFileContents changed = genuine;
            c.change(changed.items[middle]);
            std::vector<BYTE> written = write(changed);
            // Proves that the change reached the file. Without it a writer that ignored the field
            // could pass the byte comparison at the end.
            ASSERT_NE(written, original) << file << " " << c.what;
            GroupFileContents back = read_contents(written);
            ASSERT_EQ(back.items.size(), genuine.items.size()) << file << " " << c.what;
            const GroupFileItem& was = changed.items[middle];
            const GroupFileItem& is = back.items[middle];
            EXPECT_EQ(is.name, was.name) << file << " " << c.what;
            EXPECT_EQ(is.command, was.command) << file << " " << c.what;
            EXPECT_EQ(is.directory, was.directory) << file << " " << c.what;
            EXPECT_EQ(is.hot_key, was.hot_key) << file << " " << c.what;
            EXPECT_EQ(is.minimized, was.minimized) << file << " " << c.what;
            EXPECT_EQ(is.position.x, was.position.x) << file << " " << c.what;

            // Undone on what was read back, the file is the genuine one again.
            GroupFileItem& item = back.items[middle];
            if (c.undo) {
                c.undo(item);
            } else {
                const GroupFileItem& g = genuine.items[middle];
                item.name = g.name, item.command = g.command, item.directory = g.directory;
                item.position = g.position;
            }
            // A file that began without tags may keep a tag section after the undo, so there only
            // the group data can be equal.
            if (genuine.shape.has_tags)
                EXPECT_EQ(write(back), original) << file << " " << c.what;
            else
                EXPECT_EQ(group_data(write(back)), group_data(original)) << file << " " << c.what;
        }
    }
}

TEST(ProgmanGenuineFiles, DeletingAnItemKeepsTheOthersAndTheirTags) {
    const std::vector<BYTE> original = read_bytes(kInstallations / "win31" / "PCTTOOLS.GRP");
    GroupFileContents g = read_contents(original);
    GroupFileContents without = g;
    without.items.erase(without.items.begin() + 3);
    GroupFileContents back = read_contents(write(without));
    ASSERT_EQ(back.items.size(), g.items.size() - 1);
    // The deleted item leaves an empty slot behind; the table is not closed up.
    EXPECT_EQ(back.shape.slot_count, g.shape.slot_count) << "slots of the others stay";
    for (size_t i = 0; i < back.items.size(); i++) {
        // Skips the deleted item: index 2 is compared with the old 2, index 3 with the old 4.
        const GroupFileItem& was = g.items[i < 3 ? i : i + 1];
        const GroupFileItem& is = back.items[i];
        EXPECT_EQ(is.slot, was.slot);
        EXPECT_EQ(is.name, was.name);
        EXPECT_EQ(is.command, was.command);
        EXPECT_EQ(is.directory, was.directory);
        EXPECT_EQ(is.icon_header, was.icon_header);
        EXPECT_EQ(is.and_plane, was.and_plane);
        EXPECT_EQ(is.xor_plane, was.xor_plane);
    }
    // A new item takes the free slot and is written after the file's own data.
    GroupFileItem added;
    added.name = "New";
    added.command = "NEW.EXE";
    // Appended last, yet expected at index 3 when read again: writing gives it the slot that the
    // deletion freed, and items are read in slot order.
    back.items.push_back(added);
    GroupFileContents again = read_contents(write(back));
    ASSERT_EQ(again.items.size(), g.items.size());
    EXPECT_EQ(again.items[3].name, "New");
    EXPECT_EQ(again.items[3].slot, g.items[3].slot);
}

// A genuine file with a tag this program does not know, before the end tag.
std::vector<BYTE> with_unknown_tag(std::vector<BYTE> file) {
    size_t end = file.size() - 6;  // the end tag closes the file
    // Ten bytes, the last four being the letters DATA, which the test searches for later.
    const std::vector<BYTE> tag{0x42, 0x81, 0x02, 0x00, 0x0A, 0x00, 'D', 'A', 'T', 'A'};
    file.insert(file.begin() + long(end), tag.begin(), tag.end());
    // Clears the old checksum so that it cannot enter the new sum, which is then stored low byte
    // first: 0x1234 becomes 0x34 in byte 4 and 0x12 in byte 5.
    file[4] = file[5] = 0;
    WORD sum = progman::group_file_checksum(file.data(), file.size());
    file[4] = BYTE(sum), file[5] = BYTE(sum >> 8);
    return file;
}

TEST(ProgmanGenuineFiles, UnknownTagsAreCarriedOver) {
    std::vector<BYTE> original =
        with_unknown_tag(read_bytes(kInstallations / "win31" / "GAMES.GRP"));
    GroupFileContents g = read_contents(original);
    ASSERT_FALSE(g.items.empty());
    EXPECT_EQ(write(g), original);
    // The renaming makes the writer produce a different file, so the tag has to survive a real
    // change and not just a round trip.
    g.items[0].name = "Renamed";
    std::vector<BYTE> changed = write(g);
    const std::string marker = "DATA";
    auto found = std::search(changed.begin(), changed.end(), marker.begin(), marker.end());
    ASSERT_NE(found, changed.end());
    // The letters begin six bytes into the tag, so these two are its first bytes.
    EXPECT_EQ(*(found - 6), 0x42);
    EXPECT_EQ(*(found - 5), 0x81);
}

TEST(ProgmanGenuineFiles, AThreeZeroFileGetsTagsOnlyWhenAnItemNeedsOne) {
    const std::vector<BYTE> original = read_bytes(kInstallations / "win30" / "GAMES.GRP");
    GroupFileContents g = read_contents(original);
    g.items[0].name = "Renamed";
    EXPECT_FALSE(read_contents(write(g)).shape.has_tags);
    // Added to the renaming, which needed no tag by itself; running minimized is what brings the
    // tag section in.
    g.items[0].minimized = true;
    GroupFileContents back = read_contents(write(g));
    EXPECT_TRUE(back.shape.has_tags);
    EXPECT_TRUE(back.items[0].minimized);
}

// Items as Program Manager adds them: each with its 16-colour icon, about 700 bytes.
GroupFileItem numbered_item(int n) {
    GroupFileItem item;
    item.name = "Program " + std::to_string(n);
    item.command = "C:\\APPS\\PROGRAM" + std::to_string(n) + ".EXE";
    // A 32 by 32 icon has 1024 pixels: one bit each makes 128 bytes for this mask, four bits each
    // make 512 for the colours.
    item.and_plane.assign(128, 0);
    // Filled with the item's number, so that a picture stored with the wrong item shows up.
    item.xor_plane.assign(512, BYTE(n));
    return item;
}

TEST(ProgmanGroupFileLimit, TheWriterRefusesAFileLargerThanTheFormatHolds) {
    GroupFileContents g;
    g.name = "Full";
    std::vector<BYTE> last_fitting;
    int items = 0;
    // Counts the items that fitted. When the loop breaks, g holds one more, the refused one, while
    // last_fitting is the file written before it.
    for (;; items++) {
        g.items.push_back(numbered_item(items));
        std::optional<std::vector<BYTE>> bytes = progman::write_group_file(g);
        if (!bytes) break;
        last_fitting = *bytes;
        ASSERT_LT(items, 200) << "the writer never refused";
    }
    // The pictures of 81 items take 81 * 640 = 51,840 bytes, so a writer that refuses far too
    // early fails here.
    EXPECT_GT(items, 80);
    EXPECT_LE(last_fitting.size(), progman::kMaxGroupFileSize);
    GroupFileContents back = read_contents(last_fitting);
    EXPECT_EQ(back.items.size(), size_t(items));
    // Numbers start at 0: if 90 items fitted, the last one is "Program 89".
    EXPECT_EQ(back.items.back().name, "Program " + std::to_string(items - 1));
    EXPECT_EQ(back.items.back().xor_plane, std::vector<BYTE>(512, BYTE(items - 1)));
}

}  // namespace
}  // namespace apps_test
