// The item store of a list box: insertion, removal, search and the selection rules.
#include "user/controls/listbox_items.h"

#include <cstring>

#include "win16/controls.h"
#include "win16/kernel.h"

namespace session::controls {

// Keeps a list's items in one vector and holds the selection, caret, anchor and top as plain
// indices into it, so an insertion or removal has to renumber them to keep them on the same items.
// Single mode records its choice in selected_; the other modes use a flag inside each item, which
// moves with the item. Each selection call therefore checks the mode first and refuses the one it
// does not serve. A sorted insertion takes two steps: sorted_position() finds the index, then
// insert() is given it.
void ListItems::shift_index(int& index, int at, int delta) {
    if (index >= at) index += delta;
}

int ListItems::insert(int index, LPCSTR text, DWORD data) {
    if (index == -1) index = count();
    // An index equal to count() is valid and appends; after the -1 case above, other negative
    // values fail.
    if (index < 0 || index > count()) return LB_ERR;
    Item item;
    if (has_strings() && text != nullptr) item.text = text;
    item.data = data;
    items_.insert(items_.begin() + index, std::move(item));
    // An index of -1 (none) stays put, as the insertion point is never below 0. With item 2
    // selected, inserting at 2 makes the selection 3, while inserting at 3 leaves it. top_ is not
    // shifted, so the view stays at the same index.
    shift_index(selected_, index, 1);
    shift_index(caret_, index, 1);
    shift_index(anchor_, index, 1);
    return index;
}

int ListItems::sorted_position(const Compare& compare, LPCSTR text, DWORD data) const {
    // Binary search for the first item that sorts after the new one, so equal items keep the
    // order they were added in.
    int lo = 0;
    int hi = count();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        // A tie goes right, past the equal item. The result is right only if the store is already
        // sorted by the same comparison.
        if (compare(-1, data, text, mid) < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

int ListItems::remove(int index) {
    if (!valid(index)) return LB_ERR;
    items_.erase(items_.begin() + index);
    // The deleted item's selection goes with it; later indices move up by one.
    if (selected_ == index) {
        selected_ = -1;
    } else {
        shift_index(selected_, index + 1, -1);
    }
    // count() is already the reduced one here. With five items, removing 1 moves a caret of 3 to
    // 2; removing 4 moves a caret of 4 to 3; removing 2 leaves a caret of 2 on the item that
    // followed. Removing the sole item gives -1.
    if (caret_ > index || caret_ >= count()) caret_ -= 1;
    if (anchor_ > index || anchor_ >= count()) anchor_ -= 1;
    // Unlike the caret, the top index stops at 0, which is also its value for an empty list.
    if (top_ > index || top_ >= count()) top_ = top_ > 0 ? top_ - 1 : 0;
    return count();
}

void ListItems::clear() {
    items_.clear();
    selected_ = -1;
    caret_ = -1;
    anchor_ = -1;
    top_ = 0;
}

int ListItems::find(int start, LPCSTR text, DWORD data, bool exact) const {
    int n = count();
    if (n == 0) return LB_ERR;
    if (start < -1 || start >= n) start = -1;
    size_t prefix = (has_strings() && text != nullptr) ? std::strlen(text) : 0;
    for (int step = 1; step <= n; ++step) {
        // With five items and start 2 the order is 3, 4, 0, 1, 2, so the start item is tried last.
        // Start -1 gives 0 to 4.
        int i = (start + step) % n;
        if (!has_strings()) {
            if (items_[size_t(i)].data == data) return i;
            continue;
        }
        const std::string& s = items_[size_t(i)].text;
        if (exact) {
            if (lstrcmpi(s.c_str(), text != nullptr ? text : "") == 0) return i;
            continue;
        }
        if (s.size() < prefix) continue;
        std::string head = s.substr(0, prefix);
        if (lstrcmpi(head.c_str(), text) == 0) return i;
    }
    return LB_ERR;
}

bool ListItems::select_only(int index) {
    if (mode_ != SelectionMode::Single) return false;
    // Clearing the selection leaves the caret where it was.
    if (index == -1) {
        selected_ = -1;
        return true;
    }
    if (!valid(index)) return false;
    selected_ = index;
    caret_ = index;
    return true;
}

bool ListItems::is_selected(int index) const {
    if (!valid(index)) return false;
    if (mode_ == SelectionMode::Single) return index == selected_;
    return items_[size_t(index)].selected;
}

bool ListItems::set_selected(int index, bool on) {
    if (mode_ == SelectionMode::Single) return false;
    if (index == -1) {
        for (Item& item : items_) item.selected = on;
        return true;
    }
    if (!valid(index)) return false;
    items_[size_t(index)].selected = on;
    return true;
}

bool ListItems::set_range(int first, int last, bool on) {
    if (mode_ == SelectionMode::Single) return false;
    if (first > last) std::swap(first, last);
    if (first < 0 || count() == 0) return false;
    // The end is cut to the last item, so a range wholly past the end changes nothing and still
    // answers true.
    if (last >= count()) last = count() - 1;
    for (int i = first; i <= last; ++i) items_[size_t(i)].selected = on;
    return true;
}

int ListItems::selected_count() const {
    if (mode_ == SelectionMode::Single) return LB_ERR;
    int n = 0;
    for (const Item& item : items_) n += item.selected ? 1 : 0;
    return n;
}

int ListItems::selected_items(int max, LPINT out) const {
    if (mode_ == SelectionMode::Single) return LB_ERR;
    int n = 0;
    // The bound on n is tested before each store, so out needs room for max entries and is not
    // touched when max is 0 or less.
    for (int i = 0; i < count() && n < max; ++i) {
        if (items_[size_t(i)].selected) out[n++] = i;
    }
    return n;
}

bool ListItems::set_caret(int index) {
    if (!valid(index)) return false;
    caret_ = index;
    return true;
}

bool ListItems::set_top(int index) {
    // An empty list accepts 0, the value top_ has there anyway.
    if (!valid(index) && !(index == 0 && count() == 0)) return false;
    top_ = index;
    return true;
}

}  // namespace session::controls
