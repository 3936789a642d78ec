// The Quick Filer's file operations and search on the active pane. The operations and the
// search are not part of the program yet: their buttons stay greyed.
#include "shell/filer/filerform.h"

BOOL OperationReady(int) {
    return FALSE;
}

void StartOperation(int) {
    MessageBeep(0);
}
