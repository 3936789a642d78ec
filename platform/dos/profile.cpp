// GetProfileString and its relatives over WIN.INI and private profiles. A file's parsed text is
// kept while the file's identity, size and change time are unchanged, so a change made by another
// program is seen at once; every write replaces the file through a new file and a rename, so a
// crash leaves the old or the new text, never half.
#include "win16/profile.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "dos/dos_path.h"
#include "dos/dos_status.h"
#include "dos/host_directory.h"
#include "dos/ini_text.h"
#include "dos/profile_file.h"
#include "dos/replacement.h"
#include "win16/kernel.h"

namespace session {
namespace {

struct ProblemLog {
    std::mutex lock;
    ProfileProblemSink sink = nullptr;
    std::vector<ProfileProblem> list;
    std::set<std::tuple<std::string, int, std::string>> reported;
};

ProblemLog& problem_log() {
    static ProblemLog log;
    return log;
}

void report(const std::string& file, const std::vector<IniProblem>& problems) {
    ProfileProblemSink sink = nullptr;
    std::vector<ProfileProblem> fresh;
    {
        std::lock_guard guard(problem_log().lock);
        for (const IniProblem& p : problems) {
            if (!problem_log().reported.insert({file, p.line, p.text}).second) continue;
            fresh.push_back({file, p.line, p.text, p.reason});
            problem_log().list.push_back(fresh.back());
        }
        sink = problem_log().sink;
    }
    if (sink)
        for (const ProfileProblem& p : fresh) sink(p);
}

// The DOS path (OEM) of a profile named in ANSI: a name without drive or directory is in the
// Windows directory.
std::string profile_dos_path(LPCSTR filename) {
    std::string name = filename ? filename : "";
    if (!name.empty()) AnsiToOem(name.c_str(), name.data());
    if (name.find_first_of(":\\/") != std::string::npos) return name;
    char dir[144] = {};
    UINT n = GetWindowsDirectory(dir, sizeof dir);
    if (n == 0 || n >= sizeof dir) return name;
    std::string out = dir;
    if (out.back() != '\\') out += '\\';
    return out + name;
}

struct LoadedProfile {
    std::optional<DosPath> path;
    std::shared_ptr<const IniDocument> doc;
};

// A parsed profile and the host status of the file it was read from.
struct ParsedProfile {
    std::shared_ptr<const IniDocument> doc;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec changed {};  // st_ctim: moved by every change, whatever the file's date
    // Read while a change in the same clock tick could still leave the time as it is: used until
    // the time has settled, then read once more (a file just written is read again at once).
    bool provisional = false;

    bool same_file(const struct stat& st) const {
        return dev == st.st_dev && ino == st.st_ino && size == st.st_size &&
               changed.tv_sec == st.st_ctim.tv_sec && changed.tv_nsec == st.st_ctim.tv_nsec;
    }
};

struct ParsedProfiles {
    std::mutex lock;
    std::unordered_map<std::string, ParsedProfile> by_host_path;
};

ParsedProfiles& parsed_profiles() {
    static ParsedProfiles p;
    return p;
}

std::shared_ptr<const IniDocument> parse_file(const DosPath& path) {
    const std::string host = path.host();
    const struct stat& st = path.entry->st;
    {
        std::lock_guard guard(parsed_profiles().lock);
        auto it = parsed_profiles().by_host_path.find(host);
        if (it != parsed_profiles().by_host_path.end() && it->second.same_file(st) &&
            !(it->second.provisional && settled(st.st_ctim)))
            return it->second.doc;
    }
    const bool now_settled = settled(st.st_ctim);
    std::ifstream in(host, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<IniProblem> problems;
    auto doc = std::make_shared<const IniDocument>(IniDocument::parse(text, &problems));
    report(path.full(), problems);
    std::lock_guard guard(parsed_profiles().lock);
    parsed_profiles().by_host_path[host] =
        ParsedProfile{doc, st.st_dev, st.st_ino, st.st_size, st.st_ctim, !now_settled};
    return doc;
}

LoadedProfile load(LPCSTR filename) {
    static const auto empty = std::make_shared<const IniDocument>();
    LoadedProfile out{std::nullopt, empty};
    std::string dos = profile_dos_path(filename);
    Resolved r = resolve_dos_path(dos.c_str());
    if (!r.path || r.path->is_dir()) return out;
    out.path = r.path;
    if (r.path->entry) out.doc = parse_file(*r.path);
    return out;
}

// Replaces the file whole: a crash or a full drive leaves the old text.
bool store(const LoadedProfile& p, const IniDocument& doc) {
    if (!p.path) return false;
    OpenResult o = open_replacement_of(*p.path);
    if (o.error) return false;
    const std::string text = doc.text();
    const bool written = _hwrite(o.handle, text.data(), long(text.size())) == long(text.size());
    return finish_replacement(o.handle, written ? Finish::Commit : Finish::Abandon) && written;
}

std::string unquoted(const std::string& value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

int copy_text(const std::string& text, LPSTR buffer, int size) {
    int n = std::min(int(text.size()), size - 1);
    std::memcpy(buffer, text.data(), size_t(n));
    buffer[n] = 0;
    return n;
}

// Keys as NUL-ended strings and a final NUL; a list that does not fit ends with two NULs at the
// buffer's end and answers size - 2.
int copy_key_list(const std::vector<std::string>& keys, LPSTR buffer, int size) {
    std::string list;
    for (const std::string& k : keys) list += k + '\0';
    if (int(list.size()) + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = 0;
        return int(list.size());
    }
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, list.data(), size_t(size - 2));
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

int get_string(LPCSTR section, LPCSTR entry, LPCSTR fallback, LPSTR buffer, int size,
               LPCSTR filename) {
    if (buffer == nullptr || size <= 0) return 0;
    std::string def = fallback ? fallback : "";
    if (section == nullptr) return copy_text(def, buffer, size);
    LoadedProfile p = load(filename);
    if (entry == nullptr) {
        if (!p.doc->has_section(section)) return copy_text(def, buffer, size);
        return copy_key_list(p.doc->keys(section), buffer, size);
    }
    std::optional<std::string> value = p.doc->value(section, entry);
    return copy_text(value ? unquoted(*value) : def, buffer, size);
}

// Leading decimal digits as an unsigned 16-bit number; 0 when there are none.
UINT get_int(LPCSTR section, LPCSTR entry, int fallback, LPCSTR filename) {
    if (section == nullptr || entry == nullptr) return UINT(fallback);
    std::optional<std::string> value = load(filename).doc->value(section, entry);
    if (!value) return UINT(fallback);
    UINT n = 0;
    for (char ch : unquoted(*value)) {
        if (ch < '0' || ch > '9') break;
        n = UINT(n * 10 + UINT(ch - '0'));
    }
    return n;
}

BOOL write_string(LPCSTR section, LPCSTR entry, LPCSTR value, LPCSTR filename) {
    if (section == nullptr) return FALSE;
    LoadedProfile p = load(filename);
    if (!p.path) return FALSE;
    IniDocument doc = *p.doc;
    if (entry == nullptr) {
        if (!doc.has_section(section)) return TRUE;
        doc.remove_section(section);
    } else if (value == nullptr) {
        if (!doc.value(section, entry)) return TRUE;
        doc.remove_key(section, entry);
    } else {
        doc.set(section, entry, value);
    }
    return store(p, doc) ? TRUE : FALSE;
}

}  // namespace

void set_profile_problem_sink(ProfileProblemSink sink) {
    std::lock_guard guard(problem_log().lock);
    problem_log().sink = sink;
}

std::vector<ProfileProblem> profile_problems() {
    std::lock_guard guard(problem_log().lock);
    return problem_log().list;
}

// The kept parses go too, so that the next reading reports its damaged lines again.
void clear_profile_problems() {
    {
        std::lock_guard guard(problem_log().lock);
        problem_log().list.clear();
        problem_log().reported.clear();
    }
    std::lock_guard guard(parsed_profiles().lock);
    parsed_profiles().by_host_path.clear();
}

}  // namespace session

UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    return session::get_int(lpszSection, lpszEntry, nDefault, "WIN.INI");
}

int GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                     LPSTR lpszReturnBuffer, int cbReturnBuffer) {
    return session::get_string(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer,
                               cbReturnBuffer, "WIN.INI");
}

BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString) {
    return session::write_string(lpszSection, lpszEntry, lpszString, "WIN.INI");
}

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
    if (lpszFilename == nullptr) return UINT(nDefault);
    return session::get_int(lpszSection, lpszEntry, nDefault, lpszFilename);
}

int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                            LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFilename) {
    if (lpszFilename == nullptr) return 0;
    return session::get_string(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer,
                               cbReturnBuffer, lpszFilename);
}

BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                               LPCSTR lpszFilename) {
    if (lpszFilename == nullptr) return FALSE;
    return session::write_string(lpszSection, lpszEntry, lpszString, lpszFilename);
}
