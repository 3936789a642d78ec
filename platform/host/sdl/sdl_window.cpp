// The session in an SDL2 window: the framebuffer integer-scaled, with the session's cursor
// over it; host keys (by scan code, so a US layout) and mouse turned into session input. Built
// as the shared object that `vantrell` opens for a window; it reaches the session only through
// the FrontEndSession it is given.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "host/front_end.h"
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
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(error);
        initialized_ = true;
        window_ = SDL_CreateWindow("Vantrell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * scale, height * scale, SDL_WINDOW_RESIZABLE);
        if (!window_) return fail(error);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return fail(error);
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
        while (open && session_.running()) {
            session_.settle(kSettleMs);
            present();
            // Sleep until input arrives or the next timer is due (at least once a frame, so
            // the screen follows what programs draw between events).
            const long due = session_.ms_to_next_timer();
            const int timeout = due < 0 ? 16 : static_cast<int>(std::clamp(due, 1L, 16L));
            SDL_Event event;
            if (!SDL_WaitEventTimeout(&event, timeout)) continue;
            do {
                open = handle(event);
            } while (open && SDL_PollEvent(&event));
        }
    }

  private:
    static constexpr unsigned kSettleMs = 200;

    static bool fail(std::string& error) {
        error = SDL_GetError();
        return false;
    }

    void present() {
        const std::uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        session_.frame(&pixels, &width, &height);
        if (width != width_ || height != height_) return;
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
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const std::uint8_t vk = virtual_key_for_scancode(event.key.keysym.scancode))
                    session_.key(vk, event.type == SDL_KEYDOWN);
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

    int clamp_x(int x) const { return std::clamp(x, 0, width_ - 1); }
    int clamp_y(int y) const { return std::clamp(y, 0, height_ - 1); }

    const FrontEndSession& session_;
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
