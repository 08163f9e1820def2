/*
 * Splits paths at their last slash, the same one for name and folder, and looks up the home folder
 * in the environment first.
 */
#include "util/PathNames.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace qm {

std::string FileNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path) {
  size_t end = path.rfind('/');
  if (end == std::string_view::npos) return {};
  while (end > 0 && path[end - 1] == '/') --end;
  // Reaching 0 means nothing but slashes came before the name: "//a" gives "/", while "a//b" gives
  // "a".
  return std::string(end == 0 ? std::string_view("/") : path.substr(0, end));
}

std::string FolderOrCurrent(std::string_view path) {
  std::string folder = FolderOf(path);
  return folder.empty() ? std::string(".") : folder;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  // An empty HOME counts as unset and falls through to the password database.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "";
}

}  // namespace qm
