// The Quick Filer's buttons after every command and notification: what the active list allows,
// the Open/Run and Select All/Files labels, the two-pane form's direction glyphs, and the
// one-pane form's View and Sort By controls. A control changes only when its state did.
#include <initializer_list>

#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/filer/filerform.h"
#include "shell/files/filectl.h"

namespace {

#define TEXT_SORTS 32
#define TEXT_VIEWS 33
#define GLYPH_OPEN 5
#define GLYPH_RUN 7

// The names of a numbered text as consecutive zero-terminated strings, as MODES takes them.
void ModeNames(int number, LPSTR out, int cb) {
    lstrcpyn(out, LoadText(number), cb - 1);
    int length = lstrlen(out);
    out[length + 1] = 0;
    for (LPSTR p = out; *p; p++)
        if (*p == '\n') *p = 0;
}

void Enable(int id, BOOL on) {
    if (HWND h = FormItem(id)) EnableWindow(h, on);
}

void UpdateModes(const ButtonStates& now, const ButtonStates& was) {
    const FilerForm& f = OpenForm();
    char names[64];
    if (!was.valid || now.allowedViews != was.allowedViews) {
        ModeNames(TEXT_VIEWS, names, sizeof names);
        FillModes(FormItem(f.view), now.allowedViews, names, now.view);
    } else if (now.view != was.view) {
        SelectMode(FormItem(f.view), now.view);
    }
    if (!was.valid || now.allowedSorts != was.allowedSorts) {
        ModeNames(TEXT_SORTS, names, sizeof names);
        FillModes(FormItem(f.sort), now.allowedSorts, names, now.sort);
    } else if (now.sort != was.sort) {
        SelectMode(FormItem(f.sort), now.sort);
    }
}

// Copy, Move and Delete point from the active pane to the other one.
void UpdateDirectionGlyphs(BYTE activePane) {
    const FilerForm& f = OpenForm();
    static const BYTE kFromFirst[] = {13, 10, 9}, kFromSecond[] = {29, 30, 28};
    const BYTE* glyphs = activePane == 0 ? kFromFirst : kFromSecond;
    const int ids[] = {f.copy, f.move, f.remove};
    for (int i = 0; i < 3; i++) SetGlyphAndLabel(FormItem(ids[i]), glyphs[i], nullptr);
}

}  // namespace

void UpdateButtons() {
    BrowserState* b = ActiveList();
    if (b == nullptr) return;
    const FilerForm& f = OpenForm();
    ButtonStates now{1,
                     b->canOpen,
                     b->openNavigates,
                     b->canEdit,
                     b->anySelected,
                     b->allSelected,
                     (BYTE)QF.active,
                     b->allowedViews,
                     b->viewMode,
                     b->allowedSorts,
                     b->sort};
    ButtonStates was = QF.shown;
    BOOL all = !was.valid;
    if (all || now.open != was.open) Enable(f.open, now.open);
    if (all || now.openNavigates != was.openNavigates)
        SetGlyphAndLabel(FormItem(f.open), now.openNavigates ? GLYPH_OPEN : GLYPH_RUN,
                         now.openNavigates ? "Open" : "Run");
    if (all || now.edit != was.edit) Enable(f.edit, now.edit);
    if (all || now.selected != was.selected)
        for (int id : {f.copy, f.move, f.remove, f.rename})
            Enable(id, now.selected && OperationReady(id));
    if (all) {
        Enable(f.newDir, OperationReady(f.newDir));
        Enable(f.search, OperationReady(f.search));
    }
    if (all || now.allSelected != was.allSelected)
        SetGlyphAndLabel(FormItem(f.selectAll), 0,
                         now.allSelected ? "Se&lect Files" : "Se&lect All");
    if (QF.form == FORM_TWO && (all || now.activePane != was.activePane))
        UpdateDirectionGlyphs(now.activePane);
    if (QF.form == FORM_ONE) UpdateModes(now, was);
    QF.shown = now;
    // A button that was just disabled may have held the focus.
    if (GetActiveWindow() == QF.hDlg && !FocusInside(QF.hDlg))
        SetFocus(GetNextDlgTabItem(QF.hDlg, 0, FALSE));
}
