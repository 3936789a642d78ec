// The three programs the session exists for, made known to the loader as builtin images.
#pragma once

namespace host {

// Registers the VANTSHEL and VANTHOOK images (once is enough; a second call replaces them).
void register_deliverables();

}  // namespace host
