// The DOS window's prompt: each command's output as a transcript of the screen, drive and
// directory changes kept by the window, and Windows programs started from the prompt.
#include "apps/dosbox/dos_commands.h"
#include "peer_session.h"

namespace apps_test {
namespace {

using dosbox::After;

// Gives the tests a small tree on C: and an empty D:. transcript() drives the interpreter without
// its window; the window tests start it through a PIF and type into it.
class DosPrompt : public PeerSession {
  protected:
    DosPrompt() {
        // The byte 0x1A ends the text for TYPE, which prints nothing after the x, while DIR counts
        // the whole file: 14 bytes up to and including the mark and 13 after it make 27. The
        // literal is split there because the hex escape would otherwise swallow the "af" of
        // "after".
        write_text("DOC\\A.TXT",
                   "alpha\r\nbeta\tx\x1A"
                   "after the end");
        write_text("DOC\\B.TXT", "bee");
        // The file only has to exist: "game" then finds a DOS program and gets the message for
        // one, not "Bad command or file name".
        write_text("GAME.COM", "\xE9");
        fs::create_directories(host_path("DOC\\OLD"));
        fs::create_directories(drive_d());
        // The label shows in DIR's heading for D:, where C: reports none, and the empty directory
        // gives "File not found".
        session::mount_drive('D', drive_d().string(), session::DriveType::Fixed, "DATA");
        // Fixed file times, so that DIR's lines are known: 25 December 2026, 10:30.
        run_task([] {
            for (const char* path : {"C:\\DOC\\A.TXT", "C:\\DOC\\B.TXT"}) {
                HFILE f = _lopen(path, READ_WRITE);
                // DOS packs the date as years since 1980, month and day, so 46, 12 and 25 print as
                // 12-25-26; the time is hour 10 and minute 30 with zero seconds, printed as
                // 10:30a.
                _dos_setftime(f, (46 << 9) | (12 << 5) | 25, (10 << 11) | (30 << 5));
                _lclose(f);
            }
        });
    }
    fs::path drive_d() const { return s_root() / "D"; }
    fs::path s_root() const { return host_path("").parent_path().parent_path(); }

    // Runs the commands as the window does (prompt, echo, output) and answers the screen's
    // rows up to the cursor, and whether the last command asked to exit.
    std::vector<std::string> transcript(const std::vector<const char*>& commands,
                                        bool* exited = nullptr) {
        // The task fills rows and exited by reference, so run_task() has to finish the task before
        // this method returns.
        std::vector<std::string> rows;
        run_task([&] {
            dosbox::Screen screen;
            dosbox::Prompt prompt;
            dosbox::ClearScreen(screen);
            dosbox::InitPrompt(prompt);
            dosbox::WritePrompt(prompt, screen);
            for (const char* command : commands) {
                // RunCommand() does not echo, so the typed line and its line end are written here
                // first.
                dosbox::Write(screen, command);
                dosbox::Write(screen, "\n");
                After after = dosbox::RunCommand(prompt, screen, command);
                // Overwritten after each command, so the caller sees the last one run. Exit stops
                // the loop before another prompt is written.
                if (exited) *exited = after == After::Exit;
                if (after == After::Exit) break;
                dosbox::WritePrompt(prompt, screen);
            }
            // The cursor's row is included because the next prompt stands there: "ver" ends in a
            // row "C:\>", and "cls" leaves that row alone.
            for (int row = 0; row <= screen.row; ++row) {
                char text[SCREEN_COLS + 1];
                dosbox::RowText(screen, row, text);
                rows.push_back(text);
            }
        });
        return rows;
    }
};

// A row matches its expectation exactly, or ends with it when the expectation starts with "*".
bool matches(const std::string& row, const std::string& expected) {
    if (!expected.empty() && expected[0] == '*') {
        std::string tail = expected.substr(1);
        // The length test comes first because the subtraction below is unsigned and would wrap for
        // a row shorter than the tail. The star serves the "bytes free" row, whose number depends
        // on the disk.
        return row.size() >= tail.size() &&
               row.compare(row.size() - tail.size(), tail.size(), tail) == 0;
    }
    return row == expected;
}

TEST_F(DosPrompt, Commands_PrintWhatDosPrints) {
    struct Case {
        std::vector<const char*> commands;
        std::vector<const char*> screen;
    };
    // Each case gets a new screen and prompt and so starts at C:\>, even after one that ended on
    // D:. Some rules to keep: "cd d:" only prints the directory of D:, "cd d:\" leaves the current
    // drive alone, a blank command brings just a new prompt, and a tab after "beta" fills up to
    // column 8 with four spaces.
    const Case cases[] = {
        {{"ver"}, {"C:\\>ver", "", "DOS Version 5.00", "", "C:\\>"}},
        {{"dir doc\\*.txt"},
         {"C:\\>dir doc\\*.txt", "", " Volume in drive C has no label", " Directory of C:\\DOC", "",
          "A        TXT         27 12-25-26  10:30a", "B        TXT          3 12-25-26  10:30a",
          "        2 file(s)          30 bytes", "* bytes free", "", "C:\\>"}},
        {{"d:", "dir"},
         {"C:\\>d:", "", "D:\\>dir", "", " Volume in drive D is DATA", " Directory of D:\\", "",
          "File not found", "", "D:\\>"}},
        {{"dir doc\\none.*"},
         {"C:\\>dir doc\\none.*", "", " Volume in drive C has no label", " Directory of C:\\DOC",
          "", "File not found", "", "C:\\>"}},
        {{"cd doc", "cd"}, {"C:\\>cd doc", "", "C:\\DOC>cd", "C:\\DOC", "", "C:\\DOC>"}},
        {{"CD\\DOC\\OLD", "chdir ..", "cd.."},
         {"C:\\>CD\\DOC\\OLD", "", "C:\\DOC\\OLD>chdir ..", "", "C:\\DOC>cd..", "", "C:\\>"}},
        {{"cd nowhere", "cd d:"},
         {"C:\\>cd nowhere", "Invalid directory", "", "C:\\>cd d:", "D:\\", "", "C:\\>"}},
        {{"cd d:\\", "q:"}, {"C:\\>cd d:\\", "", "C:\\>q:", "Invalid drive", "", "C:\\>"}},
        {{"type doc\\a.txt"}, {"C:\\>type doc\\a.txt", "alpha", "beta    x", "", "C:\\>"}},
        {{"type gone.txt", "type"},
         {"C:\\>type gone.txt", "File not found - gone.txt", "", "C:\\>type",
          "Required parameter missing", "", "C:\\>"}},
        {{"frobnicate /x", "game"},
         {"C:\\>frobnicate /x", "Bad command or file name", "", "C:\\>game",
          "This DOS program cannot run in this session.", "", "C:\\>"}},
        {{"ver", "cls"}, {"C:\\>"}},
        {{"   ", "VER"}, {"C:\\>", "C:\\>VER", "", "DOS Version 5.00", "", "C:\\>"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = transcript(c.commands);
        // Stops on a different number of rows, since the loop indexes the expected screen by the
        // actual row; the message prints the whole transcript.
        ASSERT_EQ(rows.size(), c.screen.size()) << c.commands[0] << "\n"
                                                << ::testing::PrintToString(rows);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_TRUE(matches(rows[i], c.screen[i]))
                << c.commands[0] << ": row " << i << " is \"" << rows[i] << "\"";
    }
}

TEST_F(DosPrompt, Exit_EndsTheInterpreter_OtherCommandsDoNot) {
    bool exited = false;
    transcript({"ver", "dir"}, &exited);
    EXPECT_FALSE(exited);
    transcript({"exit"}, &exited);
    EXPECT_TRUE(exited);
}

TEST_F(DosPrompt, TheWindow_RunsTypedCommandsAndStartsWindowsPrograms) {
    // The title field starts at offset 2 and is 30 bytes wide, padded with spaces; the program's
    // name starts at 0x24. A replacement of another length would shift the bytes behind it.
    std::string pif(545, '\0');
    pif.replace(2, 30, "DOS Prompt                    ");
    pif.replace(0x24, 11, "COMMAND.COM");
    write_text("WINDOWS\\DOSPRMPT.PIF", pif);
    // WinExec reports failure with values below 32.
    ASSERT_GE(win_exec("C:\\WINDOWS\\DOSPRMPT.PIF"), 32u);
    ASSERT_TRUE(top_level("DOS Prompt"));
    // A Windows program found in the Windows directory, started in the prompt's directory.
    s().type("cd doc\r");
    s().type("notepad a.txt\r");
    auto notepad = top_level("Notepad - A.TXT");
    ASSERT_TRUE(notepad);
    run_task([hWnd = notepad->hwnd] { PostMessage(hWnd, WM_CLOSE, 0, 0); });
    // The prompt's window takes the keys again once it is active.
    auto dos = top_level("DOS Prompt");
    ASSERT_TRUE(dos);
    run_task([hWnd = dos->hwnd] { SetActiveWindow(hWnd); });
    s().type("exit\r");
    EXPECT_FALSE(top_level("DOS Prompt"));
}

TEST_F(DosPrompt, TheWindow_ShowsThePromptWithABlinkingCursor) {
    // Here the title field is blank, so the window is looked up by the PIF's file name, DOSPRMPT.
    write_text("WINDOWS\\DOSPRMPT.PIF",
               std::string(0x24, ' ') + "COMMAND.COM" + std::string(500, '\0'));
    ASSERT_GE(win_exec("C:\\WINDOWS\\DOSPRMPT.PIF"), 32u);
    auto dos = top_level("DOSPRMPT");
    ASSERT_TRUE(dos);
    TEXTMETRIC tm{};
    run_task([&] {
        HDC dc = GetDC(0);
        // Measures the fixed OEM font, so the pixel positions below follow its cell size instead
        // of assuming one.
        SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
        GetTextMetrics(dc, &tm);
        ReleaseDC(0, dc);
    });
    // "C:\>" in light grey on black, and the cursor, an underline after it, on and off.
    int x = dos->client_rect.left, y = dos->client_rect.top;
    // One lit pixel in the first three cells is enough. The cursor stands in the fifth cell and
    // cannot satisfy this check.
    bool prompt_drawn = false;
    for (int px = 0; px < 3 * tm.tmAveCharWidth; ++px)
        for (int py = 0; py < tm.tmHeight; ++py) prompt_drawn |= s().pixel(x + px, y + py) != 0;
    EXPECT_TRUE(prompt_drawn);
    // Four characters precede the cursor, so its cell starts four widths in. With a cell of 8 by
    // 12 this probes the pixel 33 to the right and 11 down, on the bottom line where the underline
    // lies.
    int cx = x + 4 * tm.tmAveCharWidth + 1, cy = y + tm.tmHeight - 1;
    std::uint32_t first = s().pixel(cx, cy);
    // The wait must end in the opposite phase of the blink; an interval holding an even number of
    // changes would read the same colour twice.
    s().wait(600);
    std::uint32_t second = s().pixel(cx, cy);
    EXPECT_NE(first, second) << "the cursor does not blink";
    // The phase at the first reading is unknown, so either reading may be the black one.
    EXPECT_TRUE(first == 0 || second == 0);
}

}  // namespace
}  // namespace apps_test
