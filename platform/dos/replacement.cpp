// OpenReplacement, CommitReplacement and AbandonReplacement over the DOS file handles, and the
// names of replacement files.
#include "dos/replacement.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "dos/dos_status.h"
#include "dos/file_handles.h"
#include "dos/host_directory.h"
#include "dos/host_names.h"
#include "win16/dos.h"
#include "win16/kernel.h"

namespace session {
namespace {

// Atomic, so two threads naming replacements at once still get different numbers.
std::atomic<unsigned> replacement_serial{0};

// Signal 0 delivers nothing and only tests that the process exists. EPERM means it exists under
// another user, so it counts as alive. Zero and negative ids are refused first because kill would
// take them as process groups.
bool process_alive(long pid) {
    return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

// For WIN.INI in process 412 the first call gives ".WIN.INI.412-1~". writer_of parses this layout,
// so the two must change together.
std::string replacement_name(const std::string& target_host_name) {
    return "." + target_host_name + "." + std::to_string(getpid()) + "-" +
           std::to_string(++replacement_serial) + "~";
}

namespace {

// The writer's process of a replacement's name; none for another name.
std::optional<long> writer_of(const std::string& host_name) {
    if (host_name.size() < 5 || host_name[0] != '.' || host_name.back() != '~') return std::nullopt;
    // The target's own name may hold dots, so only the last one marks where the process id starts.
    const size_t dot = host_name.rfind('.');
    long pid = 0;
    unsigned serial = 0;
    char tail = 0;
    if (dot == 0 ||
        std::sscanf(host_name.c_str() + dot + 1, "%ld-%u%c", &pid, &serial, &tail) != 3 ||
        tail != '~')
        return std::nullopt;
    return pid;
}

}  // namespace

bool is_replacement_name(const std::string& host_name) {
    return writer_of(host_name).has_value();
}

bool is_abandoned_replacement(const std::string& host_dir, const std::string& host_name) {
    const std::optional<long> pid = writer_of(host_name);
    if (!pid) return false;
    // Another process's file is judged by whether that process still runs; our own id proves
    // nothing, so the open handles decide.
    if (*pid != long(getpid())) return !process_alive(*pid);
    return !replacement_in_progress(host_join(host_dir, host_name));
}

OpenResult open_replacement_of(const DosPath& target) {
    // An existing file keeps its host spelling; a new one gets its name converted from OEM.
    const std::string leaf = target.entry ? target.entry->host_name : host_from_oem(target.name);
    return open_replacement(target, host_join(target.host_parent, replacement_name(leaf)));
}

}  // namespace session

using namespace session;

HFILE OpenReplacement(LPCSTR lpszPath) {
    std::string oem(lpszPath ? lpszPath : "");
    if (!oem.empty()) AnsiToOem(oem.c_str(), oem.data());
    Resolved r = resolve_dos_path(oem.c_str());
    if (!r.path) return fail_with(r.error);
    OpenResult o = open_replacement_of(*r.path);
    return o.error ? fail_with(o.error) : o.handle;
}

BOOL CommitReplacement(HFILE hf) {
    // finish_replacement only says whether it worked, so the DOS error is set here.
    if (finish_replacement(hf, Finish::Commit)) return TRUE;
    fail_with(ERROR_WRITE_FAULT);
    return FALSE;
}

void AbandonReplacement(HFILE hf) {
    finish_replacement(hf, Finish::Abandon);
}
