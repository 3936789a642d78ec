// The instance's program-wide record.
#include "shell/core/state.h"

thread_local ShellState S;
