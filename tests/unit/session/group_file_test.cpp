// Program Manager group files: the writer's layout as readers of the 3.1 format see it, the
// checksum, round trips, a hand-built image, and damaged files.
#include "apps/progman/group_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using progman::GroupFileContents;
using progman::GroupFileItem;

// Words are stored low byte first: the bytes 34 12 give 0x1234. at() throws for an offset outside
// the image, so a wrong offset fails the test instead of reading stray memory.
WORD word_at(const std::vector<BYTE>& f, size_t at) {
    return WORD(f.at(at) | (f.at(at + 1) << 8));
}
// Reads up to the NUL and doesn't check the offset, so use it only where the image is known to
// hold a terminated string.
std::string text_at(const std::vector<BYTE>& f, size_t at) {
    return std::string(reinterpret_cast<const char*>(f.data() + at));
}

// Builds a byte image field by field.
struct Image {
    std::vector<BYTE> bytes;
    void word(WORD w) {
        bytes.push_back(BYTE(w));
        bytes.push_back(BYTE(w >> 8));
    }
    void text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    // Overwrites a word that is already in the image; it doesn't grow it. The builders append a
    // zero first and patch the offset in once it is known.
    void set(size_t at, WORD w) {
        bytes[at] = BYTE(w);
        bytes[at + 1] = BYTE(w >> 8);
    }
    // The checksum field at offset 4 must be zero while the sum is taken. Afterwards the words of
    // the whole image add up to zero. Any later change to the bytes breaks that, so sealing comes
    // last.
    void seal() {
        set(4, 0);
        set(4, progman::group_file_checksum(bytes.data(), bytes.size()));
    }
};

// Two contrasting items: one with little more than names and a position, one with a working
// directory, arguments, a hot key, the minimized flag and its own picture. Their slots are 0 and
// 2, so the gap must survive as well.
GroupFileContents sample() {
    GroupFileContents g;
    g.name = "Accessories";
    g.show = 2;
    g.normal = RECT{10, 20, 400, 300};
    g.icon = POINT{-1, -1};
    GroupFileItem notepad;
    notepad.name = "Notepad";
    notepad.command = "C:\\WINDOWS\\NOTEPAD.EXE";
    notepad.icon_path = "C:\\WINDOWS\\NOTEPAD.EXE";
    notepad.position = POINT{16, 8};
    GroupFileItem letter;
    letter.name = "Letter";
    letter.command = "C:\\WINDOWS\\WRITE.EXE C:\\DOCS\\LETTER.WRI";
    letter.directory = "C:\\DOCS";
    letter.icon_path = "C:\\WINDOWS\\WRITE.EXE";
    letter.icon_index = 1;
    letter.hot_key = 0x0652;  // Ctrl+Alt+R in Program Manager's form
    letter.minimized = true;
    letter.position = POINT{91, 8};
    letter.and_plane.assign(128, 0xF0);
    letter.xor_plane.assign(512, 0x3C);
    notepad.slot = 0;
    letter.slot = 2;  // slot 1 stays empty
    g.items = {notepad, letter};
    return g;
}

TEST(GroupFile, WriterLaysOutTheFieldsWhereThreeOneReadersLook) {
    std::vector<BYTE> f = progman::write_group_file(sample()).value();
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "PMCC");
    EXPECT_EQ(progman::group_file_checksum(f.data(), f.size()), 0) << "words add up to zero";
    // The word at offset 22 is the offset of the group's name, counted from the start of the file.
    EXPECT_EQ(text_at(f, word_at(f, 22)), "Accessories");
    EXPECT_EQ(word_at(f, 8), 2);
    EXPECT_EQ(word_at(f, 32), 3) << "item slots";
    // The slot table starts at offset 34 with one word for each slot: slot 0 at 34, slot 1 at 36,
    // slot 2 at 38. An empty slot holds 0 rather than being left out.
    EXPECT_EQ(word_at(f, 36), 0) << "the empty slot";
    size_t first = word_at(f, 34), third = word_at(f, 38);
    // Inside an item record, the word at 18 is the offset of the name and the word at 20 that of
    // the command line.
    EXPECT_EQ(text_at(f, word_at(f, first + 18)), "Notepad");
    EXPECT_EQ(text_at(f, word_at(f, first + 20)), "C:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_EQ(text_at(f, word_at(f, third + 18)), "Letter");
    EXPECT_EQ(text_at(f, word_at(f, third + 20)), "C:\\DOCS\\WRITE.EXE C:\\DOCS\\LETTER.WRI")
        << "the working directory stands in front of the program's name";

    // The word at offset 6 gives the size of the group proper, which is also where the tags begin.
    size_t tags = word_at(f, 6);
    ASSERT_LT(tags + 6, f.size());
    EXPECT_EQ(word_at(f, tags), 0x8000);
    // A tag has a six-byte header of id, item and length, so its data starts at 6.
    EXPECT_EQ(std::string(f.begin() + long(tags) + 6, f.begin() + long(tags) + 10), "PMCC");
    struct Tag {
        WORD id, item;
        std::string text;
    };
    std::vector<Tag> seen;
    // The length in a tag includes its header, so adding it leads to the next tag. The walk stops
    // at the end tag 0xFFFF before using its length, which may be 0 and would never move on.
    for (size_t at = tags; at + 6 <= f.size();) {
        Tag t{word_at(f, at), word_at(f, at + 2), ""};
        if (t.id == 0x8101) t.text = text_at(f, at + 6);
        seen.push_back(t);
        if (t.id == 0xFFFF) break;
        at += word_at(f, at + 4);
    }
    // The opening tag, three tags for the second item and the end tag. The first item has no
    // directory, hot key or minimized flag and adds none.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[1].id, 0x8101);
    // Tags name an item by its slot, so this is 2 although the item is the second in the list.
    EXPECT_EQ(seen[1].item, 2);
    // The program's real directory is kept here, because the command line in the item record has
    // the working directory in its place. A reader needs both to restore "C:\WINDOWS\WRITE.EXE"
    // and "C:\DOCS".
    EXPECT_EQ(seen[1].text, "C:\\WINDOWS\\");
    EXPECT_EQ(seen[2].id, 0x8102);
    EXPECT_EQ(seen[3].id, 0x8103);
    EXPECT_EQ(seen[3].item, 2);
    EXPECT_EQ(seen[4].id, 0xFFFF);
}

TEST(GroupFile, RoundTripKeepsEverySlotAndField) {
    GroupFileContents g = sample();
    std::vector<BYTE> f = progman::write_group_file(g).value();
    std::optional<GroupFileContents> back = progman::read_group_file(f.data(), f.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, g.name);
    EXPECT_EQ(back->show, g.show);
    EXPECT_EQ(back->normal.right, 400);
    EXPECT_EQ(back->icon.x, -1);
    ASSERT_EQ(back->items.size(), 2u);
    // The slot count covers the empty slot too, while the item list holds only the two filled
    // ones.
    EXPECT_EQ(back->shape.slot_count, 3);
    for (size_t i : {0u, 1u}) {
        const GroupFileItem &a = g.items[i], &b = back->items[i];
        EXPECT_EQ(b.slot, a.slot);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.command, a.command);
        EXPECT_EQ(b.directory, a.directory);
        EXPECT_EQ(b.icon_path, a.icon_path);
        EXPECT_EQ(b.icon_index, a.icon_index);
        EXPECT_EQ(b.position.x, a.position.x);
        EXPECT_EQ(b.hot_key, a.hot_key);
        EXPECT_EQ(b.minimized, a.minimized);
        // The first item was written without planes, yet both planes come back at full size. That
        // is why only the second item's picture is compared byte for byte, below.
        EXPECT_EQ(b.and_plane.size(), 128u);
        EXPECT_EQ(b.xor_plane.size(), 512u);
    }
    EXPECT_EQ(back->items[1].xor_plane, g.items[1].xor_plane);
}

TEST(GroupFile, WorkingDirectoryAtADriveRootRoundTrips) {
    GroupFileContents g;
    g.name = "Root";
    GroupFileItem i;
    i.name = "Tool";
    i.command = "TOOL.EXE /Q";
    // A drive root is the one directory whose closing backslash must stay: "C:\WORK" is read back
    // without one, but "A:" alone would mean something else than "A:\".
    i.directory = "A:\\";
    g.items = {i};
    std::vector<BYTE> f = progman::write_group_file(g).value();
    std::optional<GroupFileContents> back = progman::read_group_file(f.data(), f.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->items[0].command, "TOOL.EXE /Q");
    EXPECT_EQ(back->items[0].directory, "A:\\");
}

// A 3.1 file put together by hand: header, item table of one slot, one item, tags.
Image hand_built() {
    // The header takes 36 bytes, so "Hand" lies at 36, the item record at 41, "Editor" at 65, the
    // command line at 72, the empty string at 102 and the tags at 103. Offsets are written as
    // zeros and patched when the part they point to is appended.
    Image im;
    for (char c : std::string("PMCC")) im.bytes.push_back(BYTE(c));
    im.word(0);  // checksum
    im.word(0);  // group size, set below
    im.word(1);  // normal
    for (int i = 0; i < 6; ++i) im.word(0);
    im.word(0);  // name offset
    im.word(96), im.word(96);
    im.bytes.push_back(4), im.bytes.push_back(1);
    im.word(0);
    im.word(1);  // one slot
    im.word(0);  // its record
    im.set(22, WORD(im.bytes.size()));
    im.text("Hand");
    size_t record = im.bytes.size();
    im.set(34, WORD(record));
    // The record is 24 bytes long. Its words at 18, 20 and 22 are then pointed at the three
    // strings that follow.
    for (int i = 0; i < 12; ++i) im.word(0);
    im.set(record + 18, WORD(im.bytes.size()));
    im.text("Editor");
    im.set(record + 20, WORD(im.bytes.size()));
    // Stored as the 3.1 format has it, with the working directory before the program name. The
    // 0x8101 tag below supplies the program's own directory.
    im.text("C:\\WORK\\NOTEPAD.EXE NOTES.TXT");
    im.set(record + 22, WORD(im.bytes.size()));
    im.text("");
    im.set(6, WORD(im.bytes.size()));
    im.word(0x8000), im.word(0xFFFF), im.word(10);
    for (char c : std::string("PMCC")) im.bytes.push_back(BYTE(c));
    // The length is the 6 header bytes plus 12 for the 11 characters of the directory and their
    // NUL.
    im.word(0x8101), im.word(0), im.word(6 + 12);
    im.text("C:\\WINDOWS\\");
    // This tag has no data: its presence alone marks the item as minimized.
    im.word(0x8103), im.word(0), im.word(6);
    im.word(0xFFFF), im.word(0xFFFF), im.word(0);
    im.seal();
    return im;
}

TEST(GroupFile, ReadsAHandBuiltImage) {
    Image im = hand_built();
    std::optional<GroupFileContents> g = progman::read_group_file(im.bytes.data(), im.bytes.size());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name, "Hand");
    ASSERT_EQ(g->items.size(), 1u);
    EXPECT_EQ(g->items[0].name, "Editor");
    EXPECT_EQ(g->items[0].command, "C:\\WINDOWS\\NOTEPAD.EXE NOTES.TXT");
    EXPECT_EQ(g->items[0].directory, "C:\\WORK");
    EXPECT_TRUE(g->items[0].minimized);
}

TEST(GroupFile, FileWithoutTagsIsReadAsThreeZeroWrote) {
    Image im = hand_built();
    // Cuts the image at 103, where the tags begin. Nothing then says that "C:\WORK\" is a working
    // directory, so it stays part of the command, the directory is empty and the item isn't
    // minimized.
    im.bytes.resize(word_at(im.bytes, 6));
    im.seal();
    std::optional<GroupFileContents> g = progman::read_group_file(im.bytes.data(), im.bytes.size());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->items[0].command, "C:\\WORK\\NOTEPAD.EXE NOTES.TXT");
    EXPECT_EQ(g->items[0].directory, "");
    EXPECT_FALSE(g->items[0].minimized);
}

TEST(GroupFile, DamagedFilesAreRefused) {
    // Apart from "checksum" and "too short", each case seals the image again after the damage.
    // Otherwise the wrong checksum alone would cause the refusal and the check under test would
    // never be reached.
    struct Case {
        const char* what;
        void (*damage)(Image&);
    } cases[] = {
        {"signature", [](Image& im) { im.bytes[0] = 'X', im.seal(); }},
        {"checksum", [](Image& im) { im.bytes[24] ^= 1; }},
        {"name offset past the end", [](Image& im) { im.set(22, 0xFFF0), im.seal(); }},
        {"item offset past the end", [](Image& im) { im.set(34, 0xFFF0), im.seal(); }},
        {"string without its NUL",
         [](Image& im) {
             // The command line starts at 72, so the file ends at 75, just after "C:\", with no
             // NUL to close the string.
             im.bytes.resize(size_t(word_at(im.bytes, word_at(im.bytes, 34) + 20) + 3));
             im.seal();
         }},
        {"tag shorter than its header",
         [](Image& im) { im.set(word_at(im.bytes, 6) + 10 + 4, 2), im.seal(); }},
        {"picture past the end",
         [](Image& im) {
             // The record is at 41 and the file is 143 bytes long. The picture is declared as 512
             // bytes starting at 43, far past the end.
             const size_t record = word_at(im.bytes, 34);
             im.set(record + 10, 512), im.set(record + 16, WORD(im.bytes.size() - 100));
             im.seal();
         }},
        {"too short", [](Image& im) { im.bytes.resize(20); }},
    };
    // A group's window is read without its items: it refuses what the whole reading refuses.
    for (const Case& k : cases) {
        // A new image for each case, so damage doesn't add up.
        Image im = hand_built();
        k.damage(im);
        EXPECT_FALSE(progman::read_group_file(im.bytes.data(), im.bytes.size())) << k.what;
        EXPECT_FALSE(progman::read_group_window(im.bytes.data(), im.bytes.size())) << k.what;
    }
    EXPECT_FALSE(progman::read_group_file(nullptr, 0));
    EXPECT_FALSE(progman::read_group_window(nullptr, 0));
    // The undamaged image shows that the window reader doesn't simply refuse everything. It
    // returns the name and show state, and leaves the item list empty.
    Image sound = hand_built();
    std::optional<GroupFileContents> window =
        progman::read_group_window(sound.bytes.data(), sound.bytes.size());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->name, "Hand");
    EXPECT_EQ(window->show, 1);
    EXPECT_TRUE(window->items.empty());
}

}  // namespace
