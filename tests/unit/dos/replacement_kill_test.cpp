// Saves survive being killed: a child process saves files over and over through replacements
// and a profile, and is killed at hundreds of random moments; every file must then hold one
// whole version, old or new, and the next look-up removes what the killed writer left.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"
#include "win16/profile.h"

namespace {

constexpr int kKills = 300;
constexpr int kFiles = 3;

// Version `k` of a file: a first line naming it, then a body whose length and bytes follow
// from k (4 to 40 KB, so that a kill often lands in the middle of the writing).
std::string version_text(unsigned k) {
    std::string text = "VERSION " + std::to_string(k) + "\n";
    const size_t length = 4096 + (k * 7919u) % 36864u;
    for (size_t i = 0; i < length; ++i) text += char('a' + (i * 31 + k) % 26);
    return text;
}

// True when `text` is exactly one version.
bool whole_version(const std::string& text) {
    unsigned k = 0;
    return std::sscanf(text.c_str(), "VERSION %u\n", &k) == 1 && text == version_text(k);
}

std::string profile_value(unsigned k) {
    return std::to_string(k) + ":" + std::string(100 + k % 900, 'v');
}

bool whole_profile(const std::string& text) {
    unsigned k = 0;
    return std::sscanf(text.c_str(), "[s]\r\nv=%u:", &k) == 1 &&
           text == "[s]\r\nv=" + profile_value(k) + "\r\n";
}

std::string file_path(int i) {
    return "C:\\SAVES\\FILE" + std::to_string(i) + ".DAT";
}

// The child's endless work: each round saves every file and the profile with a new version.
// It tells the parent through `started` once it runs.
[[noreturn]] void save_forever(unsigned first, int started) {
    if (write(started, "s", 1) != 1) _exit(1);
    for (unsigned k = first;; ++k) {
        for (int i = 0; i < kFiles; ++i) {
            HFILE f = OpenReplacement(file_path(i).c_str());
            if (f == HFILE_ERROR) _exit(2);
            const std::string text = version_text(k);
            for (size_t at = 0; at < text.size(); at += 4096) {
                const std::string chunk = text.substr(at, 4096);
                if (_lwrite(f, chunk.data(), UINT(chunk.size())) != chunk.size()) _exit(3);
            }
            if (!CommitReplacement(f)) _exit(4);
        }
        if (!WritePrivateProfileString("s", "v", profile_value(k).c_str(), "C:\\SAVES\\S.INI"))
            _exit(5);
    }
}

class KilledSaves : public DosTest {};

TEST_F(KilledSaves, EveryFileHoldsAWholeVersion) {
    fs::create_directories(c("SAVES"));
    for (int i = 0; i < kFiles; ++i)
        put(c("SAVES/FILE" + std::to_string(i) + ".DAT"), version_text(0));
    put(c("SAVES/S.INI"), "[s]\r\nv=" + profile_value(0) + "\r\n");

    const unsigned seed = unsigned(std::random_device{}());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    int interrupted = 0;  // kills that left an unfinished replacement behind
    for (int round = 0; round < kKills; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) save_forever(unsigned(round) * 1000u + 1u, started[1]);
        char signal_byte = 0;
        ASSERT_EQ(read(started[0], &signal_byte, 1), 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);

        for (int i = 0; i < kFiles; ++i)
            ASSERT_TRUE(whole_version(get(c("SAVES/FILE" + std::to_string(i) + ".DAT"))))
                << "file " << i << " after kill " << round;
        ASSERT_TRUE(whole_profile(get(c("SAVES/S.INI")))) << "after kill " << round;
        bool left_over = false;
        for (const auto& e : fs::directory_iterator(c("SAVES")))
            left_over |= e.path().filename().string()[0] == '.';
        interrupted += left_over;
        find_t f;
        ASSERT_EQ(_dos_findfirst("C:\\SAVES\\*.*", 0, &f), 0u);
        for (const auto& e : fs::directory_iterator(c("SAVES")))
            ASSERT_NE(e.path().filename().string()[0], '.') << "the look-up removes leftovers";
    }
    EXPECT_GT(interrupted, kKills / 10) << "kills should often land in the middle of a save";
}

}  // namespace
