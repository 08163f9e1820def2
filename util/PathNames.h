#pragma once
// '/'-separated paths as text: their folder and name parts, taken apart without asking the
// file system; and the user's home folder.
#include <string>
#include <string_view>

namespace qm {

// After the last '/'; the whole path when it has none, nothing when it ends in one.
std::string FileNameOf(std::string_view path);

// Before the last '/', without the slashes that end it; "/" for a name at the root, nothing for
// a bare name.
std::string FolderOf(std::string_view path);

// FolderOf, but "." for a bare name: the folder to open or create files in.
std::string FolderOrCurrent(std::string_view path);

// The path without the slashes that end it; "/" stays as it is.
std::string WithoutTrailingSlashes(std::string path);

// $HOME when set, else the user's entry in the password database, else nothing.
std::string HomeFolder();

}  // namespace qm
