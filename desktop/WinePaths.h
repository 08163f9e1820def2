#pragma once
// Where the Wine prefix keeps things, and how its Windows paths meet host paths.
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// $WINEPREFIX, else ~/.wine; no trailing slash.
std::string WinePrefix();
// The current user's registry file of a prefix.
std::string UserRegistryFile(const std::string& prefix);

// The host path (UTF-8) of a Windows path in Windows-1252 such as "C:\\Program Files\\Palm",
// through the prefix's dosdevices link of its drive. As Wine does, each name is matched
// without regard to case against what is on disk, "." and ".." are resolved by name and never
// climb above the drive. A path that already starts with '/' is a host path: it is only
// converted to UTF-8 and given '/' separators. Nothing for a path with no drive letter.
std::optional<std::string> HostPathFor(std::string_view windows_path, const std::string& prefix);

// `name` (UTF-8) inside the host folder `folder`, spelled as an entry already there that
// differs only in case, else as given.
std::string ChildPath(const std::string& folder, std::string_view name);

// The form in which Wine starts a host program: its z: drive, "Z:\\usr\\bin\\quillmere".
std::string WineDosPath(std::string_view host_path);

// The running program's own file.
std::string ExecutablePath();

}  // namespace qm
