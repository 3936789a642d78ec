// The drive table, the current drive and the local-time offset, behind one lock.
#include "dos/drive_map.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace session {
namespace {

// Keeps one session-wide drive table that the file functions consult by number. Each public
// function turns its letter or number into an index from 0 to 25, turns away anything outside that
// range, and holds the lock only while it touches the map. The lock is not recursive, so a
// function here must not call another public one while holding it. Readers get copies, which do
// not follow later changes to the map.
struct DriveMap {
    std::mutex lock;
    std::array<std::optional<DriveInfo>, 26> drives;
    int current = 2;
    int time_offset = 0;
};

DriveMap& map() {
    static DriveMap m;
    return m;
}

int index_of(char letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

std::string label_of(const std::string& label, DriveType type) {
    std::string out = label.empty() && type == DriveType::Ram ? "MS-RAMDRIVE" : label;
    // The limit is DOS's 11-character volume label; "MS-RAMDRIVE" just fits.
    if (out.size() > 11) out.resize(11);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

}  // namespace

bool mount_drive(char letter, const std::string& host_dir, DriveType type,
                 const std::string& label) {
    int i = index_of(letter);
    std::error_code ec;
    // The lookup needs an existing path and reports failure through `ec` instead of throwing. It
    // runs before the lock is taken, so a slow host disk does not hold up other callers.
    std::filesystem::path dir = std::filesystem::canonical(host_dir, ec);
    // `ec` has to be tested before is_directory, which overwrites it.
    if (i < 0 || ec || !std::filesystem::is_directory(dir, ec)) return false;
    DriveInfo info;
    info.host_dir = dir.string();
    info.type = type;
    info.label = label_of(label, type);
    std::lock_guard guard(map().lock);
    // The whole record is replaced, so a remount also resets the test state, budget, free-space
    // override and current directory.
    map().drives[size_t(i)] = info;
    return true;
}

void unmount_drive(char letter) {
    int i = index_of(letter);
    if (i < 0) return;
    std::lock_guard guard(map().lock);
    map().drives[size_t(i)].reset();
}

void set_drive_state(char letter, DriveState state) {
    int i = index_of(letter);
    std::lock_guard guard(map().lock);
    if (i < 0 || !map().drives[size_t(i)]) return;
    map().drives[size_t(i)]->state = state;
    // Clears what an earlier set_drive_full left, so Full set here grants nothing.
    map().drives[size_t(i)]->full_budget = 0;
}

void set_drive_full(char letter, std::uint64_t budget) {
    int i = index_of(letter);
    std::lock_guard guard(map().lock);
    if (i < 0 || !map().drives[size_t(i)]) return;
    map().drives[size_t(i)]->state = DriveState::Full;
    map().drives[size_t(i)]->full_budget = budget;
}

std::uint64_t take_drive_budget(int drive, std::uint64_t wanted) {
    if (drive < 0 || drive >= 26) return 0;
    std::lock_guard guard(map().lock);
    std::optional<DriveInfo>& d = map().drives[size_t(drive)];
    // Only a Full drive is limited; otherwise the request is granted whole.
    if (!d || d->state != DriveState::Full) return wanted;
    // With a budget of 100, two requests for 60 get 60 and then 40, and later ones 0. The minimum
    // keeps the unsigned subtraction from wrapping, and the lock keeps two writers from spending
    // the same bytes.
    const std::uint64_t granted = std::min(wanted, d->full_budget);
    d->full_budget -= granted;
    return granted;
}

void set_drive_free_space(char letter, std::optional<std::uint64_t> bytes) {
    int i = index_of(letter);
    std::lock_guard guard(map().lock);
    if (i >= 0 && map().drives[size_t(i)]) map().drives[size_t(i)]->free_bytes = bytes;
}

void reset_drive_map() {
    std::lock_guard guard(map().lock);
    // The local-time offset is not part of the reset and keeps its value.
    for (auto& d : map().drives) d.reset();
    map().current = 2;
}

std::optional<DriveInfo> drive_info(int drive) {
    if (drive < 0 || drive >= 26) return std::nullopt;
    std::lock_guard guard(map().lock);
    return map().drives[size_t(drive)];
}

std::optional<DriveStatus> drive_status(int drive) {
    if (drive < 0 || drive >= 26) return std::nullopt;
    std::lock_guard guard(map().lock);
    // A reference avoids copying the record's strings; it is valid only under the lock.
    const std::optional<DriveInfo>& info = map().drives[size_t(drive)];
    if (!info) return std::nullopt;
    return DriveStatus{info->type, info->state};
}

void set_drive_current_dir(int drive, const std::string& dir) {
    if (drive < 0 || drive >= 26) return;
    std::lock_guard guard(map().lock);
    if (map().drives[size_t(drive)]) map().drives[size_t(drive)]->current_dir = dir;
}

int current_drive() {
    std::lock_guard guard(map().lock);
    return map().current;
}

bool set_current_drive(int drive) {
    if (drive < 0 || drive >= 26) return false;
    std::lock_guard guard(map().lock);
    if (!map().drives[size_t(drive)]) return false;
    map().current = drive;
    return true;
}

void set_local_time_offset(int minutes) {
    std::lock_guard guard(map().lock);
    map().time_offset = minutes;
}

int local_time_offset() {
    std::lock_guard guard(map().lock);
    return map().time_offset;
}

}  // namespace session
