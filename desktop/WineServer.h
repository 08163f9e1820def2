#pragma once
// Whether a wineserver runs for a prefix. While one does, Wine holds the registry in memory
// and its next save overwrites whatever was written to user.reg behind its back.
//
// A server keeps its socket and lock in a folder named after the prefix folder's device and
// inode, below a temporary folder: Wine's own builds use <tmp>/.wine-<uid>/server-<dev>-<ino>;
// Debian's use <tmp>/<name>/server-<dev>-<ino>, the name kept in the prefix's file
// "wineserver", with <tmp> from $TMPDIR. A running server holds a write lock on "lock" there.
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/WineRegistry.h"

namespace qm {

// A registry write refused because Wine would overwrite it.
class EWineRunning : public ERegistryError {
 public:
  EWineRunning()
      : ERegistryError(
            "Wine is running for this prefix; close the Palm Desktop software (or run "
            "wineserver -k) and try again.") {}
};

// "server-<dev>-<ino>", both in lower-case hexadecimal, as Wine names it.
std::string WineServerFolderName(uint64_t device, uint64_t inode);

// The folders where a server for `prefix` would keep its lock, below each temporary folder.
// Nothing when the prefix folder does not exist.
std::vector<std::string> WineServerFolders(const std::string& prefix,
                                           const std::vector<std::string>& temp_roots);

// True when some process holds a lock on the "lock" file of one of those folders. A lock file
// nobody holds is left behind by a server that died: no server runs.
bool WineServerRunning(const std::string& prefix, const std::vector<std::string>& temp_roots);
bool WineServerRunning(const std::string& prefix);

// The temporary folders searched: /tmp, and $TMPDIR when set. Tests point them elsewhere with
// SetWineTempRoots; an empty list brings the default back.
std::vector<std::string> WineTempRoots();
void SetWineTempRoots(std::vector<std::string> roots);

}  // namespace qm
