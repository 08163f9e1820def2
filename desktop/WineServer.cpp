/*
 * Tells whether a wineserver is alive for a prefix by building candidate folder paths and asking
 * the kernel whether another process locks the file "lock" in one of them. The prefix's stat()
 * identity gives the last path component; each temporary root is joined to it through one or two
 * middle names. The only lasting state is the process-wide override of the roots, which is not
 * synchronised, so set it before other threads ask.
 */
#include "desktop/WineServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "util/SafeFile.h"

namespace qm {

namespace {

// Disengaged means the default roots apply.
std::optional<std::vector<std::string>>& TempRootsOverride() {
  static std::optional<std::vector<std::string>> roots;
  return roots;
}

// The folder name Debian's Wine keeps in the prefix; nothing unless it is one plain name.
std::optional<std::string> NamedServerRoot(const std::string& prefix) {
  std::string name;
  try {
    name = ReadFileBytes(prefix + "/wineserver");
  } catch (const EInOutError&) {
    return std::nullopt;
  }
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  // The name becomes one path component: a slash or ".." would lead out of the root, and a zero
  // byte would cut the path short at c_str().
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
  if (!plain) return std::nullopt;
  return name;
}

bool SomeoneHoldsLock(const std::string& lock_file) {
  const int fd = ::open(lock_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // A lock file that is missing, unreadable or a symbolic link counts as not held.
  if (fd < 0) return false;
  struct flock query {};
  query.l_type = F_WRLCK;  // conflicts with any lock another process holds
  query.l_whence = SEEK_SET;
  query.l_start = 0;
  query.l_len = 0;  // the whole file
  // F_GETLK takes no lock: it overwrites query with a conflicting one, or sets l_type to F_UNLCK
  // when there is none. This process's own locks are not reported.
  const bool held = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace

std::string WineServerFolderName(uint64_t device, uint64_t inode) {
  char name[64];
  // Device 2049 and inode 255 give "server-801-ff".
  std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(device),
                static_cast<unsigned long long>(inode));
  return name;
}

std::vector<std::string> WineServerFolders(const std::string& prefix,
                                           const std::vector<std::string>& temp_roots) {
  // Wine names the folder after the prefix as stat() sees it, through any symbolic link.
  struct stat st {};
  if (::stat(prefix.c_str(), &st) != 0) return {};
  const std::string server = WineServerFolderName(st.st_dev, st.st_ino);
  const std::optional<std::string> named = NamedServerRoot(prefix);
  std::vector<std::string> folders;
  // Two roots and a usable name give four folders, one root without a name gives one.
  for (const std::string& root : temp_roots) {
    folders.push_back(root + "/.wine-" + std::to_string(::getuid()) + "/" + server);
    if (named) folders.push_back(root + "/" + *named + "/" + server);
  }
  return folders;
}

bool WineServerRunning(const std::string& prefix, const std::vector<std::string>& temp_roots) {
  const std::vector<std::string> folders = WineServerFolders(prefix, temp_roots);
  return std::any_of(folders.begin(), folders.end(),
                     [](const std::string& folder) { return SomeoneHoldsLock(folder + "/lock"); });
}

bool WineServerRunning(const std::string& prefix) {
  return WineServerRunning(prefix, WineTempRoots());
}

std::vector<std::string> WineTempRoots() {
  if (TempRootsOverride()) return *TempRootsOverride();
  std::vector<std::string> roots = {"/tmp"};
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir && roots[0] != tmpdir)
    roots.emplace_back(tmpdir);
  return roots;
}

void SetWineTempRoots(std::vector<std::string> roots) {
  if (roots.empty())
    TempRootsOverride().reset();
  else
    TempRootsOverride() = std::move(roots);
}

}  // namespace qm
