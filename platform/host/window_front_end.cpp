// Finding and opening the window front-end's shared object, and the session's side of its
// interface.
#include "host/window_front_end.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "gdi/icons.h"
#include "gdi/screen.h"
#include "user/driver.h"

namespace host {
namespace {

namespace driver = session::driver;
namespace fs = std::filesystem;

constexpr const char* kSharedObject = "libvantrell_sdl.so";

// The screen with the cursor drawn over a copy of it (the framebuffer never holds the cursor),
// and the frame given before, to tell whether anything changed.
struct Frames {
    session::gdi::Surface shown;
    session::gdi::Surface previous;
};

bool frame(const std::uint32_t** pixels, int* width, int* height) {
    static Frames frames;
    std::swap(frames.shown, frames.previous);
    const session::gdi::Surface& screen = session::gdi::screen();
    frames.shown.width = screen.width;
    frames.shown.height = screen.height;
    frames.shown.pixels.assign(screen.pixels.begin(), screen.pixels.end());
    session::gdi::draw_cursor(frames.shown, driver::current_cursor(), driver::cursor_pos());
    *pixels = frames.shown.pixels.data();
    *width = frames.shown.width;
    *height = frames.shown.height;
    return frames.shown.width != frames.previous.width ||
           frames.shown.height != frames.previous.height ||
           frames.shown.pixels != frames.previous.pixels;
}

const FrontEndSession kSession = {
    [] { return driver::is_running(); },
    [](unsigned max_ms) { return driver::run_until_idle_within(max_ms); },
    [] { return driver::next_timer_due_in(); },
    [](std::uint8_t vk, bool down) { driver::key_event(vk, down); },
    [](int x, int y) { driver::mouse_move(x, y); },
    [](int button, bool down, int x, int y) {
        const auto which = button == 0   ? driver::MouseButton::Left
                           : button == 1 ? driver::MouseButton::Middle
                                         : driver::MouseButton::Right;
        driver::mouse_button(which, down, x, y);
    },
    frame,
};

// Where the shared object may be: beside the command, then the installed layout's library
// folder.
std::vector<fs::path> candidates() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = self.parent_path();
    return {dir / kSharedObject, dir.parent_path() / "lib" / "vantrell" / kSharedObject};
}

}  // namespace

std::unique_ptr<FrontEnd> load_window_front_end(std::string& error) {
    std::error_code ec;
    for (const fs::path& file : candidates()) {
        if (!fs::exists(file, ec)) continue;
        // Kept open for the rest of the process: the front-end's code lives in it.
        void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            error = std::string("cannot load the window front-end: ") + dlerror();
            return nullptr;
        }
        const auto entry = reinterpret_cast<FrontEndEntry>(dlsym(library, kFrontEndEntry));
        if (!entry) {
            error = file.string() + " is no window front-end (it has no " + kFrontEndEntry + ")";
            return nullptr;
        }
        return std::unique_ptr<FrontEnd>(entry(&kSession));
    }
    error = std::string("this build has no window front-end (no ") + kSharedObject +
            " beside the command); run with --headless, --script FILE or --screenshot FILE";
    return nullptr;
}

}  // namespace host
