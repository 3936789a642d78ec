// The `vantrell` command as a function: options, session root, then a window, a script or a
// screenshot. Exit statuses: 0 done, 1 an expectation or an output failed, 2 a malformed
// command line or script, 3 the session could not start or show.
#pragma once

#include <string>
#include <vector>

#include "host/front_end.h"

namespace host {

int run_vantrell(const std::vector<std::string>& args, FrontEndFactory make_front_end);

}  // namespace host
