// The host spelling of DOS names: OEM text (code page 437) on the DOS side, UTF-8 on the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace session {

// The OEM form of a host name; nullopt when a character has no place in code page 437 or the
// name is not valid UTF-8.
std::optional<std::string> oem_from_host(std::string_view host_name);
// The host (UTF-8) spelling of an OEM name.
std::string host_from_oem(std::string_view oem_name);

}  // namespace session
