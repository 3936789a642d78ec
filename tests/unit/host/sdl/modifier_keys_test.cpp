// The window's modifier keys: the session's Shift, Ctrl and Alt from the host's left and right
// keys, let go when the window loses the focus and taken from the host's keyboard when it
// regains it.
#include "host/sdl/modifier_keys.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr std::uint8_t kShift = 0x10, kControl = 0x11, kAlt = 0x12;

// What the session was told: virtual key and down.
std::vector<std::pair<std::uint8_t, bool>> g_keys;

host::FrontEndSession recording_session() {
    host::FrontEndSession session{};
    session.key = [](std::uint8_t vk, bool down) { g_keys.emplace_back(vk, down); };
    return session;
}

class ModifierKeys : public ::testing::Test {
  protected:
    void SetUp() override { g_keys.clear(); }
    host::FrontEndSession session_ = recording_session();
    host::ModifierKeys keys_;
};

TEST_F(ModifierKeys, SessionKeyIsDownWhileEitherHostKeyIs) {
    keys_.key(session_, SDL_SCANCODE_LSHIFT, true);
    keys_.key(session_, SDL_SCANCODE_RSHIFT, true);
    keys_.key(session_, SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(g_keys, (decltype(g_keys){{kShift, true}})) << "one Shift still held";
    keys_.key(session_, SDL_SCANCODE_RSHIFT, false);
    keys_.key(session_, SDL_SCANCODE_RSHIFT, false);  // a release of a key not held
    EXPECT_EQ(g_keys, (decltype(g_keys){{kShift, true}, {kShift, false}}));
}

TEST_F(ModifierKeys, RepeatedPressIsNoNewTransition) {
    keys_.key(session_, SDL_SCANCODE_LCTRL, true);
    keys_.key(session_, SDL_SCANCODE_LCTRL, true);
    EXPECT_EQ(g_keys, (decltype(g_keys){{kControl, true}}));
}

TEST_F(ModifierKeys, FocusLossReleasesAndRegainTakesTheHostsState) {
    keys_.key(session_, SDL_SCANCODE_LALT, true);
    keys_.key(session_, SDL_SCANCODE_RCTRL, true);
    keys_.release_all(session_);
    EXPECT_EQ(g_keys,
              (decltype(g_keys){{kAlt, true}, {kControl, true}, {kControl, false}, {kAlt, false}}));
    g_keys.clear();
    // Back with Shift held on the host (pressed while another window had the focus).
    std::uint8_t host_state[SDL_NUM_SCANCODES] = {};
    host_state[SDL_SCANCODE_RSHIFT] = 1;
    keys_.resynchronise(session_, host_state);
    EXPECT_EQ(g_keys, (decltype(g_keys){{kShift, true}}));
    keys_.resynchronise(session_, host_state);
    EXPECT_EQ(g_keys.size(), 1u) << "nothing changed the second time";
}

TEST_F(ModifierKeys, OtherKeysAreNotItsBusiness) {
    EXPECT_FALSE(host::ModifierKeys::handles(SDL_SCANCODE_A));
    EXPECT_TRUE(host::ModifierKeys::handles(SDL_SCANCODE_RALT));
    keys_.key(session_, SDL_SCANCODE_A, true);
    EXPECT_TRUE(g_keys.empty());
}

}  // namespace
