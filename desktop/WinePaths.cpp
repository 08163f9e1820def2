/*
 * Locates the Wine prefix and its registry file, and turns Windows paths into host paths and back.
 * HostPathFor splits a drive path into names and walks them through ChildPath, which matches them
 * against the disk, so the result takes the spelling of what exists. Nothing is created here, and
 * a name not found is kept as given.
 */
#include "desktop/WinePaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "desktop/WineText.h"
#include "util/Ascii.h"
#include "util/PathNames.h"

namespace qm {

namespace {

// Does not follow links, so a link whose target is gone still counts as an entry.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string WinePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
    return WithoutTrailingSlashes(prefix);
  const std::string home = HomeFolder();
  return (home.empty() ? std::string("/") : WithoutTrailingSlashes(home)) + "/.wine";
}

std::string UserRegistryFile(const std::string& prefix) {
  return prefix + "/user.reg";
}

std::string ChildPath(const std::string& folder, std::string_view name) {
  // The exact spelling wins over entries that differ in case, and finding it saves reading the
  // folder.
  const std::string exact = folder + "/" + std::string(name);
  if (Exists(exact)) return exact;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return exact;
  const std::u16string wanted = FoldCase(Utf16FromUtf8(name));
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    if (FoldCase(Utf16FromUtf8(entry->d_name)) == wanted) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found.empty() ? exact : folder + "/" + found;
}

std::optional<std::string> HostPathFor(std::string_view windows_path, const std::string& prefix) {
  if (!windows_path.empty() && windows_path[0] == '/') {
    // Names joined on in Windows fashion still need host separators.
    std::string host = Utf8FromCp1252(windows_path);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
  }
  if (windows_path.size() < 2 || !IsDriveLetter(windows_path[0]) || windows_path[1] != ':')
    return std::nullopt;

  std::vector<std::string> names;
  size_t start = 2;
  while (start <= windows_path.size()) {
    size_t stop = windows_path.find_first_of("\\/", start);
    if (stop == std::string_view::npos) stop = windows_path.size();
    const std::string_view name = windows_path.substr(start, stop - start);
    // At the drive's root there is nothing left to drop, so "C:\\..\\Palm" ends up as "C:\\Palm".
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(Utf8FromCp1252(name));
    }
    start = stop + 1;
  }

  const char letter = LowerAscii(windows_path[0]);
  // The drive links have lower-case names: "C:\\Palm" becomes "dosdevices/c:/Palm" below the
  // prefix.
  std::string path = prefix + "/dosdevices/" + letter + ":";
  for (const std::string& name : names) path = ChildPath(path, name);
  return path;
}

std::string WineDosPath(std::string_view host_path) {
  std::string out = "Z:";
  for (const char c : host_path) out.push_back(c == '/' ? '\\' : c);
  if (out.size() == 2) out.push_back('\\');
  return out;
}

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long path without telling, so a completely filled buffer may hold just a
    // part and is retried at twice the size.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace qm
