// The program proper in the running session: its system menu and commands, the length limit of
// a handed-over command line, the two-second housekeeping pass and the caption icon settings.
#include "gdi/screen.h"
#include "vantshel_session.h"
#include "win16/procs.h"

namespace {

using namespace vantshel_test;

struct MenuEntry {
    UINT id;  // 0: a separator
    std::string text;
};

// The main window's system menu, read from a task of its own as another program would.
std::vector<MenuEntry> system_menu() {
    std::vector<MenuEntry> entries;
    session::driver::spawn_task("READER", 0, [&entries] {
        HMENU menu = GetSystemMenu(FindWindow("VANTSHEL", nullptr), FALSE);
        for (int pos = 0; pos < GetMenuItemCount(menu); pos++) {
            char text[64] = "";
            GetMenuString(menu, pos, text, sizeof text, MF_BYPOSITION);
            entries.push_back({GetMenuItemID(menu, pos), text});
        }
    });
    session::driver::run_until_idle();
    return entries;
}

TEST_F(VantshelSession, SystemMenu_PutsTheProgramsCommandsOnTopWithTheirIds) {
    boot();
    const std::vector<MenuEntry> menu = system_menu();
    const MenuEntry top[] = {{16, "&Quick Filer..."},
                             {32, "&Run..."},
                             {0, ""},
                             {64, "Con&figuration..."},
                             {80, "&Association..."},
                             {96, "&Preferences..."},
                             {0, ""},
                             {128, "A&bout..."},
                             {144, "&Help..."},
                             {0, ""}};
    ASSERT_GE(menu.size(), std::size(top));
    for (std::size_t i = 0; i < std::size(top); i++) {
        EXPECT_EQ(menu[i].id, top[i].id) << "entry " << i;
        EXPECT_EQ(menu[i].text, top[i].text) << "entry " << i;
    }
    bool vantrellMenu = false;
    for (const MenuEntry& e : menu) {
        EXPECT_NE(e.id, UINT(SC_SIZE));
        EXPECT_NE(e.id, UINT(SC_MINIMIZE));
        EXPECT_NE(e.id, UINT(SC_MAXIMIZE));
        if (e.id == SC_RESTORE) vantrellMenu = e.text == "&Vantrell Menu...";
    }
    EXPECT_TRUE(vantrellMenu);
}

TEST_F(VantshelSession, SystemMenu_CommandsReachTheirDialogs) {
    boot();
    auto command = [](UINT id) {
        session::driver::spawn_task("CHOOSER", 0, [id] {
            PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, id, 0);
        });
        session::driver::run_until_idle();
    };
    command(128);
    EXPECT_TRUE(dialog("About Vantrell"));
    keys({VK_RETURN});
    EXPECT_FALSE(dialog("About Vantrell"));
    command(144);
    EXPECT_TRUE(find([](const WindowInfo& w) { return w.title == "Notepad - README.TXT"; }));
}

// A document path handed over by a second copy is kept up to 79 characters; a longer one is
// reported with message 59 instead of being cut into the name of another file.
TEST_F(VantshelSession, CommandLine_LongerThan79CharactersGivesMessage59) {
    const struct {
        std::size_t length;
        bool tooLong;
    } cases[] = {{78, false}, {79, false}, {80, true}, {81, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.length);
        TearDown();
        SetUp();
        boot();
        run_command("C:\\VANTSHEL\\VANTSHEL.EXE " + std::string(k.length, 'a'));
        bool message59 = false;
        for (const WindowInfo& w : windows())
            message59 |= w.id == 101 && w.title.rfind("Error launching document:", 0) == 0;
        EXPECT_EQ(message59, k.tooLong);
    }
}

// Runs `probe` with the hook library's export of that ordinal, from a task that is not the
// program's, as a foreign program's code would reach it.
template <class F>
void with_hook_export(WORD ordinal, const std::function<void(F)>& probe) {
    session::driver::spawn_task("PROBE", 0, [&] {
        probe(session::proc_pointer<F>(
            GetProcAddress(GetModuleHandle("VANTHOOK"), MAKEINTRESOURCE(ordinal))));
    });
    session::driver::run_until_idle();
}

constexpr WORD kUnsubclassDesktop = 15, kIsDesktopSubclassed = 16;

void remove_desktop_subclass() {
    with_hook_export<void (*)()>(kUnsubclassDesktop, [](void (*fn)()) { fn(); });
}
bool desktop_subclassed() {
    bool answer = false;
    with_hook_export<BYTE (*)()>(kIsDesktopSubclassed, [&](BYTE (*fn)()) { answer = fn() != 0; });
    return answer;
}

// The number of 250 ms timer ticks until the housekeeping pass put the desktop subclass back.
int ticks_until_repaired() {
    for (int tick = 1; tick <= 12; tick++) {
        session::driver::advance_clock(250);
        session::driver::run_until_idle();
        if (desktop_subclassed()) return tick;
    }
    return -1;
}

TEST_F(VantshelSession, Housekeeping_RepairsTheDesktopSubclassEveryTwoSecondsNotEveryTick) {
    boot();
    ASSERT_TRUE(desktop_subclassed());
    remove_desktop_subclass();
    ASSERT_FALSE(desktop_subclassed());
    const int first = ticks_until_repaired();
    ASSERT_GE(first, 1) << "never repaired";
    EXPECT_LE(first, 8);
    // Removed right after a pass, it stays removed until the next pass, two seconds on.
    remove_desktop_subclass();
    EXPECT_EQ(ticks_until_repaired(), 8);
}

// The pixels of the caption's left end, where the icon sits beside the system-menu box.
std::vector<std::uint32_t> caption_start() {
    const auto& screen = session::gdi::screen();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 18; y++)
        for (int x = 0; x < 60; x++) pixels.push_back(screen.pixels[y * screen.width + x]);
    return pixels;
}

TEST_F(VantshelSession, CaptionIcon_FollowsTheIconAndThreeDPreferences) {
    std::vector<std::vector<std::uint32_t>> looks;
    for (int setting = 0; setting < 3; setting++) {
        TearDown();
        SetUp();
        Preferences p = plain_preferences();
        p.fCaptionIcon = setting > 0;
        p.f3DIcon = setting == 2;
        write_file(c("WINDOWS/VANTSHEL.PRF"), preferences_file(p));
        boot();
        session::driver::spawn_task("HELPER", 0, [] {
            PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, 144, 0);
        });
        session::driver::run_until_idle();
        ASSERT_TRUE(find([](const WindowInfo& w) { return w.title == "Notepad - README.TXT"; }));
        session::driver::advance_clock(500);  // the next timer ticks put the icon on Notepad
        session::driver::run_until_idle();
        looks.push_back(caption_start());
    }
    EXPECT_NE(looks[0], looks[1]) << "no icon drawn";
    EXPECT_NE(looks[1], looks[2]) << "the 3-D preference made no difference";
}

}  // namespace
