// Program Manager's Help menu: its items and which are greyed, with and without a maximized
// group lending its boxes to the menu bar, and the About box with the kernel's figures.
#include <strings.h>

#include "apps/progman/progman_ids.h"
#include "apps/shared/about_box_ids.h"
#include "kernel/sysinfo.h"
#include "progman_session.h"

namespace apps_test {
namespace {

// Compares Program Manager's Help menu and About box with fixed texts, once with ordinary groups
// and once with a maximized one. SetUp starts the program with the groups Tools and Games. Menus
// are read by popup_items inside a task, through the same menu calls a program would use, while
// the About box is opened by keys and read from the session's window list. The figures in the box
// come from system information that a test sets beforehand and TearDown resets.
class ProgmanHelp : public Progman {
  protected:
    void SetUp() override {
        start_progman();
        ASSERT_EQ(converse({"[CreateGroup(Tools)]", "[CreateGroup(Games)]"}).answers,
                  (std::vector<bool>{true, true}));
    }
    // The PeerSession destructor does not reset these figures, so without this they would reach
    // the next test.
    void TearDown() override { session::reset_system_info(); }

    // Comparable as a whole, so that a popup can be checked against a list in one step. A
    // separator appears as an empty text that is not greyed.
    struct MenuItem {
        std::string text;
        bool grayed;
        bool operator==(const MenuItem&) const = default;
    };
    // The items of the menu bar's popup titled `title`; empty when the bar has none.
    std::vector<MenuItem> popup_items(const char* title) {
        std::vector<MenuItem> items;
        HWND hFrame = frame();
        run_task([&] {
            HMENU bar = GetMenu(hFrame);
            // Searches the bar by title because positions are not fixed: the box of a maximized
            // group stands first and moves the popups along by one.
            for (int i = 0; i < GetMenuItemCount(bar); i++) {
                char text[64] = "";
                GetMenuString(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
                HMENU popup = GetSubMenu(bar, i);
                if (strcmp(text, title) != 0 || !popup) continue;
                for (int j = 0; j < GetMenuItemCount(popup); j++) {
                    GetMenuString(popup, UINT(j), text, sizeof text, MF_BYPOSITION);
                    UINT state = GetMenuState(popup, UINT(j), MF_BYPOSITION);
                    // The text is copied into a string here, so the buffer can be used again for
                    // the next item.
                    items.push_back({text, (state & MF_GRAYED) != 0});
                }
            }
        });
        return items;
    }
    // Keeps the order of the window list and leaves out static controls without text. Answers an
    // empty list when the box is not open.
    std::vector<std::string> about_texts() const {
        std::vector<std::string> texts;
        auto about = top_level("About Program Manager");
        if (about)
            for (const auto& w : children_of(about->hwnd))
                if (strcasecmp(w.class_name.c_str(), "Static") == 0 && !w.title.empty())
                    texts.push_back(w.title);
        return texts;
    }
    void maximize_games() {
        ASSERT_EQ(converse({"[ShowGroup(Games,3)]"}).answers, std::vector<bool>{true});
        // The group's name in the frame's caption shows that it really is maximized.
        ASSERT_TRUE(top_level("Program Manager - [Games]"));
    }
};

TEST_F(ProgmanHelp, HelpMenuGreysWhatNeedsAHelpEngine_AlsoBesideAMaximizedGroup) {
    const std::vector<MenuItem> expected = {
        {"&Contents", true},
        {"&Search for Help on...", true},
        {"&How to Use Help", true},
        {"Windows &Tutorial", true},
        {"", false},
        {"&About Program Manager...", false},
    };
    EXPECT_EQ(popup_items("&Help"), expected);
    maximize_games();
    EXPECT_EQ(popup_items("&Help"), expected);
    // The group's boxes shift the bar's popups: the Window menu still lists the groups and
    // switches to one, and the File menu is still the one greyed by the selection.
    std::vector<MenuItem> window = popup_items("&Window");
    // The two groups are the last of the six entries, so index 4 is the first of them. Tools was
    // created first and has the number 1.
    ASSERT_EQ(window.size(), 6u);
    EXPECT_EQ(window[4].text, "&1 Tools");
    s().key("Alt+W");
    s().key("1");
    EXPECT_TRUE(top_level("Program Manager - [Tools]"));
    s().key("Alt+F");
    // Read while the popup is open; the first Esc then closes the popup and the second leaves the
    // menu bar.
    std::vector<MenuItem> file = popup_items("&File");
    s().key("Esc");
    s().key("Esc");
    ASSERT_GE(file.size(), 2u);
    EXPECT_TRUE(file[1].grayed) << "Open, with no item selected";
}

TEST_F(ProgmanHelp, AboutShowsTheKernelsFigures) {
    struct Case {
        DWORD win_flags;
        DWORD free_bytes;
        UINT gdi, user;
        const char *mode, *memory, *resources;
    };
    // Free memory is divided by 1024 and rounded down: 15294464 gives 14,936 KB, and 523263, one
    // byte short of 511 KB, gives 510. The resources shown are the lower of the two figures: 84
    // and 79 give 79%, 41 and 60 give 41%.
    const Case cases[] = {
        {WF_PMODE | WF_ENHANCED | WF_CPU486, 15294464, 84, 79, "386 Enhanced Mode",
         "14,936 KB Free", "79% Free"},
        {WF_PMODE | WF_STANDARD | WF_CPU286, 1024000, 41, 60, "Standard Mode", "1,000 KB Free",
         "41% Free"},
        {WF_PMODE | WF_STANDARD | WF_CPU286, 523263, 100, 100, "Standard Mode", "510 KB Free",
         "100% Free"},
    };
    for (const Case& c : cases) {
        // Set before the box opens; as each round closes it again, the next case gets a new box
        // with its own figures.
        session::set_win_flags(c.win_flags);
        session::set_free_space(c.free_bytes);
        session::set_free_resources(c.gdi, c.user);
        s().key("Alt+H");
        s().key("A");
        ASSERT_TRUE(top_level("About Program Manager")) << c.mode;
        EXPECT_EQ(text_of("About Program Manager", IDC_ABOUT_MODE), c.mode);
        EXPECT_EQ(text_of("About Program Manager", IDC_ABOUT_MEMORY), c.memory);
        EXPECT_EQ(text_of("About Program Manager", IDC_ABOUT_RESOURCES), c.resources);
        s().key("Enter");
        EXPECT_FALSE(top_level("About Program Manager")) << c.mode;
    }
}

TEST_F(ProgmanHelp, AboutNamesTheProgram_AndOpensBesideAMaximizedGroup) {
    maximize_games();
    s().key("Alt+H");
    s().key("A");
    ASSERT_TRUE(top_level("About Program Manager"));
    std::vector<std::string> texts = about_texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Program Manager");
    EXPECT_EQ(texts[1], "Version 3.1");
    s().key("Esc");
    EXPECT_FALSE(top_level("About Program Manager"));
    // Closing the box must leave the group maximized, with its name still in the caption.
    EXPECT_TRUE(top_level("Program Manager - [Games]"));
}

}  // namespace
}  // namespace apps_test
