// The session in an SDL2 window: the framebuffer integer-scaled, with the session's cursor
// over it; host keys (by scan code, so a US layout) and mouse turned into session input. Built
// as the shared object that `vantrell` opens for a window; it reaches the session only through
// the FrontEndSession it is given.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/keysym.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "host/front_end.h"
#include "host/sdl/modifier_keys.h"
#include "host/sdl/sdl_keys.h"

namespace host {
namespace {

bool has_env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The session's number of an SDL mouse button: 0 left, 1 middle, 2 right; -1 for others.
int session_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_MIDDLE:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        default:
            return -1;
    }
}

// The modifier key of an X key event, by its unshifted key symbol; SDL_SCANCODE_UNKNOWN for
// other keys.
SDL_Scancode x11_modifier(XKeyEvent& key) {
    switch (XLookupKeysym(&key, 0)) {
        case XK_Shift_L:
            return SDL_SCANCODE_LSHIFT;
        case XK_Shift_R:
            return SDL_SCANCODE_RSHIFT;
        case XK_Control_L:
            return SDL_SCANCODE_LCTRL;
        case XK_Control_R:
            return SDL_SCANCODE_RCTRL;
        case XK_Alt_L:
        case XK_Meta_L:
            return SDL_SCANCODE_LALT;
        case XK_Alt_R:
        case XK_Meta_R:
        case XK_ISO_Level3_Shift:
            return SDL_SCANCODE_RALT;
        default:
            return SDL_SCANCODE_UNKNOWN;
    }
}

class SdlWindow final : public FrontEnd {
  public:
    explicit SdlWindow(const FrontEndSession& session) : session_(session) {}

    ~SdlWindow() override {
        if (screen_) SDL_DestroyTexture(screen_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialized_) SDL_Quit();
    }

    bool open(int width, int height, int scale, std::string& error) override {
        // Without a display SDL may still find a console or off-screen driver; only a driver
        // the user names explicitly counts then.
        if (!has_env("DISPLAY") && !has_env("WAYLAND_DISPLAY") && !has_env("SDL_VIDEODRIVER")) {
            error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        choose_renderer();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(error);
        initialized_ = true;
        window_ = SDL_CreateWindow("Vantrell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * scale, height * scale, SDL_WINDOW_RESIZABLE);
        if (!window_) return fail(error);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return fail(error);
        SDL_RenderSetLogicalSize(renderer_, width, height);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        if (!screen_) return fail(error);
        SDL_ShowCursor(SDL_DISABLE);
        // Keys by position only: no host input method between the keyboard and the session.
        SDL_StopTextInput();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        x11_ = SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11;
        if (x11_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        width_ = width;
        height_ = height;
        return true;
    }

    // Presents only what changed and sleeps in between: until the next input event, or until
    // the next session timer is due, with no wake-up of its own while the session is idle.
    void run() override {
        bool open = true;
        bool idle = session_.settle(kSettleMs);
        while (open && session_.running()) {
            present();
            const long due = session_.ms_to_next_timer();
            const int timeout = !idle ? 0 : due < 0 ? -1 : int(std::min(due, long(INT_MAX)));
            SDL_Event event;
            const bool got = timeout < 0 ? SDL_WaitEvent(&event) == 1
                                         : SDL_WaitEventTimeout(&event, timeout) == 1;
            if (got) open = handle(event);
            // One event at a time, each after the session settled from the one before, so keys
            // typed right after a hot key reach the menu it opened.
            idle = session_.settle(kSettleMs);
        }
    }

  private:
    // The longest the session may take over one input event before the next one is given.
    static constexpr unsigned kSettleMs = 200;

    static bool fail(std::string& error) {
        error = SDL_GetError();
        return false;
    }

    // The software renderer suits a framebuffer that changes a little at a time, and where no
    // GPU is present an OpenGL renderer would only be a software rasteriser with threads of
    // its own; a user's SDL_RENDER_DRIVER still decides.
    static void choose_renderer() {
        if (has_env("SDL_RENDER_DRIVER")) return;
        std::error_code ec;
        const bool gpu =
            std::filesystem::exists("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec);
        if (gpu) return;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Else SDL would put the software renderer's window surface on an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }

    // Uploads and shows the frame when it changed, or when the window needs it again.
    void present() {
        const std::uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        const bool changed = session_.frame(&pixels, &width, &height);
        if (width != width_ || height != height_) return;
        if (!changed && !exposed_) return;
        exposed_ = false;
        SDL_UpdateTexture(screen_, nullptr, pixels, width_ * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // Passes one host event on to the session; false when the window was closed.
    bool handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                window_event(event.window.event);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                exposed_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                key(event.key);
                break;
            case SDL_SYSWMEVENT:
                x11_event(*event.syswm.msg);
                break;
            case SDL_MOUSEMOTION:
                session_.mouse_move(clamp_x(event.motion.x), clamp_y(event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (const int button = session_button(event.button.button); button >= 0)
                    session_.mouse_button(button, event.type == SDL_MOUSEBUTTONDOWN,
                                          clamp_x(event.button.x), clamp_y(event.button.y));
                break;
            default:
                break;
        }
        return true;
    }

    void window_event(Uint8 what) {
        switch (what) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                exposed_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Their releases will go to another window.
                modifiers_.release_all(session_);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                modifiers_.resynchronise(session_, SDL_GetKeyboardState(nullptr));
                break;
            default:
                break;
        }
    }

    void key(const SDL_KeyboardEvent& key) {
        const SDL_Scancode code = key.keysym.scancode;
        const bool down = key.type == SDL_KEYDOWN;
        if (modifiers_.handles(code)) {
            if (!x11_) modifiers_.key(session_, code, down);
            return;
        }
        if (const std::uint8_t vk = virtual_key_for_scancode(code)) session_.key(vk, down);
    }

    // SDL hands each X event over before it makes its own events of it, so the modifier keys'
    // events stay in order with the other keys'.
    void x11_event(SDL_SysWMmsg& message) {
        if (message.subsystem != SDL_SYSWM_X11) return;
        XEvent& x = message.msg.x11.event;
        if (x.type != KeyPress && x.type != KeyRelease) return;
        if (const SDL_Scancode code = x11_modifier(x.xkey); code != SDL_SCANCODE_UNKNOWN)
            modifiers_.key(session_, code, x.type == KeyPress);
    }

    int clamp_x(int x) const { return std::clamp(x, 0, width_ - 1); }
    int clamp_y(int y) const { return std::clamp(y, 0, height_ - 1); }

    const FrontEndSession& session_;
    ModifierKeys modifiers_;
    bool x11_ = false;  // modifier keys from the X events
    bool exposed_ = true;
    bool initialized_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace
}  // namespace host

extern "C" __attribute__((visibility("default"))) host::FrontEnd* vantrell_make_front_end(
    const host::FrontEndSession* session) {
    return new host::SdlWindow(*session);
}
