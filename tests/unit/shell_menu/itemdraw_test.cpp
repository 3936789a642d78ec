// The order of nodes in sorted owner-drawn lists: by display name without regard to case,
// equal names by node number.
#include "shell/menu/itemdraw.h"

#include "menu_fixture.h"

namespace {

class ItemOrder : public menutest::MenuTest {};

TEST_F(ItemOrder, CompareNodesByNameThenByNodeNumber) {
    NewTree();
    int alpha = Add(TOPMENU_NODE, NewGroupItem("alpha"));
    int beta = Add(TOPMENU_NODE, NewGroupItem("Beta"));
    int alphaUpper = Add(TOPMENU_NODE, NewGroupItem("ALPHA"));
    int options = Add(TOPMENU_NODE, NewShortItem(IK_OPTIONS));  // "Options"
    int divider = Add(TOPMENU_NODE, NewShortItem(IK_DIVIDER));  // no name
    struct Case {
        int a, b, expected;
    };
    const Case cases[] = {
        {alpha, beta, -1},      {beta, alpha, 1},     {alpha, alphaUpper, -1},
        {alphaUpper, alpha, 1}, {alpha, alpha, 1},    {options, beta, 1},
        {beta, options, -1},    {divider, alpha, -1}, {alpha, divider, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(CompareNodes(c.a, c.b), c.expected);
    }
}

}  // namespace
