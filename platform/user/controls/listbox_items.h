// The item store of a list box: strings or item data, per-item heights, the selection (single,
// multiple or extended), the caret, the anchor and the top index, with the index rules of the
// LB_ messages. The list box window procedure and the combo box's list build on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win16/types.h"

namespace session::controls {

enum class SelectionMode { Single, Multiple, Extended };
enum class StoresStrings { No, Yes };

class ListItems {
  public:
    // Answers <0, 0 or >0 for two items (by index into the store and, for a new item, index -1);
    // used for sorted lists. Owner-drawn lists ask their owner with WM_COMPAREITEM.
    using Compare = std::function<int(int a_index, DWORD a_data, LPCSTR a_text, int b_index)>;

    ListItems(SelectionMode mode, StoresStrings strings) : mode_(mode), strings_(strings) {}

    int count() const { return int(items_.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    SelectionMode mode() const { return mode_; }
    bool has_strings() const { return strings_ == StoresStrings::Yes; }

    // Insertion: the new item's index, or LB_ERR for an index past the end. index -1 appends.
    int insert(int index, LPCSTR text, DWORD data);
    // The position a sorted list puts a new item at (before the first item that compares greater).
    int sorted_position(const Compare& compare, LPCSTR text, DWORD data) const;
    // Removes an item; the count left, or LB_ERR.
    int remove(int index);
    void clear();

    const std::string& text(int index) const { return items_[size_t(index)].text; }
    DWORD data(int index) const { return items_[size_t(index)].data; }
    void set_data(int index, DWORD data) { items_[size_t(index)].data = data; }
    int height(int index) const { return items_[size_t(index)].height; }
    void set_height(int index, int height) { items_[size_t(index)].height = height; }

    // Prefix (or whole-string) search, case-insensitive, starting after `start` and wrapping
    // round once; start -1 searches from the top. Without strings the item data is compared.
    int find(int start, LPCSTR text, DWORD data, bool exact) const;

    // ---- Selection ----
    // Single selection: the selected index or -1; others: the caret.
    int current() const { return mode_ == SelectionMode::Single ? selected_ : caret_; }
    // Single selection only: selects index (-1 clears). false for other modes or a bad index.
    bool select_only(int index);
    bool is_selected(int index) const;
    // Multiple/extended: sets one item or, with index -1, every item. false for single mode.
    bool set_selected(int index, bool on);
    bool set_range(int first, int last, bool on);
    int selected_count() const;
    // Fills up to max indices in ascending order; the number stored.
    int selected_items(int max, LPINT out) const;

    int caret() const { return caret_; }
    bool set_caret(int index);
    int anchor() const { return anchor_; }
    void set_anchor(int index) { anchor_ = index; }
    int top() const { return top_; }
    bool set_top(int index);

  private:
    struct Item {
        std::string text;
        DWORD data = 0;
        bool selected = false;
        int height = 0;
    };

    // Moves an index that refers to an item at or after a change by delta.
    static void shift_index(int& index, int at, int delta);

    SelectionMode mode_;
    StoresStrings strings_;
    std::vector<Item> items_;
    int selected_ = -1;
    int caret_ = -1;
    int anchor_ = -1;
    int top_ = 0;
};

}  // namespace session::controls
