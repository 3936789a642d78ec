// Window snapshots and matching for expectations and the test harness.
#include "host/window_query.h"

#include <algorithm>

namespace host {

using session::driver::WindowInfo;

// Each WindowInfo is copied during the visit, so the vector holds the windows as they were at the
// call and does not follow later changes.
std::vector<WindowInfo> all_windows() {
    std::vector<WindowInfo> windows;
    session::driver::for_each_window([&](const WindowInfo& w) { windows.push_back(w); });
    return windows;
}

namespace {

// Minimized is tested first, so a window with both flags set counts as minimized and does not meet
// a maximized condition.
WindowShape shape_of(const WindowInfo& w) {
    return w.minimized   ? WindowShape::Minimized
           : w.maximized ? WindowShape::Maximized
                         : WindowShape::Restored;
}

const char* shape_name(WindowShape shape) {
    switch (shape) {
        case WindowShape::Minimized:
            return "minimized";
        case WindowShape::Maximized:
            return "maximized";
        default:
            return "restored";
    }
}

// " items=2 selected=\"Notepad\"" for a list, as a script writes the conditions.
std::string list_description(const session::driver::ListContents& l) {
    // The number comes from `count`, while the selected text needs an index inside `items`; with a
    // selection of -1 the selected part is left out.
    std::string text = " items=" + std::to_string(l.count);
    if (l.selection >= 0 && l.selection < int(l.items.size()))
        text += " selected=\"" + l.items[size_t(l.selection)] + "\"";
    return text;
}

// The conditions on a list box's or combo box's items; a window without items meets none.
bool list_matches(const WindowInfo& w, const WindowQuery& q) {
    // This test must come before the one for a missing list, or a query without item conditions
    // would reject every window that has no list.
    if (!q.items && !q.selected && !q.item) return true;
    if (!w.list) return false;
    const session::driver::ListContents& l = *w.list;
    // Guards the index below. With items "Notepad" and "Write" and selection 1, selected="Write"
    // matches; with selection -1 no selected condition can. The item condition needs only an equal
    // entry anywhere in the list, selected or not.
    bool has_selection = l.selection >= 0 && l.selection < int(l.items.size());
    return (!q.items || *q.items == l.count) &&
           (!q.selected || (has_selection && *q.selected == l.items[size_t(l.selection)])) &&
           (!q.item || std::find(l.items.begin(), l.items.end(), *q.item) != l.items.end());
}

}  // namespace

// A condition that is not set passes, so an empty query matches every window. Those that are set
// must all hold, and texts are compared whole and with regard to case. Position and size come from
// the window rectangle: left 10, top 20, right 330, bottom 260 meets at=10,20 and size=320x240.
bool window_matches(const WindowInfo& w, const WindowQuery& q) {
    const RECT& r = w.window_rect;
    return (!q.class_name || *q.class_name == w.class_name) && (!q.title || *q.title == w.title) &&
           (!q.id || *q.id == w.id) && (!q.visible || *q.visible == w.visible) &&
           (!q.enabled || *q.enabled == w.enabled) && (!q.shape || *q.shape == shape_of(w)) &&
           (!q.at || (q.at->x == r.left && q.at->y == r.top)) &&
           (!q.size || (q.size->cx == r.right - r.left && q.size->cy == r.bottom - r.top)) &&
           list_matches(w, q);
}

std::optional<WindowInfo> find_window(const WindowQuery& query) {
    std::optional<WindowInfo> found;
    // The visit goes on after a match, as the callback has no way to end it here; testing `found`
    // first keeps the earliest match and skips comparing the rest.
    session::driver::for_each_window([&](const WindowInfo& w) {
        if (!found && window_matches(w, query)) found = w;
    });
    return found;
}

std::string describe_query(const WindowQuery& q) {
    std::string text;
    // Puts a space before every part but the first, so the text has none at either end.
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    if (q.class_name) add("class=" + *q.class_name);
    if (q.title) add("title=\"" + *q.title + "\"");
    if (q.id) add("id=" + std::to_string(*q.id));
    if (q.visible) add(*q.visible ? "visible" : "hidden");
    if (q.enabled) add(*q.enabled ? "enabled" : "disabled");
    if (q.shape) add(shape_name(*q.shape));
    if (q.at) add("at=" + std::to_string(q.at->x) + "," + std::to_string(q.at->y));
    if (q.size) add("size=" + std::to_string(q.size->cx) + "x" + std::to_string(q.size->cy));
    if (q.items) add("items=" + std::to_string(*q.items));
    if (q.selected) add("selected=\"" + *q.selected + "\"");
    if (q.item) add("item=\"" + *q.item + "\"");
    // No part was added, so the query has no conditions, and window_matches accepts every window
    // for it.
    return text.empty() ? "any window" : text;
}

// Uses the same condition words as describe_query, so a window's line can be compared with the
// query it failed. The size is worked out from the rectangle's edges as in window_matches, and the
// list part appears only for a window that has a list.
std::string describe_window(const WindowInfo& w) {
    const RECT& r = w.window_rect;
    return "window " + std::to_string(w.hwnd) + " class=" + w.class_name + " title=\"" + w.title +
           "\" id=" + std::to_string(w.id) + (w.visible ? " visible" : " hidden") +
           (w.enabled ? " enabled " : " disabled ") + shape_name(shape_of(w)) +
           " at=" + std::to_string(r.left) + "," + std::to_string(r.top) +
           " size=" + std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
           (w.list ? list_description(*w.list) : std::string());
}

}  // namespace host
