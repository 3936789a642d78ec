// Message boxes and template failures: the buttons of each MB_ type, the default button, what
// Esc answers, the beep, the owner disabled meanwhile; templates naming an unknown class or
// missing altogether fail with -1; WM_ENTERIDLE and DWL_MSGRESULT of a modal dialog.
#include <cstring>

#include "unit/controls/control_fixture.h"
#include "win16/procs.h"

using controls_fixture::ControlTest;

namespace {

class MessageBoxTest : public ControlTest {
  protected:
    // Shows a message box from the parent's task; the answer lands in result_.
    void show(UINT type) {
        result_ = -99;
        in_task([this, type] { result_ = MessageBox(parent(), "Proceed?", "Question", type); });
    }
    HWND box() { return FindWindow("#32770", "Question"); }
    std::vector<std::string> buttons() {
        std::vector<std::string> out;
        for (HWND c = GetWindow(box(), GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[16] = {}, text[32] = {};
            GetClassName(c, cls, sizeof cls);
            if (std::strcmp(cls, "BUTTON") != 0) continue;
            GetWindowText(c, text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    int result_ = -99;
};

// A dialog template in the binary layout with one control of the given class.
std::vector<BYTE> template_with(const char* cls) {
    std::vector<BYTE> t;
    auto word = [&](WORD w) {
        t.push_back(BYTE(w));
        t.push_back(BYTE(w >> 8));
    };
    auto dword = [&](DWORD d) {
        word(WORD(d));
        word(WORD(d >> 16));
    };
    auto str = [&](const char* s) { t.insert(t.end(), s, s + std::strlen(s) + 1); };
    dword(WS_POPUP | WS_CAPTION);
    t.push_back(1);
    for (WORD v : {10, 10, 100, 50}) word(v);
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    str("Broken");
    for (WORD v : {5, 5, 40, 12}) word(v);
    word(100);
    dword(WS_CHILD | WS_VISIBLE);
    str(cls);
    str("");
    t.push_back(0);
    return t;
}

BOOL idle_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && wParam == IDCANCEL) {
        EndDialog(dlg, 42);
        return TRUE;
    }
    if (msg == WM_GETDLGCODE) {
        SetWindowLong(dlg, DWL_MSGRESULT, 0x55);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

TEST_F(MessageBoxTest, EachTypeHasItsButtonsAndBeeps) {
    struct Case {
        UINT type;
        std::vector<std::string> buttons;
    } cases[] = {
        {MB_OK, {"OK"}},
        {MB_OKCANCEL, {"OK", "Cancel"}},
        {MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}},
        {MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}},
        {MB_YESNO, {"&Yes", "&No"}},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}},
    };
    for (const Case& c : cases) {
        unsigned beeps = session::driver::beep_count();
        show(c.type | MB_ICONEXCLAMATION);
        ASSERT_NE(box(), 0) << c.type;
        EXPECT_EQ(buttons(), c.buttons) << c.type;
        EXPECT_EQ(session::driver::beep_count(), beeps + 1);
        EXPECT_FALSE(IsWindowEnabled(parent()));
        key(VK_RETURN);  // the first button is the default
        EXPECT_EQ(box(), 0);
        int first_id[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
        EXPECT_EQ(result_, first_id[c.type]) << c.type;
        EXPECT_TRUE(IsWindowEnabled(parent()));
        TearDown();
        SetUp();
    }
}

TEST_F(MessageBoxTest, EscapeAnswersCancelOrTheLoneOk) {
    struct Case {
        UINT type;
        int answer;  // -99: Esc does nothing
    } cases[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, -99}};
    for (const Case& c : cases) {
        show(c.type);
        key(VK_ESCAPE);
        EXPECT_EQ(result_, c.answer) << c.type;
        if (c.answer == -99) {
            EXPECT_NE(box(), 0);
            // Nor does the system menu offer Close.
            run([&] {
                EXPECT_EQ(GetMenuState(GetSystemMenu(box(), FALSE), SC_CLOSE, MF_BYCOMMAND),
                          UINT(-1));
            });
            type("n");  // the mnemonic answers instead
            EXPECT_EQ(result_, IDNO);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MessageBoxTest, DefaultButtonFlagChoosesWhichOneEnterPresses) {
    show(MB_YESNOCANCEL | MB_DEFBUTTON2);
    key(VK_RETURN);
    EXPECT_EQ(result_, IDNO);
    show(MB_YESNOCANCEL | MB_DEFBUTTON3);
    key(VK_RETURN);
    EXPECT_EQ(result_, IDCANCEL);
}

TEST_F(MessageBoxTest, TemplatesNamingUnknownClassesOrMissingFailWithMinusOne) {
    int with_unknown = 0, missing = 0, good = 0;
    HWND modeless = 1;
    in_task([&] {
        std::vector<BYTE> bytes = template_with("NOSUCHCLASS");
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        FARPROC proc = MakeProcInstance(idle_proc, 1);
        with_unknown = DialogBoxIndirect(1, h, parent(), proc);
        missing = DialogBox(1, "NOTEMPLATE", parent(), proc);
        modeless = CreateDialogIndirect(1, bytes.data(), parent(), proc);
        GlobalFree(h);
        std::vector<BYTE> fine = template_with("BUTTON");
        h = GlobalAlloc(GMEM_MOVEABLE, DWORD(fine.size()));
        std::memcpy(GlobalLock(h), fine.data(), fine.size());
        GlobalUnlock(h);
        good = DialogBoxIndirect(1, h, parent(), proc);
        GlobalFree(h);
    });
    EXPECT_EQ(with_unknown, -1);
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(modeless, 0);
    EXPECT_EQ(FindWindow("#32770", "Broken") != 0, true);  // the good one runs now
    // The modal loop told the owner it was idle, and DWL_MSGRESULT answers for the dialog.
    EXPECT_GE(controls_fixture::count_of(WM_ENTERIDLE), 1);
    HWND dialog = FindWindow("#32770", "Broken");
    run([&] { EXPECT_EQ(SendMessage(dialog, WM_GETDLGCODE, 0, 0), 0x55); });
    key(VK_ESCAPE);
    EXPECT_EQ(good, 42);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(MessageBoxTest, SystemModal_HoldsTheSystemWhileShown) {
    show(MB_OK | MB_SYSTEMMODAL | MB_ICONHAND);
    HWND shown = box();
    ASSERT_NE(shown, 0);
    run([&] { EXPECT_EQ(GetSysModalWindow(), shown); });
    key(VK_RETURN);
    EXPECT_EQ(result_, IDOK);
    run([&] { EXPECT_EQ(GetSysModalWindow(), 0); });
    // The window that was active before has the keys again.
    run([&] {
        EXPECT_EQ(GetActiveWindow(), parent());
        EXPECT_EQ(GetFocus(), parent());
    });
}
