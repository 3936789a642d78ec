// The items of a group stand in cells as wide as the desktop's icon spacing (WIN.INI [desktop]
// IconSpacing=), as Program Manager places them.
#include "progman_session.h"

namespace apps_test {

TEST_F(Progman, ItemsStandOneIconSpacingApart) {
    const int spacing = 100;  // wider than the Windows default
    session::driver::set_icon_spacing(spacing);
    start_progman();
    ASSERT_EQ(converse({"[CreateGroup(Cells)]", "[AddItem(A.EXE,Alpha)]", "[AddItem(B.EXE,Beta)]"})
                  .answers,
              (std::vector<bool>{true, true, true}));
    progman::Group g;
    run_task([&] {
        char file[128] = "";
        GetPrivateProfileString("Groups", "Group1", "", file, sizeof file, "PROGMAN.INI");
        EXPECT_TRUE(progman::read_group(file, &g)) << file;
    });
    ASSERT_EQ(g.items().size(), 2u);
    EXPECT_EQ(g.items()[1].position.x - g.items()[0].position.x, spacing);
    EXPECT_EQ(g.items()[1].position.y, g.items()[0].position.y);
}

}  // namespace apps_test
