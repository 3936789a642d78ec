// The replaceable questions of the launch engine and their built-in answers.
#include "choices.h"

#include "shell/core/report.h"

namespace {

// Clears the buffer as well as refusing, so a caller that looks at it after FALSE finds an empty
// document.
BOOL NoDocument(int, LPSTR lpDocument) {
    lpDocument[0] = 0;
    return FALSE;
}
int NoAssociated(LPCSTR, LPCSTR) {
    return 0;
}
int NoUnassociated(LPCSTR) {
    return 0;
}
// Without the replacement chooser the missing program is only reported.
BOOL ReportMissingProgram(int, LPCSTR lpProgramName) {
    ShowNumberedMessage(0, MSG_EXCLAMATION, 51, lpProgramName);
    // FALSE ends the retry loop of LaunchProgramItem, which then returns LR_NOTFOUND.
    return FALSE;
}

const LAUNCHCHOICES kBuiltIn = {NoDocument, NoAssociated, NoUnassociated, ReportMissingProgram};
thread_local LAUNCHCHOICES choices = kBuiltIn;

template <class F>
void Take(F& slot, F from) {
    if (from) slot = from;
}

}  // namespace

// Starts from the built-in table on each call, so entries of an earlier installation do not
// survive and LaunchChoices hands out no null procedure.
void SetLaunchChoices(const LAUNCHCHOICES* lpChoices) {
    choices = kBuiltIn;
    if (lpChoices == nullptr) return;
    Take(choices.ChooseDocument, lpChoices->ChooseDocument);
    Take(choices.ChooseAmongAssociated, lpChoices->ChooseAmongAssociated);
    Take(choices.ChooseForUnassociated, lpChoices->ChooseForUnassociated);
    Take(choices.ReplaceMissingProgram, lpChoices->ReplaceMissingProgram);
}

const LAUNCHCHOICES* LaunchChoices(void) {
    return &choices;
}

namespace {
thread_local FIELDCHOOSERS fieldChoosers;
}  // namespace

void SetFieldChoosers(const FIELDCHOOSERS* lpChoosers) {
    // There are no built-in choosers to fall back on: a null table clears the entries, and users
    // must test an entry before calling it.
    fieldChoosers = lpChoosers ? *lpChoosers : FIELDCHOOSERS{};
}

const FIELDCHOOSERS* FieldChoosers(void) {
    return &fieldChoosers;
}
