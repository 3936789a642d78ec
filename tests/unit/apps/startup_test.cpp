// The session's start: the shell of SYSTEM.INI, then WIN.INI's load= programs minimized and
// its run= programs normal, in that order; documents through [Extensions].
#include <algorithm>
#include <mutex>

#include "peer_session.h"

namespace apps_test {
namespace {

// Small recording programs append their module name, command line and show value to one shared
// list, and the tests compare that list with what the start files ask for. The fixture registers
// the programs and writes their .EXE files, the test then writes its INI files, and start() comes
// last, because it reads them. The comparison covers whole vectors, so order and repeats count as
// much as content. Where Program Manager or Notepad should appear, the tests look at windows
// instead, and the last test boots a default session without the fixture.
struct Started {
    std::string module;
    std::string command_line;
    int show;
    bool operator==(const Started&) const = default;
};

// Held both while a program appends its record and while a test compares the list.
std::mutex g_lock;
std::vector<Started> g_started;

// N tells the instances apart: RecordingMain<1> records "FIRST". It has to stay within 0 to 2, the
// bounds of kNames, and in step with the names in kImages. The command line is copied into a
// std::string, so the record outlives the call.
template <int N>
int RecordingMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    static const char* const kNames[] = {"SHELL", "FIRST", "SECOND"};
    std::lock_guard guard(g_lock);
    g_started.push_back({kNames[N], lpCmdLine, nCmdShow});
    return 0;
}

// Registration passes the address of each element, and static storage keeps those addresses valid
// between tests.
const session::ModuleImage kImages[] = {
    {"SHELL",
     session::ModuleKind::Program,
     "Shell",
     0x030A,
     RecordingMain<0>,
     nullptr,
     nullptr,
     nullptr,
     0,
     nullptr,
     {nullptr, 0}},
    {"FIRST",
     session::ModuleKind::Program,
     "First",
     0x030A,
     RecordingMain<1>,
     nullptr,
     nullptr,
     nullptr,
     0,
     nullptr,
     {nullptr, 0}},
    {"SECOND",
     session::ModuleKind::Program,
     "Second",
     0x030A,
     RecordingMain<2>,
     nullptr,
     nullptr,
     nullptr,
     0,
     nullptr,
     {nullptr, 0}},
};

class Startup : public PeerSession {
  protected:
    Startup() {
        // The list is global and outlives a fixture, so records of an earlier test would otherwise
        // lead the next comparison.
        g_started.clear();
        for (const session::ModuleImage& image : kImages) {
            session::register_module_image(&image);
            // The image name becomes the file name: "FIRST" gives APPS\FIRST.EXE, which the INI
            // files name as C:\APPS\FIRST.EXE.
            write_file(std::string("APPS\\") + image.name + ".EXE", session::module_file(image));
        }
    }
    ~Startup() override {
        for (const session::ModuleImage& image : kImages)
            session::unregister_module_image(image.name);
    }
    void start() {
        apps::start_shell_and_programs();
        // The started programs must have run before a test reads their records.
        s().idle();
    }
};

TEST_F(Startup, ShellThenLoadMinimizedThenRun) {
    write_text("WINDOWS\\SYSTEM.INI", "[boot]\r\nshell=C:\\APPS\\SHELL.EXE\r\n");
    // SECOND stands before FIRST, so the result shows that the order comes from the line and not
    // from registration. FIRST is named in both lines and must start twice, once minimized and
    // once normal.
    write_text("WINDOWS\\WIN.INI",
               "[windows]\r\nload=C:\\APPS\\SECOND.EXE, C:\\APPS\\FIRST.EXE\r\n"
               "run=C:\\APPS\\FIRST.EXE\r\n");
    start();
    std::lock_guard guard(g_lock);
    EXPECT_EQ(g_started, (std::vector<Started>{{"SHELL", "", SW_SHOWNORMAL},
                                               {"SECOND", "", SW_SHOWMINNOACTIVE},
                                               {"FIRST", "", SW_SHOWMINNOACTIVE},
                                               {"FIRST", "", SW_SHOWNORMAL}}));
}

TEST_F(Startup, WithoutAShellLine_StartsProgramManager) {
    // The [boot] section is there but has no shell= entry, which tests the fallback for a missing
    // key.
    write_text("WINDOWS\\SYSTEM.INI", "[boot]\r\nmouse.drv=mouse.drv\r\n");
    start();
    EXPECT_TRUE(top_level("Program Manager"));
}

TEST_F(Startup, DocumentsStartWithTheirAssociatedProgram) {
    write_text("WINDOWS\\SYSTEM.INI", "[boot]\r\nshell=C:\\APPS\\SHELL.EXE\r\n");
    write_text(
        "WINDOWS\\WIN.INI",
        "[windows]\r\nrun=C:\\DOC\\PLAN.TXT C:\\DOC\\NONE.XYZ C:\\DOC\\TODO.LST\r\n"
        "[Extensions]\r\ntxt=C:\\APPS\\SECOND.EXE ^.txt\r\nlst=C:\\APPS\\FIRST.EXE ^.lst\r\n");
    start();
    std::lock_guard guard(g_lock);
    EXPECT_EQ(g_started, (std::vector<Started>{{"SHELL", "", SW_SHOWNORMAL},
                                               {"SECOND", "C:\\DOC\\PLAN.txt", SW_SHOWNORMAL},
                                               {"FIRST", "C:\\DOC\\TODO.lst", SW_SHOWNORMAL}}));
}

TEST_F(Startup, ProgramManagerStartedAtBoot_ShowsNotepadFromLoadMinimized) {
    write_text("DOC\\TODO.TXT", "milk");
    write_text("WINDOWS\\WIN.INI",
               "[windows]\r\nload=C:\\DOC\\TODO.TXT\r\n"
               "[Extensions]\r\ntxt=notepad.exe ^.txt\r\n");
    start();
    auto progman = top_level("Program Manager");
    auto notepad = top_level("Notepad - TODO.TXT");
    ASSERT_TRUE(progman && notepad);
    // A document from load= passes the minimized, inactive show value on to its associated
    // program.
    EXPECT_TRUE(notepad->minimized);
    EXPECT_FALSE(notepad->active);
}

}  // namespace
}  // namespace apps_test

namespace apps_test {
namespace {

// The whole session as `vantrell` boots it: Program Manager shows the default groups, its
// Window menu brings one forward, and a double click on an item starts it.
TEST(DefaultSession, ProgramManagerShowsItsGroupsAndStartsAnItem) {
    session::controls::install();
    harness::SessionOptions options;
    options.default_session = true;
    harness::Session s(options);
    auto frame = s.find_title("Program Manager");
    ASSERT_TRUE(frame);
    std::vector<std::string> groups;
    for (const auto& w : s.windows())
        if (w.parent == frame->hwnd) groups.push_back(w.title);
    // The titles are compared by name alone, so the order in which the windows are listed must not
    // matter.
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::string>{"Accessories", "Main", "Vantrell"}));

    s.click((frame->client_rect.left + frame->client_rect.right) / 2,
            (frame->window_rect.top + frame->client_rect.top) / 2);  // the frame's caption
    s.key("Alt+W");
    s.key("1");  // Accessories, the first group of PROGMAN.INI's Order
    host::WindowQuery query;
    query.class_name = "PMGroup";
    query.title = "Accessories";
    auto accessories = s.find(query);
    ASSERT_TRUE(accessories);
    // Only the group in front has an active caption.
    query.title = "Main";
    auto main = s.find(query);
    ASSERT_TRUE(main);
    // Samples halfway between the window's top and its client area: with tops at 100 and 120 it
    // reads row 110, inside the caption.
    auto caption_pixel = [&](const harness::WindowInfo& w) {
        return s.pixel(w.window_rect.left + 30, (w.window_rect.top + w.client_rect.top) / 2);
    };
    // A COLORREF keeps red in the low byte, while the screen pixel keeps it in the high one of the
    // three, so red and blue change places: RGB(0, 0, 128) is 0x00800000 and becomes 0x00000080.
    auto screen_colour = [](int index) {
        COLORREF c = GetSysColor(index);
        return (DWORD)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
    };
    EXPECT_EQ(caption_pixel(*accessories), screen_colour(COLOR_ACTIVECAPTION));
    EXPECT_EQ(caption_pixel(*main), screen_colour(COLOR_INACTIVECAPTION));
    // Notepad is the second item: its icon at (91, 8) in the group's client area.
    s.double_click(accessories->client_rect.left + 91 + 16, accessories->client_rect.top + 8 + 16);
    EXPECT_TRUE(s.find_title("Notepad - (Untitled)"));
}

}  // namespace
}  // namespace apps_test
