// The change broadcast over registered windows: order, masks, and removal of entries while a
// (nested) broadcast runs.
#include "shell/core/broadcast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/driver.h"

namespace {

// Each entry is the listener's letter followed by the change bits it got in wParam, so "A1" is
// window A hearing CHANGE_INTL and "C2" is C hearing CHANGE_PREFS.
std::vector<std::string> heard;
HWND hA, hB, hC, hD;
// What a listener does when it hears a broadcast.
enum class Reaction { None, DestroySelf, RemoveNext, DestroyNextQuietly, Nest };
Reaction reactionOfA = Reaction::None;

// Any handle other than the first three is reported as D, so this holds only while the four
// listeners are the sole windows of the class.
std::string name_of(HWND h) {
    return h == hA ? "A" : h == hB ? "B" : h == hC ? "C" : "D";
}

LRESULT ListenerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_BROADCAST) {
        heard.push_back(name_of(hWnd) + std::to_string(wParam));
        if (hWnd == hA) {
            // The reaction is taken and cleared before it is carried out: Nest sends a broadcast
            // that reaches A again, and with the reaction still set it would nest without end.
            Reaction r = reactionOfA;
            reactionOfA = Reaction::None;  // react once
            if (r == Reaction::DestroySelf) {
                RemoveListener(hWnd);
                DestroyWindow(hWnd);
            } else if (r == Reaction::RemoveNext) {
                RemoveListener(hB);
            } else if (r == Reaction::DestroyNextQuietly) {
                DestroyWindow(hB);  // still registered: the broadcast drops its entry
            } else if (r == Reaction::Nest) {
                // CHANGE_PREFS matches all four masks, so A itself and C hear this one before the
                // outer CHANGE_INTL goes on to B.
                Broadcast(CHANGE_PREFS, 0);
            }
        }
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// Registers four listeners (C only for CHANGE_PREFS) and broadcasts CHANGE_INTL once after
// the reaction of A was set by the test.
void ListenerProgram() {
    WNDCLASS wc{};
    wc.lpfnWndProc = ListenerProc;
    wc.hInstance = 1;
    wc.lpszClassName = "LISTENER";
    RegisterClass(&wc);
    HWND* slots[] = {&hA, &hB, &hC, &hD};
    for (HWND* h : slots) *h = CreateWindow("LISTENER", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 1, nullptr);
    RegisterListener(hA, CHANGE_INTL | CHANGE_PREFS);
    RegisterListener(hB, CHANGE_INTL | CHANGE_PREFS);
    RegisterListener(hC, CHANGE_PREFS);
    RegisterListener(hD, CHANGE_INTL | CHANGE_PREFS);
    Broadcast(CHANGE_INTL, 0);
    // The second round shows what the first left registered. After DestroySelf the first gives A1
    // B1 D1 and this one B1 D1.
    Broadcast(CHANGE_INTL, 0);
}

struct BroadcastCase {
    const char* what;
    Reaction reaction;
    std::vector<std::string> expected;
};

class ChangeBroadcast : public ::testing::TestWithParam<BroadcastCase> {};

TEST_P(ChangeBroadcast, ReachesEveryLiveListenerOnce) {
    const BroadcastCase& c = GetParam();
    // The log is global and outlives the session, so it is emptied for each case and can still be
    // compared after shutdown.
    heard.clear();
    reactionOfA = c.reaction;
    session::driver::boot({});
    session::driver::spawn_task("LISTENER", 1, ListenerProgram);
    session::driver::run_until_idle();
    session::driver::shutdown();
    EXPECT_EQ(heard, c.expected) << c.what;
}

// C is registered for CHANGE_PREFS alone and so turns up just in the Nest case. In both cases
// where A takes B out, B is gone before its turn and misses the first round too.
const BroadcastCase kCases[] = {
    {"masks select listeners, in registration order",
     Reaction::None,
     {"A1", "B1", "D1", "A1", "B1", "D1"}},
    {"a listener destroyed during the broadcast does not stop it",
     Reaction::DestroySelf,
     {"A1", "B1", "D1", "B1", "D1"}},
    {"a listener removing a later one skips only that one",
     Reaction::RemoveNext,
     {"A1", "D1", "A1", "D1"}},
    {"a destroyed window that stayed registered is dropped",
     Reaction::DestroyNextQuietly,
     {"A1", "D1", "A1", "D1"}},
    {"a nested broadcast runs whole, then the outer one goes on",
     Reaction::Nest,
     {"A1", "A2", "B2", "C2", "D2", "B1", "D1", "A1", "B1", "D1"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ChangeBroadcast, ::testing::ValuesIn(kCases));

}  // namespace
