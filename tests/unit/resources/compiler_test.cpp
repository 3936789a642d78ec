// The resource compiler: the sample script's resources byte for byte where the format is small
// enough to check by hand, and a table of broken scripts and images with their messages.
#include "rc/compiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/resource_formats.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Compiles resource scripts and compares the result with hand-written bytes, parsed templates or
// exact error texts. The sample script is compiled once and shared by the SampleScript tests,
// which look resources up by type number and name and either compare raw bytes or pass them to the
// kernel's parsers. ScriptFiles tests write small scripts, headers and images to a directory of
// their own and compile those, mostly to check the file, line and message of an error. The last
// test runs the command-line tool as a separate process. The sample directory comes from a macro
// that the build must define.
const std::string kSampleDir = RESOURCES_SAMPLE_DIR;

// Compares the type by number only, so a resource whose type is given by name is not told apart
// here. The pointer refers into r and is valid only while r lives unchanged; null means not found.
const vrc::CompiledResource* find(const vrc::CompileResult& r, std::uint16_t type,
                                  const vrc::ResourceKey& name) {
    for (const auto& res : r.resources)
        if (res.type.number == type && res.name == name) return &res;
    return nullptr;
}

// Builds one record: the head values cut to bytes, the characters of s, then a terminating zero.
// An empty head gives just the terminated string.
Bytes text_bytes(std::initializer_list<int> head, const char* s) {
    Bytes b(head.begin(), head.end());
    for (; *s; ++s) b.push_back(static_cast<std::uint8_t>(*s));
    b.push_back(0);
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The compile result is made once for the whole suite, and the tests must only read it.
class SampleScript : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A failed compile still leaves a result here, so the first test can show its error text
        // while the others report missing resources.
        result_ = new vrc::CompileResult(vrc::compile_rc_file(kSampleDir + "/sample.rc", {}));
    }
    static void TearDownTestSuite() { delete result_; }

    const Bytes& bytes(std::uint16_t type, const vrc::ResourceKey& name) {
        const vrc::CompiledResource* r = find(*result_, type, name);
        if (!r) {
            ADD_FAILURE() << "resource missing";
            // The function returns a reference, so the empty answer must outlive the call. The
            // failure is already recorded, and the caller goes on with no bytes.
            static const Bytes none;
            return none;
        }
        return r->bytes;
    }
    session::DialogTemplate dialog(const vrc::ResourceKey& name) {
        const Bytes& b = bytes(5, name);
        session::DialogTemplate d;
        // EXPECT is used because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(session::parse_dialog_template(b.data(), b.size(), &d));
        return d;
    }

    static vrc::CompileResult* result_;
};
vrc::CompileResult* SampleScript::result_ = nullptr;

TEST_F(SampleScript, Compiles_AndListsItsInputs) {
    ASSERT_TRUE(result_->ok) << result_->error;
    std::vector<std::string> names;
    for (const auto& f : result_->inputs) names.push_back(fs::path(f).filename().string());
    // Only file names are compared, so the directory does not matter, and further inputs would not
    // fail the test. The header and the images must be listed as well as the script.
    for (const char* expected :
         {"sample.rc", "sample_ids.h", "bitmap.xpm", "icon.xpm", "cursor.xpm"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

TEST_F(SampleScript, SmallDialog_IsTheWindows31Template) {
    // Numbers are little-endian. The header is the style 0x80000000, a one-byte count of 1
    // control, then x 1, y 2, width 30 and height 20. The control starts with its position and
    // size, 3, 4, 20, 10, then id 1, style 0x50010000 and class code 0x80 for a button; the last
    // zero after "OK" says that no extra data follows.
    Bytes expected = concat({
        {0x00, 0x00, 0x00, 0x80, 0x01, 0x01, 0x00, 0x02, 0x00, 0x1E, 0x00, 0x14, 0x00},
        {0x00, 0x00, 0x00},  // no menu, dialog class, no caption
        {0x03, 0x00, 0x04, 0x00, 0x14, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x50, 0x80},
        text_bytes({}, "OK"),
        {0x00},
    });
    EXPECT_EQ(bytes(5, {0, "SMALL"}), expected);
}

TEST_F(SampleScript, SmallMenu_IsTheWindows31Template) {
    // After a four-byte header each item is flags, id and text, but a popup has no id. Flag 0x80
    // marks the last item of its level: it is in 0x88 for "E&xit", which closes the popup, and in
    // 0x4080 for "&Help", which closes the menu bar.
    Bytes expected = concat({
        {0x00, 0x00, 0x00, 0x00},
        text_bytes({0x10, 0x00}, "&File"),
        text_bytes({0x00, 0x00, 0x01, 0x00}, "&New"),
        {0x00, 0x00, 0x00, 0x00, 0x00},  // separator
        text_bytes({0x88, 0x00, 0x02, 0x00}, "E&xit"),
        text_bytes({0x80, 0x40, 0x03, 0x00}, "&Help"),
    });
    EXPECT_EQ(bytes(4, {0, "SMALLMENU"}), expected);
}

TEST_F(SampleScript, SmallAccelerators_AreFiveByteEntriesWithTheLastMarked) {
    // Each entry is a flag byte, a key word and an id word. 0x8F is 0x80 for the last entry plus
    // VIRTKEY 1, NOINVERT 2, SHIFT 4 and CONTROL 8. With VIRTKEY the letter "x" is stored as the
    // capital 0x58, whereas the plain character "a" stays 0x61.
    Bytes expected = {0x01, 0x70, 0x00, 0x00, 0x40,   // VK_F1 VIRTKEY -> 16384
                      0x00, 0x03, 0x00, 0x0A, 0x00,   // "^C" -> Ctrl+C character
                      0x10, 0x61, 0x00, 0x0B, 0x00,   // "a" ALT
                      0x8F, 0x58, 0x00, 0x0C, 0x00};  // "x" VIRTKEY SHIFT CONTROL NOINVERT, last
    EXPECT_EQ(bytes(9, {0, "SMALLKEYS"}), expected);
}

TEST_F(SampleScript, NumberedAccelerators_AsciiAndAltVirtualKey) {
    // The first entry is the character 0x41 with id 20. The second has flags 0x91, which is last,
    // ALT and VIRTKEY, then key 0x2E and id 21.
    Bytes expected = {0x00, 0x41, 0x00, 0x14, 0x00, 0x91, 0x2E, 0x00, 0x15, 0x00};
    EXPECT_EQ(bytes(9, {300, ""}), expected);
}

TEST_F(SampleScript, Dialog_HeaderStatements) {
    session::DialogTemplate d = dialog({0, "EVERYTHING"});
    EXPECT_EQ(d.style, 0x80C800C0u);  // DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_SETFONT
    EXPECT_EQ(d.exstyle, 0x00000008u);
    EXPECT_EQ(d.caption, "Sample \"Dialog\"");
    EXPECT_TRUE(d.has_font);
    EXPECT_EQ(d.point_size, 8);
    EXPECT_EQ(d.face, "Helv");
    EXPECT_EQ(d.class_name, "SAMPLECLASS");
    // The menu reference is either a number or a name. Here it must be a name, so is_ordinal is
    // false and text holds it; the dialog numbered 200 covers the other form.
    ASSERT_TRUE(d.has_menu);
    EXPECT_FALSE(d.menu.is_ordinal);
    EXPECT_EQ(d.menu.text, "SMALLMENU");
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.cy, 150);
    // The same count as the rows of the control table in the test of control statements; a control
    // added to the sample changes both.
    EXPECT_EQ(d.items.size(), 18u);
}

TEST_F(SampleScript, Dialog_WithoutStyle_HasTheDefaultStylePlusCaption_AndMenuByNumber) {
    session::DialogTemplate d = dialog({200, ""});
    // The default 0x80880000 is combined with WS_CAPTION, 0x00C00000, because a caption is given;
    // the border bit is already part of WS_CAPTION.
    EXPECT_EQ(d.style, 0x80C80000u);  // WS_POPUP|WS_BORDER|WS_SYSMENU, then WS_CAPTION
    EXPECT_FALSE(d.has_font);
    ASSERT_TRUE(d.has_menu);
    EXPECT_TRUE(d.menu.is_ordinal);
    EXPECT_EQ(d.menu.ordinal, 300);
    EXPECT_TRUE(d.items.empty());
}

struct ControlCase {
    WORD id;
    BYTE class_code;
    const char* class_name;
    DWORD style;
    DWORD exstyle;
    // Null means that the control's text is an ordinal, which the loop expects to be 3.
    const char* text;
};

TEST_F(SampleScript, Dialog_ControlStatementsGiveTheirClassAndDefaultStyles) {
    // Rows follow the order of the controls in the script, since they are compared by index. All
    // styles include 0x50000000, WS_CHILD and WS_VISIBLE. The combo box shows why its type must
    // replace the default: CBS_SIMPLE 1 combined with the given 2 would make 3, a different kind
    // of combo box. An id of -1 is stored as 0xFFFF.
    const ControlCase cases[] = {
        {0xFFFF, 0x82, "STATIC", 0x50020000, 0, "&Name:"},   // LTEXT: SS_LEFT|WS_GROUP
        {101, 0x82, "STATIC", 0x50020002, 0, "Right"},       // RTEXT
        {102, 0x82, "STATIC", 0x50020081, 0, "Centre"},      // CTEXT + SS_NOPREFIX
        {103, 0x80, "BUTTON", 0x50010000, 0, "Push"},        // PUSHBUTTON
        {1, 0x80, "BUTTON", 0x50010001, 0, "Default"},       // DEFPUSHBUTTON
        {104, 0x80, "BUTTON", 0x50010002, 0, "Check"},       // CHECKBOX
        {105, 0x80, "BUTTON", 0x50010003, 0, "Auto check"},  // AUTOCHECKBOX
        {106, 0x80, "BUTTON", 0x50030004, 0, "Radio"},       // RADIOBUTTON + WS_GROUP
        {107, 0x80, "BUTTON", 0x50010009, 0, "Auto radio"},  // AUTORADIOBUTTON
        {108, 0x80, "BUTTON", 0x50000007, 0, "Group"},       // GROUPBOX
        {0x401, 0x81, "EDIT", 0x50010080, 0x4, ""},          // EDITTEXT, NOT WS_BORDER
        {0x402, 0x83, "LISTBOX", 0x50A00013, 0, ""},         // LISTBOX + own styles
        {109, 0x85, "COMBOBOX", 0x50210002, 0, ""},   // COMBOBOX: a given type replaces CBS_SIMPLE
        {110, 0x84, "SCROLLBAR", 0x50000000, 0, ""},  // SCROLLBAR
        {111, 0x82, "STATIC", 0x50000003, 0, " VANTRELL"},  // ICON
        {112, 0x82, "STATIC", 0x50800003, 0, nullptr},      // ICON by ordinal 3
        {113, 0x00, "LMENU", 0x50010001, 0, "Custom"},      // CONTROL, own class
        {114, 0x80, "BUTTON", 0x5000000B, 0x20, ""},        // CONTROL, predefined
    };
    session::DialogTemplate d = dialog({0, "EVERYTHING"});
    // Stops the test when the counts differ, as the loop would otherwise index past the end of
    // d.items.
    ASSERT_EQ(d.items.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto& item = d.items[i];
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.class_code, c.class_code);
        EXPECT_EQ(item.class_name, c.class_name);
        EXPECT_EQ(item.style, c.style);
        EXPECT_EQ(item.exstyle, c.exstyle);
        if (c.text) {
            EXPECT_FALSE(item.text.is_ordinal);
            EXPECT_EQ(item.text.text, c.text);
        } else {
            EXPECT_TRUE(item.text.is_ordinal);
            EXPECT_EQ(item.text.ordinal, 3);
        }
    }
    // Item 10 is the EDITTEXT row and item 14 the first ICON row of the table above.
    EXPECT_EQ(d.items[10].x, 50);
    EXPECT_EQ(d.items[10].cx, 60);
    EXPECT_EQ(d.items[14].cx, 0);  // ICON without a size
}

TEST_F(SampleScript, Menu_NestedPopupsAndOptions_QuotedNameKeepsItsSpace) {
    // The name begins with a space, and the lookup would fail if the compiler trimmed quoted
    // names.
    const Bytes& b = bytes(4, {0, " VANTRELL"});
    std::vector<session::MenuTemplateItem> menu;
    ASSERT_TRUE(session::parse_menu_template(b.data(), b.size(), &menu));
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].flags, 0x11);  // MF_POPUP | MF_GRAYED
    EXPECT_EQ(menu[0].text, "&Options");
    ASSERT_EQ(menu[0].items.size(), 2u);
    EXPECT_EQ(menu[0].items[0].text, "&Open...\tCtrl+O");
    EXPECT_EQ(menu[0].items[0].id, 0x101);
    EXPECT_EQ(menu[0].items[0].flags, 0x02);  // INACTIVE = MF_DISABLED
    const auto& more = menu[0].items[1];
    ASSERT_EQ(more.items.size(), 2u);
    EXPECT_EQ(more.items[0].flags, 0x40);
    // This is the last item of its popup, yet the flags are only 0x21: the parser takes the end
    // mark 0x80 out of what it returns.
    EXPECT_EQ(more.items[1].flags, 0x21);
    EXPECT_EQ(menu[1].id, 0x102);
}

TEST_F(SampleScript, StringTables_AreBlocksOfSixteenCountedStrings) {
    // Strings are grouped by id: block id / 16 + 1, slot id % 16. So id 1 is in block 1 and id 17
    // is in slot 1 of block 2.
    Bytes block1 = bytes(6, {1, ""});
    // Each of the 16 slots has a count byte, even when empty, and there are no terminators: 16
    // counts plus texts of 14 and 21 characters. That puts the count for id 2 at offset 16 and the
    // one for id 3 at 38.
    ASSERT_EQ(block1.size(), 16u + 14u + 21u);
    EXPECT_EQ(block1[0], 0);  // id 0 unused
    EXPECT_EQ(block1[1], 14);
    EXPECT_EQ(std::string(block1.begin() + 2, block1.begin() + 16), "Hello, \"world\"");
    EXPECT_EQ(block1[16], 21);
    EXPECT_EQ(std::string(block1.begin() + 17, block1.begin() + 38), "Name:\tValue\nNext line");
    EXPECT_EQ(block1[38], 0);  // id 3
    Bytes block2 = bytes(6, {2, ""});
    // Slot 0, id 16, is empty and takes one byte, so the count for id 17 is at offset 1 and its
    // text runs from 2 to 29.
    EXPECT_EQ(block2[1], 28);      // id 17
    EXPECT_EQ(block2[2 + 28], 0);  // id 18, empty
}

TEST_F(SampleScript, Images_PixelsMaskAndHotSpot) {
    struct Case {
        std::uint16_t type;
        vrc::ResourceKey name;
        int width, height;
        POINT hot;
        std::vector<DWORD> pixels;
        std::vector<BYTE> mask;
    };
    // Pixels and mask hold one entry per pixel, width times height. A mask entry of 1 marks a
    // transparent pixel, whose colour is stored as 0. The first two rows expect the same picture
    // under a name and under a number, and only the cursor has a hot spot other than 0, 0.
    const Case cases[] = {
        {2,
         {0, "MONO"},
         3,
         2,
         {0, 0},
         {0x000000, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0x000000},
         {0, 0, 0, 0, 0, 0}},
        {2,
         {7, ""},
         3,
         2,
         {0, 0},
         {0x000000, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0x000000},
         {0, 0, 0, 0, 0, 0}},
        {3, {0, " VANTRELL"}, 2, 2, {0, 0}, {0, 0x0000FF, 0x008000, 0}, {1, 0, 0, 1}},
        {1, {0, "HAND"}, 3, 3, {1, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.name.empty() ? std::to_string(c.name.number) : c.name.name);
        const Bytes& b = bytes(c.type, c.name);
        session::PixelImage image;
        // The parse must succeed before the fields of image mean anything, so a failure ends the
        // test here.
        ASSERT_TRUE(session::parse_pixel_image(b.data(), b.size(), &image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.hot_spot.x, c.hot.x);
        EXPECT_EQ(image.hot_spot.y, c.hot.y);
        EXPECT_EQ(image.pixels, c.pixels);
        EXPECT_EQ(image.mask, c.mask);
    }
}

TEST(ResourceCompiler, GeneratedSource_DefinesTheTable) {
    // The first name contains a quote, which would end the generated string literal if copied as
    // it is. The second resource has no bytes but must still get an entry, with length 0.
    std::vector<vrc::CompiledResource> resources = {
        {{5, ""}, {0, "A\"B"}, {0x01, 0xFF}},
        {{6, ""}, {3, ""}, {}},
    };
    std::string src = vrc::generate_table_source(resources, "demo_resources", "demo.rc");
    EXPECT_NE(src.find("#include \"kernel/resource.h\""), std::string::npos);
    // The quote is written as \042. An octal escape ends after three digits, so the "B" after it
    // cannot be read as part of it, as it would be in a hexadecimal escape.
    EXPECT_NE(src.find("{{5, nullptr}, {0, \"A\\042B\"}, data0, 2}"), std::string::npos) << src;
    EXPECT_NE(src.find("{{6, nullptr}, {3, nullptr}, data1, 0}"), std::string::npos) << src;
    EXPECT_NE(src.find("const session::ResourceTable demo_resources = {entries, 2};"),
              std::string::npos);
}

// ---- Broken inputs ----

class ScriptFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        dir_ = fs::temp_directory_path() /
               ("vrc-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a directory left by an aborted run is cleared
        // first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        // Binary mode keeps the line ends as given. The stream is a temporary that closes at the
        // end of the statement, so the file is complete before anyone reads it; an existing file
        // of that name is replaced.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path dir_;
};

struct BrokenCase {
    const char* script;
    const char* where;  // file the message names: "bad.rc", "bad.h" or "bad.xpm"
    // Counted from 1 within the file named by where, which may be an included file or an image,
    // not the script.
    int line;
    const char* message;
};

const char kGoodXpm[] =
    "/* XPM */\nstatic char* x[] = {\n\"1 1 1 1\",\n\". c #000000\",\n\".\"};\n";

TEST_F(ScriptFiles, Broken_ReportFileLineAndMessage) {
    // The line is that of the cause, not where reading stopped: a missing END is reported at its
    // BEGIN, a bad number at the #define and not at its use, and a duplicate at the second
    // resource. An image that cannot be opened, or does not suit its resource type, is reported at
    // the script line; an error inside the image names the image file.
    const BrokenCase cases[] = {
        {"X DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"OK\" 1, 0, 0, 5, 5\nEND\n", "bad.rc", 3,
         "',' expected instead of '1'"},
        {"X DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTON \"OK\", 1, 0, 0, 5, 5\nEND\n", "bad.rc", 3,
         "unknown control statement 'BUTTON'"},
        {"X DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n", "bad.rc", 2,
         "unknown name 'WS_NOSUCH'"},
        {"X DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 5, 5\n", "bad.rc", 2,
         "BEGIN without END"},
        {"X DIALOG 0, 0, 10, 10\nWIDTH 5\nBEGIN\nEND\n", "bad.rc", 2,
         "unknown dialog statement 'WIDTH'"},
        {"X DIALOG 0, 0, 10, 10\nSTYLE DS_SETFONT\nBEGIN\nEND\n", "bad.rc", 1,
         "DS_SETFONT without a FONT statement"},
        {"X DIALOG 0, 0, 40000, 10\nBEGIN\nEND\n", "bad.rc", 1, "coordinate 40000 out of range"},
        {"X WIDGET\nBEGIN\nEND\n", "bad.rc", 1, "unknown resource type 'WIDGET'"},
        {"X MENU\nBEGIN\nEND\n", "bad.rc", 2, "empty menu"},
        {"X MENU\nBEGIN\n  MENUITEM \"a\", 1, BOLD\nEND\n", "bad.rc", 3,
         "menu option expected instead of 'BOLD'"},
        {"X MENU\nBEGIN\n  ITEM \"a\", 1\nEND\n", "bad.rc", 3,
         "MENUITEM or POPUP expected instead of 'ITEM'"},
        {"X MENU\nBEGIN\n  MENUITEM \"a\", 1\nEND\nX MENU\nBEGIN\n  MENUITEM \"b\", 2\nEND\n",
         "bad.rc", 5, "duplicate resource 'X'"},
        {"K ACCELERATORS\nBEGIN\n  \"^C\", 1, VIRTKEY\nEND\n", "bad.rc", 3,
         "\"^\" keys cannot be VIRTKEY"},
        {"K ACCELERATORS\nBEGIN\n  \"a\", 1, SHIFT\nEND\n", "bad.rc", 3,
         "SHIFT and CONTROL need VIRTKEY"},
        {"K ACCELERATORS\nBEGIN\n  \"ab\", 1\nEND\n", "bad.rc", 3,
         "accelerator key must be one character or \"^\" and a letter"},
        {"K ACCELERATORS\nBEGIN\n  \"a\", 1 FAST\nEND\n", "bad.rc", 3, "unknown name 'FAST'"},
        {"K ACCELERATORS\nBEGIN\n  \"a\", 1, VIRTKEY, FAST\nEND\n", "bad.rc", 3,
         "accelerator option expected instead of 'FAST'"},
        {"STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n", "bad.rc", 4,
         "string 1 defined twice"},
        {"STRINGTABLE\nBEGIN\n  1, \"a\\qb\"\nEND\n", "bad.rc", 3,
         "unknown escape \\q in a string"},
        {"STRINGTABLE\nBEGIN\n  1, \"open\nEND\n", "bad.rc", 3, "string not closed"},
        {"STRINGTABLE\nBEGIN\n  1, \"\xE2\x86\x92\"\nEND\n", "bad.rc", 3,
         "character U+2192 is not in the ANSI code page"},
        {"#include \"missing.h\"\n", "bad.rc", 1, "cannot open include file 'missing.h'"},
        {"#ifdef X\n", "bad.rc", 1, "#if without #endif"},
        {"#endif\n", "bad.rc", 1, "#endif without #if"},
        {"#frobnicate\n", "bad.rc", 1, "unknown directive #frobnicate"},
        {"#define N 0x1G\nX MENU\nBEGIN\n MENUITEM \"a\", N\nEND\n", "bad.rc", 1,
         "bad number '0x1G'"},
        {"#include \"bad.h\"\n", "bad.h", 2, "#else without #if"},
        {"#ifdef RC_INVOKED\n#include \"closes.h\"\n", "closes.h", 1, "#endif without #if"},
        {"X BITMAP missing.xpm\n", "bad.rc", 1, "cannot open image 'missing.xpm'"},
        {"X BITMAP \"bad.xpm\"\n", "bad.xpm", 4, "unknown colour 'red' (use None or #RRGGBB)"},
        {"X CURSOR good.xpm\n", "bad.rc", 1,
         "cursor 'good.xpm' has no hot spot (x_hotspot y_hotspot in its values line)"},
        {"X BITMAP \"short.xpm\"\n", "short.xpm", 6, "row 1 has 1 characters, expected 2"},
        {"X BITMAP \"holes.xpm\"\n", "bad.rc", 1,
         "bitmap 'holes.xpm' has transparent (None) pixels; only icons and cursors may"},
    };
    // The #else is on the second line, the one the message must give.
    write("bad.h", "#define A 1\n#else\n");
    // The script opens an #ifdef before including this file. The #endif must still be refused,
    // because a conditional has to be closed in the file that opened it.
    write("closes.h", "#endif\n");
    write("good.xpm", kGoodXpm);
    write("bad.xpm", "/* XPM */\nstatic char* x[] = {\n\"1 1 1 1\",\n\". c red\",\n\".\"};\n");
    write("short.xpm",
          "/* XPM */\nstatic char* x[] = {\n\"2 2 1 1\",\n\". c #000000\",\n\"..\",\n\".\"};\n");
    write("holes.xpm", "/* XPM */\nstatic char* x[] = {\n\"1 1 1 1\",\n\". c None\",\n\".\"};\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Every case overwrites the same bad.rc, while the headers and images written above stay
        // for all of them.
        std::string rc = write("bad.rc", c.script);
        vrc::CompileResult r = vrc::compile_rc_file(rc, {});
        EXPECT_FALSE(r.ok);
        std::string expected =
            (dir_ / c.where).string() + ":" + std::to_string(c.line) + ": " + c.message;
        // The whole message is compared, so any change of wording in the compiler has to be made
        // in the table too.
        EXPECT_EQ(r.error, expected);
    }
}

TEST_F(ScriptFiles, HeaderDefinesAreSharedAndItsCodeIgnored) {
    write("extra.h", "#define EXTRA 0x20\n");
    write("ids.h",
          "#pragma once\n#include <cstdint>\n#define BASE 0x10\n#define ID_A (BASE + 2) /* 18 */\n"
          "#if defined(BASE) && BASE > 8\n#define ID_B 3\n#else\n#define ID_B 4\n#endif\n"
          "#if __has_include(\"extra.h\") && !__has_include(<nosuch.h>)\n#include \"extra.h\"\n"
          "#endif\n"
          "int function_the_compiler_never_reads(void);\n");
    std::string rc = write("ok.rc",
                           "#include \"ids.h\"\n#include \"ids.h\"\n"
                           "K ACCELERATORS\nBEGIN\n  ID_A, ID_B | 0x100 | EXTRA, VIRTKEY\nEND\n");
    vrc::CompileResult r = vrc::compile_rc_file(rc, {});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.resources.size(), 1u);
    // ID_A is 0x10 + 2 = 0x12. BASE is above 8, so ID_B is 3, and 3 | 0x100 | 0x20 = 0x123, stored
    // as 23 01. Flags 0x81 mark a VIRTKEY entry that is also the last.
    EXPECT_EQ(r.resources[0].bytes, (Bytes{0x81, 0x12, 0x00, 0x23, 0x01}));
}

TEST_F(ScriptFiles, TheApiHeaders_CanBeIncludedForTheirConstants) {
    std::string rc = write("api.rc",
                           "#include \"win16/windows.h\"\n"
                           "K ACCELERATORS\nBEGIN\n  VK_F1, WM_USER + 1, VIRTKEY\nEND\n");
    vrc::CompileOptions options;
    // The platform headers are found relative to the sample directory, so moving either one breaks
    // this path.
    options.include_dirs.push_back(std::string(RESOURCES_SAMPLE_DIR) +
                                   "/../../../platform/include");
    vrc::CompileResult r = vrc::compile_rc_file(rc, options);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.resources.size(), 1u);
    // WM_USER is 0x400, so the id is 0x401, stored low byte first as 01 04; VK_F1 is 0x70.
    EXPECT_EQ(r.resources[0].bytes, (Bytes{0x81, 0x70, 0x00, 0x01, 0x04}));
}

TEST_F(ScriptFiles, CommandLineTool_FailsWithTheMessageAndLeavesNoOutput) {
    std::string rc = write("script.rc", "X MENU\nBEGIN\n  MENUITEM \"a\", 1\nEND\n");
    std::string out = (dir_ / "out.cpp").string();
    std::string err = (dir_ / "err.txt").string();
    std::string cmd = std::string(VRC_PATH) + " " + rc + " -o " + out + " --symbol s 2>" + err;
    // A good run comes first so that an output file exists; otherwise its absence after the failed
    // run would prove nothing.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(fs::exists(out));

    // The same path is rewritten, so the unchanged command now meets a broken script. The shell's
    // redirection empties err.txt on each run, and the first line read below therefore comes from
    // this second run.
    write("script.rc", "X MENU\nBEGIN\nEND\n");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(out));  // the table of the good script is gone
    std::ifstream in(err);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, rc + ":2: empty menu");
}

}  // namespace
