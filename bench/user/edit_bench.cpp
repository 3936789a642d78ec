// Typing into a multi-line edit control as Notepad creates it: 16,000 characters into one line,
// and the same into the middle line of a 2,000-line text. Each character is a WM_CHAR sent by
// the owning task, with the repaint it causes; the "per_char" counter is the figure to watch
// (the target is at most 1 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "user/controls/register.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace {

constexpr int kTyped = 16000;

HWND make_notepad_edit() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 1;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "EDITHOST";
    RegisterClass(&wc);
    HWND host = CreateWindow("EDITHOST", "Edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                             0, 0, 1, nullptr);
    RECT rc;
    GetClientRect(host, &rc);
    HWND edit = CreateWindow("EDIT", "",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                             0, 0, rc.right, rc.bottom, host, 100, 1, nullptr);
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    SetFocus(edit);
    return edit;
}

// Types kTyped characters at `caret` of `text`, once per iteration, in a fresh control.
void type_into(benchmark::State& state, const std::string& text, int caret) {
    static const bool installed = (session::controls::install(), true);
    benchmark::DoNotOptimize(installed);
    session::driver::boot({});
    session::driver::spawn_task("EDITBENCH", 1, [&] {
        HWND edit = make_notepad_edit();
        for (auto _ : state) {
            state.PauseTiming();
            SetWindowText(edit, text.c_str());
            SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(caret, caret));
            state.ResumeTiming();
            for (int i = 0; i < kTyped; ++i) SendMessage(edit, WM_CHAR, 'a' + i % 26, 1);
        }
        benchmark::DoNotOptimize(GetWindowTextLength(edit));
    });
    session::driver::run_until_idle();
    session::driver::shutdown();
    state.counters["per_char"] = benchmark::Counter(
        kTyped, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TypeIntoOneLine(benchmark::State& state) {
    type_into(state, "", 0);
}
BENCHMARK(TypeIntoOneLine)->Unit(benchmark::kMillisecond)->UseRealTime();

void TypeIntoTwoThousandLines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "A line of the text.\r\n";
    type_into(state, text, int(text.size() / 2));
}
BENCHMARK(TypeIntoTwoThousandLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
