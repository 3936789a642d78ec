// The session's drive map: which letters exist, the host directory behind each, its type, label
// and test state, the current drive and the current directory of every drive. There is one map
// per session: Windows 3.1 tasks share DOS's current drive and directories, so the session does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace session {

enum class DriveType { Removable, Fixed, Remote, CdRom, Ram };

// A drive in a test state: read-only (writes fail with access denied), full (writes past a
// file's end take what is left of a byte budget, then write nothing), failing (every access
// fails with "not ready").
enum class DriveState { Normal, ReadOnly, Full, Failing };

struct DriveInfo {
    std::string host_dir;  // absolute, canonical
    DriveType type = DriveType::Fixed;
    std::string label;  // up to 11 characters, upper case; empty for none
    DriveState state = DriveState::Normal;
    std::optional<std::uint64_t> free_bytes;  // overrides the host's free space when set
    std::uint64_t full_budget = 0;            // bytes a Full drive still takes
    std::string current_dir = "\\";           // "\" or "\DIR\SUB", upper case
};

// Letters are 'A'..'Z' (either case). Mounting replaces an existing drive of that letter; it
// fails when the host directory does not exist. A RAM drive without a label gets the label
// "MS-RAMDRIVE" that RAM-disk drivers give it.
bool mount_drive(char letter, const std::string& host_dir, DriveType type,
                 const std::string& label = "");
void unmount_drive(char letter);
// Full through set_drive_state takes nothing more; set_drive_full lets it take `budget` more
// bytes first, so that a disk filling half-way through a copy can be tried.
void set_drive_state(char letter, DriveState state);
void set_drive_full(char letter, std::uint64_t budget);
// Takes up to `wanted` bytes of a full drive's budget; answers how many were granted.
std::uint64_t take_drive_budget(int drive, std::uint64_t wanted);
void set_drive_free_space(char letter, std::optional<std::uint64_t> bytes);
// Removes every drive and makes C: the current drive again.
void reset_drive_map();

// A copy of the drive's record; drive 0 is A:.
std::optional<DriveInfo> drive_info(int drive);
// The drive's type and test state alone, for calls made once per entry.
struct DriveStatus {
    DriveType type;
    DriveState state;
};
std::optional<DriveStatus> drive_status(int drive);
// Updates the current directory of a mounted drive.
void set_drive_current_dir(int drive, const std::string& dir);
// The current drive, 0 is A:. A map without that drive keeps the number (DOS does too).
int current_drive();
bool set_current_drive(int drive);

// Minutes east of UTC of the session's local time, in which DOS file times are kept. The
// default is 0: the session's local time is UTC unless a time zone is configured.
void set_local_time_offset(int minutes);
int local_time_offset();

}  // namespace session
