// Notepad's Open and Save As dialogs: names typed into them (8.3 names, a default extension,
// relative and drive paths, patterns and directories), the directory tree and the file list,
// and the questions before a file is replaced.
#include "apps/shared/file_dialog_ids.h"
#include "notepad_fixture.h"

namespace apps_test {
namespace {

class NotepadFileDialog : public Notepad {
  protected:
    // Items of a list box of the open dialog.
    std::vector<std::string> list_items(int id) {
        std::vector<std::string> items;
        auto dialog = find_dialog();
        if (!dialog) return items;
        run_task([&] {
            HWND list = GetDlgItem(dialog->hwnd, id);
            int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char text[64] = {};
                SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
                items.push_back(text);
            }
        });
        return items;
    }
    // The Open or Save As dialog (its message boxes carry the same title).
    std::optional<harness::WindowInfo> find_dialog() {
        for (const auto& w : s().windows())
            if (w.parent == 0 && (w.title == "Open" || w.title == "Save As") &&
                child_text(w.hwnd, IDC_DIRLABEL) != "")
                return w;
        return std::nullopt;
    }
    // A message box over the dialog, titled like it.
    std::optional<harness::WindowInfo> find_message(const std::string& title) {
        for (const auto& w : s().windows())
            if (w.parent == 0 && w.title == title && child_text(w.hwnd, IDC_DIRLABEL) == "")
                return w;
        return std::nullopt;
    }
    std::string child_text(HWND parent, int id) const {
        for (const auto& w : children_of(parent))
            if (w.id == id) return w.title;
        return "";
    }
    // A drive of its own (its folder made below the session root), then Notepad untitled with its
    // Open dialog; answers the folder.
    fs::path mount_and_open(char letter, session::DriveType type, const char* label) {
        fs::path folder = s().root() / std::string(1, letter);
        fs::create_directories(folder);
        session::mount_drive(letter, folder.string(), type, label);
        notepad_ = start_notepad("", "Notepad - (Untitled)");
        if (notepad_) {
            s().key("Alt+F");
            s().key("O");
        }
        return folder;
    }
    HWND notepad_ = 0;
    // Types a name into the open dialog's File Name field and presses Enter.
    void enter_name(const std::string& name) {
        s().key("Alt+N");
        s().type(name);
        s().key("Enter");
    }
};

TEST_F(NotepadFileDialog, SaveAs_WritesTheTypedName) {
    fs::create_directories(host_path("DOCS"));
    struct Case {
        const char* typed;
        const char* file;  // as written, below C:
        const char* title;
    };
    const Case cases[] = {
        {"letter.txt", "LETTER.TXT", "Notepad - LETTER.TXT"},
        {"memo", "MEMO.TXT", "Notepad - MEMO.TXT"},  // the default extension
        {"docs\\plan.doc", "DOCS\\PLAN.DOC", "Notepad - PLAN.DOC"},
        {"C:\\docs\\..\\top.txt", "TOP.TXT", "Notepad - TOP.TXT"},
        {"  spaced.txt  ", "SPACED.TXT", "Notepad - SPACED.TXT"},
    };
    for (const Case& c : cases) {
        HWND w = start_notepad("", "Notepad - (Untitled)");
        ASSERT_TRUE(w);
        s().type("Dear");
        s().key("Alt+F");
        s().key("A");
        ASSERT_TRUE(find_dialog()) << c.typed;
        EXPECT_EQ(find_dialog()->title, "Save As");
        enter_name(c.typed);
        EXPECT_FALSE(find_dialog()) << c.typed;
        EXPECT_EQ(read_text(c.file), "Dear") << c.typed;
        EXPECT_TRUE(top_level(c.title)) << c.typed;
        post_close(w);  // saved: no question
        EXPECT_FALSE(top_level(c.title)) << c.typed;
    }
}

TEST_F(NotepadFileDialog, SaveAs_BadNamesAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"toolongname.txt", "toolongname.txt\nThis filename is not valid."},
        {"a.text", "a.text\nThis filename is not valid."},
        {"two.dots.txt", "two.dots.txt\nThis filename is not valid."},
        {"nodir\\x.txt",
         "nodir\\x.txt\nPath not found.\nPlease verify the correct path was given."},
        {"..\\x.txt", "..\\x.txt\nPath not found.\nPlease verify the correct path was given."},
    };
    HWND w = start_notepad("", "Notepad - (Untitled)");
    ASSERT_TRUE(w);
    s().type("Dear");
    s().key("Alt+F");
    s().key("A");
    for (const Case& c : cases) {
        enter_name(c.typed);
        auto box = find_message("Save As");
        ASSERT_TRUE(box) << c.typed;
        EXPECT_EQ(message_text(box->hwnd), c.message);
        s().key("Enter");
        EXPECT_TRUE(find_dialog()) << "the dialog stays for another name: " << c.typed;
    }
    s().key("Esc");
    EXPECT_FALSE(find_dialog());
    EXPECT_TRUE(top_level("Notepad - (Untitled)"));
    for (const auto& entry : fs::directory_iterator(host_path("")))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

TEST_F(NotepadFileDialog, SaveAs_AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    write_text("OLD.TXT", "old");
    HWND w = start_notepad("", "Notepad - (Untitled)");
    ASSERT_TRUE(w);
    s().type("new");
    s().key("Alt+F");
    s().key("A");
    enter_name("old.txt");
    auto box = find_message("Save As");
    ASSERT_TRUE(box);
    EXPECT_EQ(message_text(box->hwnd), "C:\\OLD.TXT already exists.\nDo you want to replace it?");
    s().key("N");
    EXPECT_EQ(read_text("OLD.TXT"), "old");
    ASSERT_TRUE(find_dialog());
    enter_name("old.txt");
    s().key("Y");
    EXPECT_EQ(read_text("OLD.TXT"), "new");
    EXPECT_TRUE(top_level("Notepad - OLD.TXT"));
}

TEST_F(NotepadFileDialog, Open_ListsTextFilesAndDirectories_AndFollowsThem) {
    write_text("DOC\\A.TXT", "alpha");
    write_text("DOC\\B.TXT", "beta");
    write_text("DOC\\C.INI", "[x]");
    fs::create_directories(host_path("DOC\\OLD"));
    fs::create_directories(host_path("DOC\\ARCHIVE"));
    HWND w = start_notepad("", "Notepad - (Untitled)");
    ASSERT_TRUE(w);
    s().key("Alt+F");
    s().key("O");
    ASSERT_TRUE(find_dialog());
    // A directory typed in the name field is entered.
    enter_name("doc");
    auto dialog = find_dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(child_text(dialog->hwnd, IDC_DIRLABEL), "c:\\doc");
    EXPECT_EQ(child_text(dialog->hwnd, IDC_FILENAME), "*.txt");
    EXPECT_EQ(list_items(IDC_FILES), (std::vector<std::string>{"a.txt", "b.txt"}));
    // The tree: the path's folders, then the subdirectories in name order.
    EXPECT_EQ(list_items(IDC_DIRS), (std::vector<std::string>{"c:\\", "doc", "archive", "old"}));
    // A pattern lists what it matches.
    enter_name("*.ini");
    EXPECT_EQ(list_items(IDC_FILES), (std::vector<std::string>{"c.ini"}));
    // A missing file is reported; an existing one is opened.
    enter_name("gone.txt");
    auto box = find_message("Open");
    ASSERT_TRUE(box);
    EXPECT_EQ(message_text(box->hwnd),
              "C:\\DOC\\GONE.TXT\nFile not found.\nPlease verify the correct filename was given.");
    s().key("Enter");
    enter_name("b");
    EXPECT_FALSE(find_dialog());
    EXPECT_TRUE(top_level("Notepad - B.TXT"));
    EXPECT_EQ(edit_text(w), "beta");
}

TEST_F(NotepadFileDialog, Drives_ListTheirLabels_AndChoosingOneShowsItsDirectory) {
    fs::path d = mount_and_open('D', session::DriveType::Fixed, "DATA");
    fs::create_directories(d / "SUB");
    std::ofstream(d / "NOTES.TXT") << "on d";
    HWND w = notepad_;
    ASSERT_TRUE(w);
    auto dialog = find_dialog();
    ASSERT_TRUE(dialog);
    std::vector<std::string> drives;
    run_task([&] {
        HWND combo = GetDlgItem(dialog->hwnd, IDC_DRIVES);
        for (int i = 0; i < int(SendMessage(combo, CB_GETCOUNT, 0, 0)); ++i) {
            char text[32] = {};
            SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            drives.push_back(text);
        }
    });
    EXPECT_EQ(drives, (std::vector<std::string>{"c:", "d: data"}));
    s().key("Alt+V");
    s().key("Down");
    EXPECT_EQ(child_text(dialog->hwnd, IDC_DIRLABEL), "d:\\");
    EXPECT_EQ(list_items(IDC_FILES), (std::vector<std::string>{"notes.txt"}));
    EXPECT_EQ(list_items(IDC_DIRS), (std::vector<std::string>{"d:\\", "sub"}));
    enter_name("notes");
    EXPECT_TRUE(top_level("Notepad - NOTES.TXT"));
    EXPECT_EQ(edit_text(w), "on d");
}

// The Drives field shows its drive's picture before the name: a disk unit with its green light
// for a fixed drive, a diskette (no light) for a removable one.
TEST_F(NotepadFileDialog, Drives_ShowThePictureOfTheirKind) {
    mount_and_open('B', session::DriveType::Removable, "");
    HWND w = notepad_;
    ASSERT_TRUE(w);
    auto dialog = find_dialog();
    ASSERT_TRUE(dialog);
    auto lamp_shown = [&] {
        RECT r = {};
        for (const auto& c : children_of(dialog->hwnd))
            if (c.id == IDC_DRIVES) r = c.window_rect;
        int green = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 24; ++x) green += s().pixel(x, y) == 0x0000FF00u;
        return green > 0;
    };
    EXPECT_TRUE(lamp_shown());  // c:
    s().key("Alt+V");
    s().key("Up");  // b:
    EXPECT_EQ(child_text(dialog->hwnd, IDC_DIRLABEL), "b:\\");
    EXPECT_FALSE(lamp_shown());
    s().key("Esc");
    close_discarding(w);
}

TEST_F(NotepadFileDialog, UntitledSave_GoesThroughSaveAs_AndCancelKeepsTheText) {
    HWND w = start_notepad("", "Notepad - (Untitled)");
    ASSERT_TRUE(w);
    s().type("draft");
    post_close(w);
    ASSERT_TRUE(top_level("Notepad"));
    s().key("Enter");  // Yes: save, which asks for a name
    ASSERT_TRUE(find_dialog());
    s().key("Esc");  // no name: the window stays with its text
    EXPECT_TRUE(top_level("Notepad - (Untitled)"));
    EXPECT_EQ(edit_text(w), "draft");
    s().key("Alt+F");
    s().key("S");
    ASSERT_TRUE(find_dialog());
    enter_name("draft");
    EXPECT_EQ(read_text("DRAFT.TXT"), "draft");
    EXPECT_TRUE(top_level("Notepad - DRAFT.TXT"));
}

}  // namespace
}  // namespace apps_test
