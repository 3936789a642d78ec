// Files without a builtin image: an NE program runs as the generic Windows program titled with
// its description, a DOS program (.COM, .BAT, .PIF, an MZ-only .EXE) in a DOS program window
// titled with its name or its PIF's title.
#include "peer_session.h"

namespace apps_test {
namespace {

// The helpers plant small program files on the session's drive, and the tests start them through
// win_exec and look for the resulting window by its title. Depending on the file, that title comes
// from the NE description, the PIF or the file's own name. The files must be written before
// win_exec runs, since its result depends on what it finds there.
class PeerPrograms : public PeerSession {
  protected:
    // An NE file whose module has no image in the session.
    void write_foreign_program(const std::string& dos_path, const char* module,
                               const char* description) {
        session::NeModuleInfo info;
        info.module_name = module;
        info.description = description;
        write_file(dos_path, session::write_ne_file(info));
    }
    void write_dos_exe(const std::string& dos_path) {
        // 64 bytes is the length of an MZ header with its pointer to a newer header. That pointer
        // stays zero, so the file counts as a plain DOS program.
        std::vector<BYTE> mz(64, 0);
        mz[0] = 'M';
        mz[1] = 'Z';
        write_file(dos_path, mz);
    }
};

TEST_F(PeerPrograms, ProgramWithoutImage_IsTitledWithItsDescription) {
    write_foreign_program("GAMES\\CHESS.EXE", "CHESS", "Chess for Windows");
    UINT result = win_exec("C:\\GAMES\\CHESS.EXE", SW_SHOWMINIMIZED);
    EXPECT_GE(result, 32u);
    auto w = top_level("Chess for Windows");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->module, "CHESS");
    EXPECT_TRUE(w->minimized);
}

TEST_F(PeerPrograms, GenericProgram_SaysWhichProgramItStandsFor) {
    write_foreign_program("WINDOWS\\CALC.EXE", "CALC", "Calculator");
    // Given without a path, so it has to be found in the WINDOWS directory; the notice below must
    // still show the full path.
    ASSERT_GE(win_exec("CALC.EXE"), 32u);
    auto w = top_level("Calculator");
    ASSERT_TRUE(w);
    // Collects the text of all visible children, so the comparison also fails if another visible
    // control adds text of its own.
    std::string notice;
    for (const auto& child : children_of(w->hwnd)) {
        if (!child.visible) continue;
        notice += child.title;
        // Laid out where it shows: inside the client area, and not empty.
        EXPECT_GT(child.window_rect.right - child.window_rect.left, 100);
        EXPECT_GT(child.window_rect.bottom - child.window_rect.top, 30);
        EXPECT_GE(child.window_rect.left, w->client_rect.left);
        EXPECT_LE(child.window_rect.bottom, w->client_rect.bottom);
    }
    EXPECT_EQ(notice,
              "Calculator\nC:\\WINDOWS\\CALC.EXE\n\nThis program is not part of this session: only "
              "its window is here.");
}

TEST_F(PeerPrograms, TwoGenericPrograms_RunSideBySide) {
    write_foreign_program("GAMES\\CHESS.EXE", "CHESS", "Chess");
    write_foreign_program("GAMES\\CARDS.EXE", "CARDS", "Cards");
    UINT first = win_exec("C:\\GAMES\\CHESS.EXE");
    UINT second = win_exec("C:\\GAMES\\CARDS.EXE");
    EXPECT_GE(first, 32u);
    EXPECT_GE(second, 32u);
    // On success WinExec returns the instance handle, so two running programs must have different
    // values.
    EXPECT_NE(first, second);
    EXPECT_TRUE(top_level("Chess"));
    EXPECT_TRUE(top_level("Cards"));
}

TEST_F(PeerPrograms, DosProgramsRunInADosWindow) {
    write_text("DOS\\EDIT.COM", "\xE9");
    write_text("BATCH\\GO.BAT", "@echo off\r\n");
    // An empty PIF holds no title, so the window falls back on the file's name, PROMPT.
    write_text("DOS\\PROMPT.PIF", "");
    write_dos_exe("DOS\\QBASIC.EXE");
    std::string pif(545, '\0');
    // The title field is 30 characters from offset 2, padded with spaces that must not show in the
    // window title. The program's name goes in at 0x24. Each replacement is as long as what it
    // replaces, so the offsets hold.
    pif.replace(2, 30, "DOS Prompt                    ");
    pif.replace(0x24, 11, "COMMAND.COM");
    write_text("WINDOWS\\DOSPRMPT.PIF", pif);
    struct Case {
        const char* command;
        const char* title;
    };
    // Two of the commands carry arguments, which must not end up in the title.
    const Case cases[] = {{"C:\\DOS\\EDIT.COM C:\\AUTOEXEC.BAT", "EDIT"},
                          {"C:\\BATCH\\GO.BAT", "GO"},
                          {"C:\\DOS\\PROMPT.PIF", "PROMPT"},
                          {"DOSPRMPT.PIF", "DOS Prompt"},
                          {"C:\\DOS\\QBASIC.EXE /run x.bas", "QBASIC"}};
    for (const Case& c : cases) {
        EXPECT_GE(win_exec(c.command), 32u) << c.command;
        auto w = top_level(c.title);
        ASSERT_TRUE(w) << c.command;
        EXPECT_EQ(w->class_name, "DosWindow") << c.command;
        EXPECT_EQ(w->module, "WINOLDAP") << c.command;
    }
}

TEST_F(PeerPrograms, MissingAndDamagedFiles_GiveWinExecErrors) {
    write_text("DOC\\NOTE.EXE", "not a program");
    // The codes tell the causes apart: 2 when the folder exists but the file does not, 3 when the
    // folder is missing, 11 when the file is there but is not a valid program.
    EXPECT_EQ(win_exec("C:\\NOWHERE.EXE"), 2u);
    EXPECT_EQ(win_exec("C:\\NODIR\\X.EXE"), 3u);
    EXPECT_EQ(win_exec("C:\\DOC\\NOTE.EXE"), 11u);
}

}  // namespace
}  // namespace apps_test
