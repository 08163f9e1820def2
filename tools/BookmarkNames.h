#pragma once
// The limits on the names the user types (UTF-8), in the bytes the book writes them in: a
// bookmark name and the Palm database name, measured in the book's code page and cut only
// between characters.
#include <string>
#include <string_view>

#include "ebook/DocFile.h"
#include "util/CodePage.h"

namespace qm {

inline constexpr int kBookmarkNameLimit = kBookmarkNameSize;
inline const std::string kBookmarkNameTooLong = "Bookmark names can be a maximum of " +
                                                std::to_string(kBookmarkNameLimit) +
                                                " characters - truncating name.";

// The database name's 32-byte field holds the name and its terminating zero.
inline constexpr int kDatabaseNameLimit = static_cast<int>(kDatabaseNameLength);

struct TLimitedName {
  std::string Name;        // UTF-8, as typed, or its longest start that fits
  bool Truncated = false;  // the user is told, with kBookmarkNameTooLong for a bookmark name
};

// The longest start of `utf8` (valid UTF-8) whose encoding in the code page takes at most
// `max_bytes`, a character it cannot hold counting as the one '?' it would be written as.
inline TLimitedName LimitUtf8Name(std::string_view utf8, const TCodePage& code_page,
                                  size_t max_bytes) {
  const size_t kept = code_page.Utf8PrefixWithin(utf8, max_bytes);
  return {std::string(utf8.substr(0, kept)), kept < utf8.size()};
}

// A bookmark name: at most 16 bytes in the code page; the empty name stays empty.
inline TLimitedName LimitBookmarkName(std::string_view utf8_name, const TCodePage& code_page) {
  return LimitUtf8Name(utf8_name, code_page, kBookmarkNameLimit);
}

// A database name: at most 31 bytes in the code page, so that its zero always follows it.
inline TLimitedName LimitDatabaseName(std::string_view utf8_name, const TCodePage& code_page) {
  return LimitUtf8Name(utf8_name, code_page, kDatabaseNameLimit);
}

}  // namespace qm
