// The session's side of the atom tables: one global table and a local table per instance.
#pragma once

#include "win16/types.h"

namespace session {

// Drops the local atom table of an instance whose task ended.
void free_instance_atoms(HINSTANCE instance);
// Empties every table (session shut-down, test fixtures).
void reset_atoms();

}  // namespace session
