// The fixture of the tests of VANTSHEL in the whole session (the harness's whole-session
// fixture) and the files it is given: preferences records and their file.
#pragma once

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "harness/vantshel_files.h"
#include "harness/whole_session.h"
#include "host/session_input.h"

namespace vantshel_test {

namespace fs = std::filesystem;
using harness::WindowInfo;
using VantshelSession = harness::WholeSession;

inline bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

using harness::config_file;
using harness::ctrl_alt;
using harness::plain_preferences;
using harness::preferences_file;

}  // namespace vantshel_test
