#pragma once
// Splitting a '/'-separated path into its folder and its name, as text: nothing here touches
// the file system.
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

}  // namespace qm
