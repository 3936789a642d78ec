// KERNEL's OpenFile: parse, test, delete, create or open a file, reporting the full path and
// the DOS error in an OFSTRUCT. A bare name is looked for in the current directory, then in the
// Windows and the system directory.
#include <cstring>
#include <string>

#include "dos/dos_status.h"
#include "dos/dos_time.h"
#include "dos/file_handles.h"
#include "win16/dos.h"
#include "win16/kernel.h"

namespace session {
namespace {

bool is_bare_name(const std::string& name) {
    // A drive letter alone is enough to make a name not bare: "C:A.TXT" is not searched for.
    return name.find_first_of(":\\/") == std::string::npos;
}

std::string directory_in(UINT (*get)(LPSTR, UINT), const std::string& name) {
    char dir[OFS_MAXPATHNAME] = {};
    UINT n = get(dir, sizeof(dir));
    // 0 means failure, and a count that reaches the buffer size means the path did not fit; the
    // empty answer tells locate to skip this directory.
    if (n == 0 || n >= sizeof(dir)) return "";
    std::string out = dir;
    // A root such as "C:\" already ends in a backslash; "C:\WINDOWS" needs one added.
    if (out.back() != '\\') out += '\\';
    return out + name;
}

// The path OpenFile works on: for a bare name that must exist, the first place holding it.
Resolved locate(const std::string& name, UINT mode) {
    Resolved here = resolve_dos_path(name.c_str());
    // A file to be created, or a name only to be parsed, belongs where the name points, so an
    // existing file of that name in the Windows directory must not take its place.
    bool searches = is_bare_name(name) && !(mode & (OF_CREATE | OF_PARSE));
    if (!searches || (here.path && here.path->exists())) return here;
    for (auto get : {GetWindowsDirectory, GetSystemDirectory}) {
        std::string candidate = directory_in(get, name);
        if (candidate.empty()) continue;
        Resolved there = resolve_dos_path(candidate.c_str());
        if (there.path && there.path->exists()) return there;
    }
    // Found nowhere: the current directory's result goes back, so the path and any error reported
    // are those of the name as given.
    return here;
}

// Date and time go into `reserved` low byte first, the order in which OpenFile reads them back for
// OF_VERIFY.
void stamp(OFSTRUCT* ofs, const DosPath& p) {
    DosDateTime when = p.entry ? dos_date_time(p.entry->st.st_mtime) : DosDateTime{};
    ofs->reserved[0] = BYTE(when.date), ofs->reserved[1] = BYTE(when.date >> 8);
    ofs->reserved[2] = BYTE(when.time), ofs->reserved[3] = BYTE(when.time >> 8);
}

HFILE failed(OFSTRUCT* ofs, unsigned error) {
    ofs->nErrCode = WORD(error);
    return fail_with(error);
}

}  // namespace
}  // namespace session

using namespace session;

HFILE OpenFile(LPCSTR lpszFileName, OFSTRUCT* lpOpenBuff, UINT fuMode) {
    if (lpOpenBuff == nullptr) return HFILE_ERROR;
    OFSTRUCT* ofs = lpOpenBuff;
    std::string name;
    if (fuMode & OF_REOPEN) {
        // The path in the structure is already OEM text from an earlier call, so it is not
        // converted again. The length is bounded because the caller's buffer may lack a NUL.
        name.assign(ofs->szPathName, strnlen(ofs->szPathName, sizeof(ofs->szPathName)));
    } else {
        name = lpszFileName ? lpszFileName : "";
        if (!name.empty()) AnsiToOem(name.c_str(), name.data());
    }
    // Taken before stamp overwrites the bytes: 0x21 and 0x1A give the date 0x1A21.
    WORD saved_date = WORD(ofs->reserved[0] | (ofs->reserved[1] << 8));
    WORD saved_time = WORD(ofs->reserved[2] | (ofs->reserved[3] << 8));
    ofs->cBytes = BYTE(sizeof(OFSTRUCT));
    ofs->nErrCode = 0;

    Resolved r = locate(name, fuMode);
    if (!r.path) return failed(ofs, r.error);
    const DosPath& p = *r.path;
    std::string full = p.full();
    std::optional<DriveInfo> info = drive_info(p.drive);
    ofs->fFixedDisk = BYTE(info && info->type != DriveType::Removable);
    std::memset(ofs->szPathName, 0, sizeof(ofs->szPathName));
    // At most size - 1 bytes are copied over the zeros, so a NUL always remains. A longer path is
    // cut here only; the work below uses `full` and `p`.
    std::memcpy(ofs->szPathName, full.c_str(), std::min(full.size(), sizeof(ofs->szPathName) - 1));

    // Tested first, so with OF_PARSE no other flag deletes, creates or opens anything.
    if (fuMode & OF_PARSE) return 0;
    if (fuMode & OF_DELETE) {
        if (_unlink(full.c_str()) != 0) return failed(ofs, unsigned(_doserrno));
        return 1;
    }
    // The caller's saved stamp must equal the file's present one, or the file counts as not found.
    // A missing file passes by here and is left to the open below.
    if ((fuMode & OF_VERIFY) && p.entry) {
        DosDateTime now = dos_date_time(p.entry->st.st_mtime);
        if (now.date != saved_date || now.time != saved_time)
            return failed(ofs, ERROR_FILE_NOT_FOUND);
    }
    Disposition how = fuMode & OF_CREATE ? Disposition::CreateAlways : Disposition::OpenExisting;
    // Only bits 0, 1 and 4 to 6 of the mode are passed on; OF_CREATE travels as the Disposition.
    OpenResult o = open_dos_file(p, fuMode & 0x73, how);
    if (o.error) return failed(ofs, o.error);
    // `p` was resolved before the open, so for a file just created it has no entry or an old one;
    // resolving again gets the present time for the stamp.
    Resolved after = resolve_dos_path(full.c_str());
    stamp(ofs, after.path ? *after.path : p);
    // The number is still returned, but as a sign of success: the handle is closed.
    if (fuMode & OF_EXIST) _lclose(o.handle);
    return o.handle;
}
