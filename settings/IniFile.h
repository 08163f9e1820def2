#pragma once
// A private-profile ini file held in memory: "[Section]" lines open sections, "key=value"
// lines hold keys. Names match without regard to case; every line the program does not
// write (comments, blank lines, unknown keys and sections) is kept byte for byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Exception.h"

namespace qm {

// A value that the file's line layout cannot hold.
class EIniFileError : public Exception {
 public:
  using Exception::Exception;
};

// Longest value a read gives back; a longer one is cut.
inline constexpr size_t kIniMaxValueLength = 2047;

// What a read does to a stored value: blanks around it removed, then one pair of matching
// enclosing quotes (single or double) dropped, then cut to kIniMaxValueLength.
std::string CleanIniValue(std::string_view raw);

// A 32-bit integer as the file holds it: leading blanks and a sign, then decimal digits, or
// hexadecimal after "$" or "0x"/"0X" (up to 8 digits, taken as the 32-bit pattern). Anything
// else, or a decimal outside the 32-bit range, is no integer.
std::optional<int32_t> ParseIniInteger(std::string_view text);

// Floating point as written: the shortest general form with at most 15 significant digits
// and the current LC_NUMERIC locale's decimal separator ("0", "0.5" or "0,5").
std::string FormatLocaleFloat(double value);
// Read back with either separator, "." or "," (or the locale's own), so that a value written
// under another locale keeps its worth: [sign] digits [separator digits] [exponent], at least
// one digit, and no hexadecimal, infinity, grouping or anything left over.
std::optional<double> ParseIniFloat(std::string_view text);

class TIniFile {
 public:
  TIniFile() = default;
  explicit TIniFile(std::string_view bytes);

  // The file's model; a missing or unreadable file gives an empty one.
  static TIniFile Load(const std::string& path);
  // The model to change and write back: empty for a missing file, nothing when the file is
  // there but cannot be read, since replacing it would lose every line it holds.
  static std::optional<TIniFile> LoadForUpdate(const std::string& path);
  // Replaces the file whole in one step; EInOutError on failure, the old file left whole.
  void SaveTo(const std::string& path) const;
  std::string Bytes() const;

  // The cleaned value, or nothing when the section or key is missing. The first of
  // repeated sections or keys counts.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& fallback) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // Read as an integer; any non-zero value is true.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
  double ReadFloat(std::string_view section, std::string_view key, double fallback) const;

  // Replaces the value where it stands, or adds the key after the last key of its section,
  // or adds the section at the end of the file. A value that would not read back as written
  // (blanks around it, enclosing quotes) is written inside double quotes. EIniFileError for
  // a line break in any part, or a section or key name the layout cannot hold.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);

 private:
  struct TLine {
    std::string text;    // without its line end
    std::string ending;  // "\n", "\r\n", "\r" or "" for an unterminated last line
  };
  struct TSpan {
    size_t header;  // index of the "[Section]" line
    size_t end;     // one past the section's last line
  };

  std::optional<TSpan> FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(const TSpan& span, std::string_view key) const;
  std::string NewLineEnding() const;

  std::vector<TLine> lines_;
};

}  // namespace qm
