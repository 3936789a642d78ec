// The session in an SDL2 window: the framebuffer integer-scaled, the session cursor drawn on top
// of it, host keys (by scan code, so a US layout) and mouse turned into session input.
#include "host/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "gdi/icons.h"
#include "gdi/screen.h"
#include "user/driver.h"

namespace host {
namespace {

namespace driver = session::driver;

// Shows the session's screen in an SDL2 window and feeds the host's keys and mouse to the driver.
// A successful open() must come before run(), because the loop relies on the renderer, the texture
// and the stored size. Each turn of run() lets the session work until idle, draws a frame, then
// waits briefly for input and passes on what has queued up. The lookup from scan codes to virtual
// keys needs no window; 0 there means no key, and such events are dropped.
BYTE virtual_key(SDL_Scancode code) {
    // The ranges work because SDL numbers these keys in a row, as the virtual keys are:
    // SDL_SCANCODE_C is two past A and gives 'C' (0x43), F10 is nine past F1 and gives 0x79.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return BYTE('A' + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return BYTE('1' + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return BYTE(0x70 + (code - SDL_SCANCODE_F1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return BYTE(0x61 + (code - SDL_SCANCODE_KP_1));
    // Zero comes after nine in SDL's order, on the main row and on the keypad alike, but before
    // one among the virtual keys, so both zeros need cases of their own.
    switch (code) {
        case SDL_SCANCODE_0:
            return '0';
        case SDL_SCANCODE_RETURN:
            return 0x0D;
        case SDL_SCANCODE_KP_ENTER:
            return 0x0D;
        case SDL_SCANCODE_ESCAPE:
            return 0x1B;
        case SDL_SCANCODE_BACKSPACE:
            return 0x08;
        case SDL_SCANCODE_TAB:
            return 0x09;
        case SDL_SCANCODE_SPACE:
            return 0x20;
        case SDL_SCANCODE_MINUS:
            return 0xBD;
        case SDL_SCANCODE_EQUALS:
            return 0xBB;
        case SDL_SCANCODE_LEFTBRACKET:
            return 0xDB;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 0xDD;
        case SDL_SCANCODE_BACKSLASH:
            return 0xDC;
        case SDL_SCANCODE_SEMICOLON:
            return 0xBA;
        case SDL_SCANCODE_APOSTROPHE:
            return 0xDE;
        case SDL_SCANCODE_GRAVE:
            return 0xC0;
        case SDL_SCANCODE_COMMA:
            return 0xBC;
        case SDL_SCANCODE_PERIOD:
            return 0xBE;
        case SDL_SCANCODE_SLASH:
            return 0xBF;
        case SDL_SCANCODE_CAPSLOCK:
            return 0x14;
        case SDL_SCANCODE_PRINTSCREEN:
            return 0x2C;
        case SDL_SCANCODE_SCROLLLOCK:
            return 0x91;
        case SDL_SCANCODE_PAUSE:
            return 0x13;
        case SDL_SCANCODE_INSERT:
            return 0x2D;
        case SDL_SCANCODE_HOME:
            return 0x24;
        case SDL_SCANCODE_PAGEUP:
            return 0x21;
        case SDL_SCANCODE_DELETE:
            return 0x2E;
        case SDL_SCANCODE_END:
            return 0x23;
        case SDL_SCANCODE_PAGEDOWN:
            return 0x22;
        case SDL_SCANCODE_RIGHT:
            return 0x27;
        case SDL_SCANCODE_LEFT:
            return 0x25;
        case SDL_SCANCODE_DOWN:
            return 0x28;
        case SDL_SCANCODE_UP:
            return 0x26;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return 0x90;
        case SDL_SCANCODE_KP_DIVIDE:
            return 0x6F;
        case SDL_SCANCODE_KP_MULTIPLY:
            return 0x6A;
        case SDL_SCANCODE_KP_MINUS:
            return 0x6D;
        case SDL_SCANCODE_KP_PLUS:
            return 0x6B;
        case SDL_SCANCODE_KP_0:
            return 0x60;
        case SDL_SCANCODE_KP_PERIOD:
            return 0x6E;
        // Left and right modifiers share one general code, so the session cannot tell the two
        // sides apart.
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return 0x11;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return 0x10;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return 0x12;
        default:
            return 0;
    }
}

bool has_env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Leaves `out` untouched and returns false for buttons beyond these three, so the result must be
// tested before `out` is used.
bool mouse_button(Uint8 sdl_button, driver::MouseButton& out) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            out = driver::MouseButton::Left;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = driver::MouseButton::Middle;
            return true;
        case SDL_BUTTON_RIGHT:
            out = driver::MouseButton::Right;
            return true;
        default:
            return false;
    }
}

class SdlWindow final : public FrontEnd {
  public:
    // Goes in reverse order of creation, since the texture belongs to the renderer and the
    // renderer to the window. Each step has its own test because open() may have failed halfway.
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
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(error);
        initialized_ = true;
        window_ = SDL_CreateWindow("Vantrell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * scale, height * scale, SDL_WINDOW_RESIZABLE);
        if (!window_) return fail(error);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        // Falls back to software drawing when no renderer with vsync can be made; only the failure
        // of both ends the attempt.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return fail(error);
        // With a logical size set, SDL also converts mouse event positions to session pixels. A
        // 640x480 session in a 1500x1000 window is drawn at twice its size, 1280x960, with bars
        // around it.
        SDL_RenderSetLogicalSize(renderer_, width, height);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        if (!screen_) return fail(error);
        SDL_ShowCursor(SDL_DISABLE);
        width_ = width;
        height_ = height;
        return true;
    }

    void run() override {
        bool open = true;
        while (open && driver::is_running()) {
            driver::run_until_idle();
            present();
            // Sleep until input arrives or the next timer is due (at least once a frame, so
            // the screen follows what programs draw between events).
            const long due = driver::next_timer_due_in();
            // A negative value means no timer to wait for and gives the full 16 ms; 0 becomes 1, 5
            // stays 5 and 500 becomes 16. Clamping before the cast keeps a large long from being
            // cut off.
            const int timeout = due < 0 ? 16 : static_cast<int>(std::clamp(due, 1L, 16L));
            SDL_Event event;
            if (!SDL_WaitEventTimeout(&event, timeout)) continue;
            // Drains the queue before the session runs again, so a burst of mouse moves costs one
            // frame rather than one each. A quit event ends the loop at once and leaves later
            // events unread.
            do {
                open = handle(event);
            } while (open && SDL_PollEvent(&event));
        }
    }

  private:
    static bool fail(std::string& error) {
        error = SDL_GetError();
        return false;
    }

    // The screen with the session's cursor drawn over a copy of it: the framebuffer itself
    // never holds the cursor.
    void present() {
        const auto& surface = session::gdi::screen();
        // The texture keeps the size given to open(), so a frame of any other size is skipped and
        // not uploaded.
        if (surface.width != width_ || surface.height != height_) return;
        shown_ = surface;
        session::gdi::draw_cursor(shown_, driver::current_cursor(), driver::cursor_pos());
        // The pitch is in bytes, four per pixel: 2560 for a row of 640.
        SDL_UpdateTexture(screen_, nullptr, shown_.pixels.data(), width_ * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // Passes one host event on to the session; false when the window was closed.
    bool handle(const SDL_Event& event) {
        driver::MouseButton button{};
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Key repeats from the host arrive as further SDL_KEYDOWN events and are passed on
                // as further presses.
                if (const BYTE vk = virtual_key_for_scancode(event.key.keysym.scancode))
                    driver::key_event(vk, event.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                driver::mouse_move(clamp_x(event.motion.x), clamp_y(event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (mouse_button(event.button.button, button))
                    driver::mouse_button(button, event.type == SDL_MOUSEBUTTONDOWN,
                                         clamp_x(event.button.x), clamp_y(event.button.y));
                break;
            default:
                break;
        }
        return true;
    }

    // Positions outside the picture are pulled to its nearest edge: at width 640, -5 becomes 0 and
    // 700 becomes 639. The width must be at least 1, as std::clamp needs a low bound no greater
    // than the high one.
    int clamp_x(int x) const { return std::clamp(x, 0, width_ - 1); }
    int clamp_y(int y) const { return std::clamp(y, 0, height_ - 1); }

    bool initialized_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    session::gdi::Surface shown_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

BYTE virtual_key_for_scancode(int scancode) {
    // Callers pass a plain int, so the range is checked before the cast to SDL's enum.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return 0;
    return virtual_key(static_cast<SDL_Scancode>(scancode));
}

std::unique_ptr<FrontEnd> make_sdl_front_end() {
    return std::make_unique<SdlWindow>();
}

}  // namespace host
