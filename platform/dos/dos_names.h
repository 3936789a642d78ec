// DOS file names: the characters DOS accepts, the 8.3 form, upper case and wildcard matching
// through the 11-character template ("NAME????TXT") that DOS searches with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace session {

// DOS's upper case of an OEM name character (ASCII letters and the accented letters of code
// page 437 that have an upper-case form; other characters are kept).
char dos_upper(char c);
std::string dos_upper(std::string_view s);

// A name component as DOS stores it: truncated to 8.3 as DOS truncates longer parts, upper
// case; nullopt for an empty or invalid component (a bad character, a second dot, "...").
// With `wildcards`, '*' and '?' are accepted.
enum class Wildcards { Reject, Accept };
std::optional<std::string> dos_component(std::string_view name, Wildcards wildcards);

// True for a name that is a valid 8.3 name as it stands (no truncation), in any case: the
// names of host entries that DOS can see, in their OEM form.
bool is_full_dos_name(std::string_view oem_name);

// The 11-character search template of a name with wildcards ('*' fills its field with '?').
std::string search_template(std::string_view name);
// The 11-character blank-padded form of an 8.3 name, or of a volume label.
std::string padded_name(std::string_view name);
bool template_matches(const std::string& search, const std::string& padded);

// "MS-RAMDRIVE" presented as a directory entry name: "MS-RAMDR.IVE".
std::string label_entry_name(const std::string& label);

bool has_wildcards(std::string_view name);

// DOS's character devices, which a name means in every directory and with any extension
// ("C:\WINDOWS\NUL.TXT" is NUL). The session has only NUL (writes vanish, reads find nothing);
// the others (CON, AUX, PRN, COM1-COM4, LPT1-LPT3, CLOCK$) cannot be opened.
enum class DosDevice { None, Null, Unavailable };
DosDevice device_named(std::string_view dos_name);

}  // namespace session
