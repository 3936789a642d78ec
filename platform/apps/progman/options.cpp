// The Options menu: Auto Arrange, Minimize on Use and Save Settings on Exit, each a key of
// PROGMAN.INI [Settings] written as soon as it changes.
#include "apps/progman/progman_ids.h"
#include "apps/progman/progman_state.h"

namespace progman {
namespace {

#define PROGMAN_INI "PROGMAN.INI"

struct OptionKey {
    WPARAM command;
    const char* key;
    bool Options::*flag;
    bool default_value;
};

const OptionKey kOptionKeys[] = {
    {IDM_AUTOARRANGE, "AutoArrange", &Options::auto_arrange, false},
    {IDM_MINONRUN, "MinOnRun", &Options::min_on_run, false},
    {IDM_SAVESETTINGS, "SaveSettings", &Options::save_settings, true},
};

}  // namespace

Options ReadOptions() {
    Options options;
    for (const OptionKey& k : kOptionKeys)
        options.*k.flag =
            GetPrivateProfileInt("Settings", k.key, k.default_value, PROGMAN_INI) != 0;
    return options;
}

void CheckOptions(HMENU menu) {
    for (const OptionKey& k : kOptionKeys)
        CheckMenuItem(menu, (UINT)k.command,
                      MF_BYCOMMAND | (State().options.*k.flag ? MF_CHECKED : MF_UNCHECKED));
}

void ToggleOption(WPARAM id) {
    ProgmanState& st = State();
    for (const OptionKey& k : kOptionKeys) {
        if (k.command != id) continue;
        bool& flag = st.options.*k.flag;
        flag = !flag;
        WritePrivateProfileString("Settings", k.key, flag ? "1" : "0", PROGMAN_INI);
        CheckOptions(GetMenu(st.frame));
        // Turned on, Auto Arrange puts every group in order at once.
        if (id == IDM_AUTOARRANGE && flag)
            for (Group& g : st.groups) ChangeGroupQuietly(g, ArrangeItems);
    }
}

}  // namespace progman
