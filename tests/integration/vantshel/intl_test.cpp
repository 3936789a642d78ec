// The [intl] settings of WIN.INI as the program follows them: the Time and Date Stamp hot keys
// type the time and date in the user's formats into the focused window.
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

struct IntlCase {
    const char* settings;  // lines of [intl] that replace the default session's
    const char* stamps;    // Time Stamp, a blank, Date Stamp, at 1:05 PM on 7 May 1992
};

// Replaces the default [intl] keys named in `settings` (one "key=value" a line).
void set_intl(const fs::path& winIni, const std::string& settings) {
    std::ifstream in(winIni);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::size_t start = 0;
    while (start < settings.size()) {
        std::size_t end = settings.find('\n', start);
        if (end == std::string::npos) end = settings.size();
        const std::string line = settings.substr(start, end - start);
        const std::string key = line.substr(0, line.find('=') + 1);
        const std::size_t at = text.find("\n" + key, text.find("[intl]"));
        ASSERT_NE(at, std::string::npos) << key;
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, line);
        start = end + 1;
    }
    std::ofstream(winIni, std::ios::trunc) << text;
}

TEST_F(VantshelSession, Intl_StampsFollowTheTimeAndDateFormatsOfWinIni) {
    const IntlCase cases[] = {
        {"iTime=0\niTLZero=0\nsTime=:\nsShortDate=M/d/yy", "1:05 PM 5/7/92"},
        {"iTime=1\niTLZero=0\nsTime=:\ns2359=", "13:05 5/7/92"},
        {"iTime=1\niTLZero=1\nsTime=.\ns2359=\nsShortDate=dd.MM.yy", "13.05 07.05.92"},
        {"iTime=0\niTLZero=1\nsTime=:\ns2359=pm\nsShortDate=yyyy-MM-dd", "01:05 pm 1992-05-07"},
        {"iTime=0\nsShortDate=d/M/yyyy\nsTime=h", "1h05 PM 7/5/1992"},
    };
    for (const IntlCase& k : cases) {
        SCOPED_TRACE(k.settings);
        TearDown();
        SetUp();
        set_intl(c("WINDOWS/WIN.INI"), k.settings);
        Preferences p = plain_preferences();
        p.hotKeys[HK_TIMESTAMP] = ctrl_alt('W');
        p.hotKeys[HK_DATESTAMP] = ctrl_alt('D');
        write_file(c("WINDOWS/VANTSHEL.PRF"), preferences_file(p));
        boot(host::ClockStart{1992, 5, 7, 13, 5});
        run_command("notepad.exe");
        ASSERT_TRUE(find([](const WindowInfo& w) { return w.class_name == "EDIT"; }));
        keys({VK_CONTROL, VK_MENU, 'W'});
        keys({VK_SPACE});
        keys({VK_CONTROL, VK_MENU, 'D'});
        std::string typed;
        for (const WindowInfo& w : windows())
            if (w.class_name == "EDIT") typed = w.title;
        EXPECT_EQ(typed, k.stamps);
    }
}

}  // namespace
