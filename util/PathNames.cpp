#include "util/PathNames.h"

namespace qm {

std::string FileNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path) {
  size_t end = path.rfind('/');
  if (end == std::string_view::npos) return {};
  while (end > 0 && path[end - 1] == '/') --end;
  return std::string(end == 0 ? std::string_view("/") : path.substr(0, end));
}

std::string FolderOrCurrent(std::string_view path) {
  std::string folder = FolderOf(path);
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace qm
