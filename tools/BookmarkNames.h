#pragma once
// The limit on bookmark names the user types, and its message.
#include <string>
#include <string_view>

#include "ebook/DocFile.h"

namespace qm {

inline constexpr int kBookmarkNameLimit = kBookmarkNameSize;
inline const std::string kBookmarkNameTooLong = "Bookmark names can be a maximum of " +
                                                std::to_string(kBookmarkNameLimit) +
                                                " characters - truncating name.";

struct TLimitedName {
  std::string Name;
  bool Truncated = false;  // the user is told, with kBookmarkNameTooLong
};

// The first 16 characters of a longer name; shorter ones, the empty name included, unchanged.
inline TLimitedName LimitBookmarkName(std::string_view name) {
  if (name.size() <= static_cast<size_t>(kBookmarkNameLimit)) return {std::string(name), false};
  return {std::string(name.substr(0, kBookmarkNameLimit)), true};
}

}  // namespace qm
