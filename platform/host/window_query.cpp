// Window snapshots and matching for expectations and the test harness.
#include "host/window_query.h"

namespace host {

using session::driver::WindowInfo;

std::vector<WindowInfo> all_windows() {
    std::vector<WindowInfo> windows;
    session::driver::for_each_window([&](const WindowInfo& w) { windows.push_back(w); });
    return windows;
}

bool window_matches(const WindowInfo& w, const WindowQuery& q) {
    return (!q.class_name || *q.class_name == w.class_name) && (!q.title || *q.title == w.title) &&
           (!q.id || *q.id == w.id) && (!q.visible || *q.visible == w.visible) &&
           (!q.enabled || *q.enabled == w.enabled);
}

std::optional<WindowInfo> find_window(const WindowQuery& query) {
    std::optional<WindowInfo> found;
    session::driver::for_each_window([&](const WindowInfo& w) {
        if (!found && window_matches(w, query)) found = w;
    });
    return found;
}

std::string describe_query(const WindowQuery& q) {
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    if (q.class_name) add("class=" + *q.class_name);
    if (q.title) add("title=\"" + *q.title + "\"");
    if (q.id) add("id=" + std::to_string(*q.id));
    if (q.visible) add(*q.visible ? "visible" : "hidden");
    if (q.enabled) add(*q.enabled ? "enabled" : "disabled");
    return text.empty() ? "any window" : text;
}

std::string describe_window(const WindowInfo& w) {
    return "window " + std::to_string(w.hwnd) + " class=" + w.class_name + " title=\"" + w.title +
           "\" id=" + std::to_string(w.id) + (w.visible ? " visible" : " hidden") +
           (w.enabled ? " enabled" : " disabled") + (w.minimized ? " minimized" : "") +
           (w.maximized ? " maximized" : "") + " at (" + std::to_string(w.window_rect.left) + "," +
           std::to_string(w.window_rect.top) + ")-(" + std::to_string(w.window_rect.right) + "," +
           std::to_string(w.window_rect.bottom) + ")";
}

}  // namespace host
