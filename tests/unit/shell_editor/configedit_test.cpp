// The configuration editor's level edits on the tree: the drag arithmetic with the list's empty
// last entry, moves, trimming dividers off a level, sorting by the selected section, and the
// kinds the Tools popup offers in each kind of level.
#include "shell/editor/configedit.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/editor/configdrag.h"
#include "unit/shell_menu/menu_fixture.h"

namespace {

using menutest::MenuTest;

class ConfigEdit : public MenuTest {};

TEST(ConfigDrag, TargetsAndStartsLeaveTheEmptyLastEntryOut) {
    struct Case {
        int dragged, selected, count;
        int target;
    };
    // Five entries: four items and the empty entry (index 4).
    const Case cases[] = {
        {-1, 2, 5, -1},  // no drag in progress
        {1, 1, 5, -1},   // the selection has not moved
        {1, -1, 5, -1},  // nothing selected
        {3, 1, 5, 1},    // up
        {0, 3, 5, 3},    // down to the last item
        {0, 4, 5, -1},   // onto the empty entry
        {4, 1, 5, -1},   // from the empty entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dragged << " -> " << c.selected);
        EXPECT_EQ(DragTarget(c.dragged, c.selected, c.count, 1), c.target);
    }
    EXPECT_TRUE(CanDragFrom(0, 5, 1));
    EXPECT_TRUE(CanDragFrom(3, 5, 1));
    EXPECT_FALSE(CanDragFrom(4, 5, 1)) << "the empty entry is no source";
    EXPECT_FALSE(CanDragFrom(-1, 5, 1));
    EXPECT_FALSE(CanDragFrom(0, 1, 1)) << "an empty level has nothing to drag";
}

TEST_F(ConfigEdit, MoveInLevelMovesOneChildWithItsSubtreeAndIgnoresTheEmptyEntry) {
    struct Case {
        int from, to;
        BOOL moved;
        const char* expected;
    };
    const Case cases[] = {
        {0, 2, TRUE, "B C A D"},   {3, 0, TRUE, "D A B C"},  {1, 2, TRUE, "A C B D"},
        {2, 2, FALSE, "A B C D"},  {1, 4, FALSE, "A B C D"},  // onto the empty entry
        {4, 1, FALSE, "A B C D"},                             // from the empty entry
        {-1, 0, FALSE, "A B C D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        NewTree();
        AddItems(TOPMENU_NODE, {"A", "B", "C", "D"});
        fConfigDirty = FALSE;
        EXPECT_EQ(MoveInLevel(TOPMENU_NODE, c.from, c.to), c.moved);
        EXPECT_EQ(Names(TOPMENU_NODE), c.expected);
        EXPECT_EQ(fConfigDirty, c.moved);
    }
    NewTree();
    AddItems(TOPMENU_NODE, {"A", "B"});
    int b = NodeChildAt(hConfigTree, TOPMENU_NODE, 2);
    AddItems(b, {"b1", "b2"});
    ASSERT_TRUE(MoveInLevel(TOPMENU_NODE, 1, 0));
    EXPECT_EQ(Names(TOPMENU_NODE), "B A");
    EXPECT_EQ(Names(NodeChildAt(hConfigTree, TOPMENU_NODE, 1)), "b1 b2");
}

TEST_F(ConfigEdit, TrimLevelRemovesDividersAtBothEndsOnly) {
    struct Case {
        std::initializer_list<const char*> items;
        const char* expected;
    };
    const Case cases[] = {
        {{"|", "|", "A", "|", "|", "B", "|"}, "A | | B"},
        {{"|"}, ""},
        {{"|", "|"}, ""},
        {{"A", "B"}, "A B"},
        {{"|", "A"}, "A"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        NewTree();
        AddItems(TOPMENU_NODE, c.items);
        TrimLevel(TOPMENU_NODE);
        EXPECT_EQ(Names(TOPMENU_NODE), c.expected);
    }
}

TEST_F(ConfigEdit, SortLevelSortsTheSelectedSectionOrAll) {
    struct Case {
        int selected;
        const char* expected;
    };
    // Entries: Delta Beta | Omega Kappa, and the empty entry at index 5.
    const Case cases[] = {
        {0, "Beta Delta | Omega Kappa"},
        {1, "Beta Delta | Omega Kappa"},
        {4, "Delta Beta | Kappa Omega"},
        {5, "Delta Beta | Kappa Omega"},  // the empty entry: the last section
        {-1, "Beta Delta | Kappa Omega"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        NewTree();
        AddItems(TOPMENU_NODE, {"Delta", "Beta", "|", "Omega", "Kappa"});
        SortLevel(TOPMENU_NODE, c.selected);
        EXPECT_EQ(Names(TOPMENU_NODE), c.expected);
    }
}

TEST_F(ConfigEdit, ToolsOfferTheKindsEachLevelMayHold) {
    NewTree();
    int group = Add(TOPMENU_NODE, NewGroupItem("G"));
    int project = Add(TOPMENU_NODE, NewProjectItem("P"));
    int program = Add(TOPMENU_NODE, NewProgramItem("Pgm", "pgm.exe", "", "", "*.*"));
    int withOther = Add(TOPMENU_NODE, NewProgramItem("Pgm2", "pgm2.exe", "", "", "*.*"));
    Add(withOther, NewShortItem(IK_OTHER));
    struct Case {
        int level;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {TOPMENU_NODE, {125, 114, 112, 113, 127}},
        {group, {125, 114, 112, 113, 127}},
        {project, {114, 127}},
        {program, {114, 115}},
        {withOther, {114}},  // one "Other..." per program
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetEditorMenu(c.level);
        ToolsEntry entries[6];
        int n = PlaceableTools(entries);
        std::vector<int> commands;
        for (int i = 0; i < n; i++) commands.push_back(entries[i].command);
        EXPECT_EQ(commands, c.commands);
    }
}

}  // namespace
