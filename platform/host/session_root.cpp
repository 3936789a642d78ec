// Reading, writing and applying session.ini.
#include "host/session_root.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "dos/file_handles.h"
#include "dos/ini_text.h"
#include "kernel/sysinfo.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Loads the session's settings from an INI file, saves them, and applies them to the running
// session's drives, directories and time offset. A bad entry does not stop the reading; it adds a
// warning with its line number. Reading and writing share the name tables for drive types and
// states, so a new type or state needs an entry there to survive a save and a load. Applying takes
// the config alone, not the file, and rebuilds the drive map from nothing. Turning a DOS path into
// a host path looks only at the folders on disk, not at the drive map.
struct TypeName {
    session::DriveType type;
    const char* name;
};
constexpr TypeName kTypeNames[] = {
    {session::DriveType::Removable, "removable"},
    {session::DriveType::Fixed, "fixed"},
    {session::DriveType::Remote, "remote"},
    {session::DriveType::CdRom, "cdrom"},
    {session::DriveType::Ram, "ram"},
};

std::optional<session::DriveType> type_named(const std::string& name) {
    for (const TypeName& t : kTypeNames)
        if (session::same_ini_name(name, t.name)) return t.type;
    return std::nullopt;
}

// A type with no entry in the table comes out as "fixed".
const char* name_of(session::DriveType type) {
    for (const TypeName& t : kTypeNames)
        if (t.type == type) return t.name;
    return "fixed";
}

std::string trimmed(const std::string& s) {
    // A string of nothing but blanks has no first non-blank, so `b` is tested before the length is
    // worked out from `e`.
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::optional<int> number(const std::string& text, int low, int high) {
    int value = 0;
    char rest = 0;
    // The extra %c catches whatever follows the digits: "640" converts one item and passes, "640x"
    // and "640 " convert two and are refused, and an empty string converts none.
    if (std::sscanf(text.c_str(), "%d%c", &value, &rest) != 1) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Reports problems of session.ini as "FILE:LINE: what".
class Problems {
  public:
    // Copies the file name but keeps references to the document and the list, so both must outlive
    // this object.
    Problems(const fs::path& file, const session::IniDocument& doc, std::vector<std::string>& out)
        : file_(file.string()), doc_(doc), out_(out) {}
    void at_line(int line, const std::string& what) {
        out_.push_back(file_ + ":" + std::to_string(line) + ": " + what);
    }
    void bad_value(const std::string& section, const std::string& key, const std::string& what) {
        at_line(doc_.line_of(section, key), what);
    }

  private:
    std::string file_;
    const session::IniDocument& doc_;
    std::vector<std::string>& out_;
};

// C: when there is one, as DOS boots from it; else the first drive.
int first_drive() {
    // Drives count from 0 for A, so 2 is C. With no drive mounted the answer is still 2.
    if (session::drive_info(2)) return 2;
    for (int drive = 0; drive < 26; ++drive)
        if (session::drive_info(drive)) return drive;
    return 2;
}

struct StateName {
    session::DriveState state;
    const char* name;
};
// Normal has no name here, so a drive in that state is written without one.
constexpr StateName kStateNames[] = {{session::DriveState::ReadOnly, "readonly"},
                                     {session::DriveState::Full, "full"},
                                     {session::DriveState::Failing, "failing"}};

// Empty parts are kept because position matters: "fixed,,full" gives "fixed", "" and "full", so
// the label is empty and the state still comes third. Even an empty value gives one part, which
// lets drive_of() read parts[0] without a check.
std::vector<std::string> split_commas(const std::string& value) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(trimmed(value.substr(start, comma - start)));
    parts.push_back(trimmed(value.substr(start)));
    return parts;
}

constexpr std::uint64_t kMaxFreeBytes = std::uint64_t(1) << 31;

std::optional<std::uint64_t> free_bytes_of(const std::string& text) {
    std::uint64_t bytes = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, bytes);
    // from_chars stops at the first character it cannot use, so `ptr` must have reached the end:
    // "100k" is refused. A sign or a leading blank fails too, and a number too big for 64 bits
    // sets `ec`. The limit itself, 2147483648, is accepted.
    if (text.empty() || ec != std::errc() || ptr != end || bytes > kMaxFreeBytes)
        return std::nullopt;
    return bytes;
}

// "C" and "fixed,LABEL,free=1000000,readonly": the type, then a label, a free-space figure in
// bytes and a test state, each optional.
std::optional<DriveConfig> drive_of(const std::string& key, const std::string& value,
                                    std::string& why) {
    // The cast matters because isalpha is undefined for negative values, which a plain char may
    // hold.
    if (key.size() != 1 || !std::isalpha((unsigned char)key[0])) {
        why = "\"" + key + "\" is not a drive letter";
        return std::nullopt;
    }
    DriveConfig d;
    d.letter = char(std::toupper((unsigned char)key[0]));
    std::string drive = "drive " + std::string(1, d.letter) + ": ";
    std::vector<std::string> parts = split_commas(value);
    std::optional<session::DriveType> type = type_named(parts[0]);
    if (!type) {
        why = drive + "unknown type \"" + parts[0] + "\"";
        return std::nullopt;
    }
    d.type = *type;
    if (parts.size() > 1) d.label = parts[1];
    // free=BYTES and full=BYTES: a number of bytes that a DOS drive can hold.
    auto bytes_of = [&](const std::string& p, std::optional<std::uint64_t>& out) {
        // "free=" and "full=" are both five characters long, so one offset serves both.
        out = free_bytes_of(p.substr(5));
        if (!out)
            why = drive + p + " is not a number of bytes from 0 to " +
                  std::to_string(kMaxFreeBytes) + " (2 GB, the most a DOS drive holds)";
        return out.has_value();
    };
    // Settings begin at the third part, so a label must hold its place even when empty. If several
    // settings give a state, the last one wins.
    for (size_t i = 2; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        bool known = false;
        if (p.rfind("free=", 0) == 0) {
            if (!bytes_of(p, d.free_bytes)) return std::nullopt;
            known = true;
        }
        // "full=4096" sets both the state and a budget of 4096; plain "full" is matched in the
        // state table below and leaves the budget alone.
        if (p.rfind("full=", 0) == 0) {
            std::optional<std::uint64_t> budget;
            if (!bytes_of(p, budget)) return std::nullopt;
            d.state = session::DriveState::Full;
            d.full_budget = *budget;
            known = true;
        }
        for (const StateName& s : kStateNames)
            if (session::same_ini_name(p, s.name)) d.state = s.state, known = true;
        if (!known) {
            why = drive + "unknown setting \"" + p + "\"";
            return std::nullopt;
        }
    }
    return d;
}

// The entry of `dir` whose name equals `name` without regard to case.
fs::path entry_named(const fs::path& dir, const std::string& name) {
    auto fold = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::error_code ec;
    // The exact spelling is tried first, so it wins when a folder holds names that differ only in
    // case. Otherwise the first match listed is taken, and directory order is unspecified. A
    // folder that cannot be opened lists nothing and gives an empty path.
    if (fs::exists(dir / name, ec)) return dir / name;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (fold(entry.path().filename().string()) == fold(name)) return entry.path();
    return {};
}

}  // namespace

// For "C:\WINDOWS\WIN.INI", `at` starts at drives/C and moves to the entries matching WINDOWS and
// WIN.INI in turn. Each part must already exist, so this cannot name a file that is yet to be
// created; an empty path means not found or not a path with a drive.
fs::path host_path_of(const fs::path& root, const std::string& dos_path) {
    if (dos_path.size() < 2 || dos_path[1] != ':') return {};
    fs::path at = entry_named(root / "drives", std::string(1, dos_path[0]));
    std::size_t start = 2;
    while (!at.empty() && start < dos_path.size()) {
        std::size_t end = dos_path.find_first_of("\\/", start);
        if (end == std::string::npos) end = dos_path.size();
        const std::string part = dos_path.substr(start, end - start);
        // Steps over the separator. After the last part this lands past the end and stops the
        // loop; a doubled separator gives an empty part, which is skipped.
        start = end + 1;
        // DOS stays at a drive's root; nothing here leads outside the drive.
        if (part.empty() || part == ".") continue;
        if (part == "..") return {};
        at = entry_named(at, part);
    }
    return at;
}

fs::path session_ini_path(const fs::path& root) {
    return root / "session.ini";
}

// Uses the capital letter, so on a case-sensitive host the folder to mount must be drives/C, not
// drives/c.
fs::path drive_folder(const fs::path& root, char letter) {
    return root / "drives" / std::string(1, char(std::toupper((unsigned char)letter)));
}

SessionConfig read_session_config(const fs::path& root, std::vector<std::string>& warnings) {
    SessionConfig config;
    std::ifstream in(session_ini_path(root), std::ios::binary);
    // A file that cannot be opened gives the default config and no warning.
    if (!in) return config;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<session::IniProblem> damaged;
    session::IniDocument doc = session::IniDocument::parse(text, &damaged);
    Problems problems(session_ini_path(root), doc, warnings);
    for (const session::IniProblem& p : damaged)
        problems.at_line(p.line, "damaged line \"" + p.text + "\" (" + p.reason + ")");

    // Leaves `out` as it was when the key is absent or its value refused; only the second adds a
    // warning. Both bounds are allowed: a width of 320 passes, 319 does not.
    auto integer = [&](const char* section, const char* key, int low, int high, int& out) {
        std::optional<std::string> v = doc.value(section, key);
        if (!v) return;
        if (std::optional<int> n = number(*v, low, high))
            out = *n;
        else
            problems.bad_value(section, key,
                               std::string(key) + ": \"" + *v + "\" is not a number from " +
                                   std::to_string(low) + " to " + std::to_string(high));
    };
    // An empty value counts as absent, so "shell=" keeps the default.
    auto text_value = [&](const char* section, const char* key, std::string& out) {
        if (std::optional<std::string> v = doc.value(section, key); v && !v->empty()) out = *v;
    };
    integer("screen", "width", 320, 4096, config.width);
    integer("screen", "height", 200, 4096, config.height);
    if (std::optional<std::string> mode = doc.value("clock", "mode")) {
        if (session::same_ini_name(*mode, "virtual"))
            config.virtual_clock = true;
        else if (session::same_ini_name(*mode, "host"))
            config.virtual_clock = false;
        else
            problems.bad_value("clock", "mode",
                               "mode: \"" + *mode + "\" is neither virtual nor host");
    }
    // An empty start is passed over without a warning because write_session_config() writes one
    // when no start is set.
    if (std::optional<std::string> start = doc.value("clock", "start"); start && !start->empty()) {
        config.clock_start = parse_clock_start(*start);
        if (!config.clock_start)
            problems.bad_value("clock", "start",
                               "start: \"" + *start +
                                   "\" is not a date and time YYYY-MM-DDTHH:MM from 1980 to 2107");
    }
    // In minutes, up to 14 hours either way: -840 to 840.
    integer("clock", "utc_offset", -14 * 60, 14 * 60, config.utc_offset_minutes);
    text_value("session", "windows", config.windows_dir);
    text_value("session", "system", config.system_dir);
    text_value("session", "shell", config.shell);

    for (const std::string& key : doc.keys("drives")) {
        std::string why;
        std::optional<DriveConfig> d = drive_of(key, doc.value("drives", key).value_or(""), why);
        bool repeated = false;
        // The test of `d` comes first because a refused entry has no letter to compare. The first
        // entry for a letter is kept, and a later one for the same letter is dropped without a
        // warning.
        for (const DriveConfig& other : config.drives) repeated |= d && other.letter == d->letter;
        if (!d)
            problems.bad_value("drives", key, why);
        else if (!repeated)
            config.drives.push_back(*d);
    }
    return config;
}

bool write_session_config(const fs::path& root, const SessionConfig& config) {
    // Starts from a fresh document rather than the old file, so comments and extra keys added by
    // hand do not survive a save.
    session::IniDocument doc = session::IniDocument::parse(
        "; The Vantrell session: screen, clock, Windows directories and drives.\n"
        "; Each drive's files are in drives/LETTER/ beside this file.\n");
    doc.set("screen", "width", std::to_string(config.width));
    doc.set("screen", "height", std::to_string(config.height));
    doc.set("clock", "mode", config.virtual_clock ? "virtual" : "host");
    std::string start;
    if (const std::optional<ClockStart>& c = config.clock_start) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d", c->year, c->month, c->day,
                      c->hour, c->minute);
        start = buffer;
    }
    doc.set("clock", "start", start);
    doc.set("clock", "utc_offset", std::to_string(config.utc_offset_minutes));
    doc.set("session", "windows", config.windows_dir);
    doc.set("session", "system", config.system_dir);
    doc.set("session", "shell", config.shell);
    for (const DriveConfig& d : config.drives) {
        std::string value = name_of(d.type);
        // The label holds second place, so it is written, even empty, whenever a setting follows:
        // a fixed drive with no label and 1000 bytes free gives "fixed,,free=1000".
        if (!d.label.empty() || d.free_bytes || d.state != session::DriveState::Normal)
            value += "," + d.label;
        if (d.free_bytes) value += ",free=" + std::to_string(*d.free_bytes);
        for (const StateName& s : kStateNames)
            if (d.state == s.state) value += std::string(",") + s.name;
        // Adds to the "full" that the loop has just written, so it must come straight after it: a
        // budget of 4096 makes "full=4096". A budget of 0 leaves plain "full".
        if (d.state == session::DriveState::Full && d.full_budget > 0)
            value += "=" + std::to_string(d.full_budget);
        doc.set("drives", std::string(1, d.letter), value);
    }
    std::error_code ec;
    fs::create_directories(root, ec);
    fs::path target = session_ini_path(root), temp = target;
    // The text goes to a file beside the target and is renamed over it only after a good flush, so
    // a failed write leaves the old settings in place. The inner block closes the stream before
    // the rename.
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.text();
        if (!out.flush()) return false;
    }
    fs::rename(temp, target, ec);
    return !ec;
}

int apply_session_config(const fs::path& root, const SessionConfig& config,
                         std::vector<std::string>& warnings) {
    // Open DOS files are closed before the drives they were opened on leave the map.
    session::close_all_dos_files();
    session::reset_drive_map();
    std::error_code ec;
    // Resolves symbolic links, so the check below compares real locations. On failure the path is
    // empty and every drive is left out.
    fs::path real_root = fs::canonical(root, ec);
    int mounted = 0;
    for (const DriveConfig& d : config.drives) {
        fs::path folder = drive_folder(root, d.letter);
        fs::path real = fs::canonical(folder, ec);
        std::string letter(1, d.letter);
        if (ec || !fs::is_directory(real)) {
            warnings.push_back("drive " + letter + ": is left out: its folder " + folder.string() +
                               " is missing");
            continue;
        }
        // Compares whole path components, not characters: /s/root leads /s/root/drives/C but not
        // /s/root2/C. The folder lies inside when all the root's components were matched.
        auto mismatch = std::mismatch(real_root.begin(), real_root.end(), real.begin(), real.end());
        if (real_root.empty() || mismatch.first != real_root.end()) {
            warnings.push_back("drive " + letter + ": is left out: its folder " + folder.string() +
                               " lies outside the session folder");
            continue;
        }
        // A refused mount adds no warning and is not counted, so the result can be lower than the
        // number of drives in the config.
        if (!session::mount_drive(d.letter, real.string(), d.type, d.label)) continue;
        session::set_drive_free_space(d.letter, d.free_bytes);
        session::set_drive_state(d.letter, d.state);
        if (d.state == session::DriveState::Full) session::set_drive_full(d.letter, d.full_budget);
        ++mounted;
    }
    // Must follow the loop, since first_drive() looks at the drives just mounted.
    session::set_current_drive(first_drive());
    session::set_windows_directory(config.windows_dir.c_str());
    session::set_system_directory(config.system_dir.c_str());
    session::set_local_time_offset(config.utc_offset_minutes);
    return mounted;
}

}  // namespace host
