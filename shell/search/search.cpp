// Search: the criteria dialog, then the walk in the progress dialog into the caller's results,
// and a word when the results are incomplete.
#include "shell/search/search.h"

#include "shell/common/messages.h"
#include "shell/core/nodeblock.h"
#include "shell/core/textkeep.h"
#include "shell/search/criteria.h"
#include "shell/search/progress.h"
#include "shell/search/searchdlg.h"

namespace {

#define MSG_RESULTS_FULL 150
#define MSG_SKIPPED 151

thread_local BOOL searching;

void JobFromCriteria(SearchJob* job) {
    const SearchCriteria& c = Criteria();
    *job = SearchJob{};
    job->switches = c.switches;
    CopyOutText(c.hPatterns, job->patterns, sizeof job->patterns);
    char text[SEARCH_TEXT_MAX + 1];
    CopyOutText(c.fields[SF_TEXT], text, sizeof text);
    PrepareScanText(&job->text, text, (c.switches & CRIT_CASE) != 0);
    job->sizeFrom = c.sizeFrom;
    job->sizeTo = c.sizeTo;
    job->dateFrom = c.dateFrom;
    job->dateTo = c.dateTo;
    job->locations = c.locations;
}

BOOL SearchOnce(HWND hOwner, HGLOBAL* phResults, LPCSTR lpStartPath) {
    BOOL haveStart = lpStartPath != nullptr && lpStartPath[0] != 0;
    if (!RunSearchDialog(hOwner, *phResults != 0, haveStart)) return FALSE;
    SearchJob job;
    JobFromCriteria(&job);
    if (!(job.switches & CRIT_MERGE) && *phResults != 0) {
        NodeBlockFree(*phResults);
        *phResults = 0;
    }
    SearchOutcome outcome{};
    if (!RunProgressDialog(hOwner, &job, phResults, haveStart ? lpStartPath : nullptr, &outcome))
        return TRUE;  // the old results are gone: the caller shows the empty list
    if (*phResults == 0)
        ShowSystemMessage(nullptr);  // no result tree could be had
    else if (outcome.full)
        ShowExclamation(hOwner, MSG_RESULTS_FULL, outcome.matched);
    else if (outcome.skipped)
        ShowExclamation(hOwner, MSG_SKIPPED, outcome.skipped);
    return TRUE;
}

}  // namespace

BOOL Search(HWND hOwner, HGLOBAL* phResults, LPCSTR lpStartPath) {
    if (searching) {
        MessageBeep(0);
        return FALSE;
    }
    searching = TRUE;
    BOOL ran = SearchOnce(hOwner, phResults, lpStartPath);
    searching = FALSE;
    return ran;
}
