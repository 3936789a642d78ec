// Looking at the session's windows: a snapshot of them all, matching them against the
// conditions of `expect window`, and describing them in messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/script.h"
#include "user/driver.h"

namespace host {

// Every window, in the order driver::for_each_window visits them.
std::vector<session::driver::WindowInfo> all_windows();

bool window_matches(const session::driver::WindowInfo& window, const WindowQuery& query);

// The first window that matches, in visiting order.
std::optional<session::driver::WindowInfo> find_window(const WindowQuery& query);

// "class=Demo title=\"Demo\" visible", as a script writes it.
std::string describe_query(const WindowQuery& query);
// One line naming a window's handle, class, title, id and state.
std::string describe_window(const session::driver::WindowInfo& window);

}  // namespace host
