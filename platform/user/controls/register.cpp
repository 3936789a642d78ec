// Registers the control, dialog and menu classes with every session start.
#include "user/controls/register.h"

#include "user/accel.h"
#include "user/clipboard.h"
#include "user/controls/control_util.h"
#include "user/controls/scrollbar.h"
#include "user/dialog.h"
#include "user/extension_points.h"
#include "user/menu_track.h"

namespace session::controls {
namespace {

void register_all_classes() {
    register_button_class();
    register_static_class();
    register_edit_class();
    register_listbox_class();
    register_combobox_class();
    register_scrollbar_class();
    session::dialogs::register_dialog_class();
    session::menus::start_session();
    session::accel::reset_tables();
    session::clipboard::reset();
}

}  // namespace

void install() {
    session::user::add_session_start(register_all_classes);
    session::menus::install_menu_hooks();
    // The scroll bars of ordinary windows (WS_VSCROLL, WS_HSCROLL) are drawn and tracked here.
    session::user::ScrollBarHooks bars;
    bars.paint = paint_window_scroll_bars;
    bars.track = track_window_scroll_bar;
    bars.destroy = forget_scroll_bars;
    session::user::set_scroll_bar_hooks(bars);
}

}  // namespace session::controls
