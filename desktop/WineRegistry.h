#pragma once
// The current user's registry as Wine keeps it: the text file user.reg of the prefix. A small
// stand-in for the few Windows registry calls the Palm Desktop link makes. Key and value names
// compare without regard to case; a write rewrites the file through a temporary file renamed
// over it, and every line it did not change stays as it was.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Exception.h"

namespace qm {

// The registry layer's own failure, e.g. "Failed to set data for 'Module'".
class ERegistryError : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;

// A value as Windows holds it: strings are UTF-16LE with their terminating zero.
struct TRegValue {
  uint32_t Type = kRegSz;
  std::string Data;
  friend bool operator==(const TRegValue&, const TRegValue&) = default;
};

TRegValue StringValue(std::u16string_view text);
TRegValue DwordValue(uint32_t number);
// The text of a string value, without its terminating zero; nothing for other types.
std::optional<std::u16string> TextOf(const TRegValue& value);

// Key paths are names joined by backslashes below the file's root, e.g.
// "Software\\Palm Computing\\Pilot Desktop"; leading and doubled backslashes are ignored.
class TRegistryDocument {
 public:
  // ERegistryError when the text does not begin with Wine's "WINE REGISTRY Version 2".
  static TRegistryDocument Parse(std::string text);
  std::string Text() const;

  // A key exists when it has a section of its own or lies above one: Wine leaves out the
  // sections of keys that hold only subkeys.
  bool KeyExists(std::string_view path) const;
  std::optional<TRegValue> FindValue(std::string_view path, std::string_view name) const;

  // `now` stamps the sections that change, as Wine does.
  void CreateKey(std::string_view path, std::time_t now);
  void SetValue(std::string_view path, std::u16string_view name, const TRegValue& value,
                std::time_t now);
  // Removes the key and every key below it; false when there was none.
  bool DeleteTree(std::string_view path, std::time_t now);

 private:
  struct TValueEntry {
    std::u16string FoldedName;
    TRegValue Value;
    size_t FirstLine = 0;
    size_t LineCount = 1;
  };
  struct TSection {
    std::u16string FoldedPath;
    size_t HeaderLine = 0;
    size_t EndLine = 0;    // the next section's header, or the end of the file
    size_t HeaderEnd = 0;  // the ']' of the header line
    std::vector<TValueEntry> Values;
  };

  void Index();
  void AppendSection(const std::u16string& path, std::time_t now);
  void Stamp(const TSection& section, std::time_t now);
  const TValueEntry* FindEntry(const std::u16string& folded_path, const std::u16string& folded_name,
                               const TSection** owner) const;

  std::vector<std::string> lines_;
  bool final_newline_ = true;
  std::vector<TSection> sections_;
};

// An open key of a registry file. Like the Windows registry, every call sees the file as it
// is now: reads load it anew and each change is written back at once. While a wineserver runs
// for the file's prefix, every write, create and delete raises EWineRunning (WineServer.h) and
// leaves the file alone; reads go on.
class TRegKey {
 public:
  // The root of the registry in `registry_file`, usually UserRegistryFile().
  static TRegKey Root(std::string registry_file);

  // RegOpenKey: the existing key below this one, never creating it; nothing when it is missing
  // or the registry cannot be read.
  std::optional<TRegKey> OpenExisting(std::string_view subkey) const;
  // RegCreateKeyEx: the key below this one, created when missing. ERegistryError on failure.
  TRegKey OpenOrCreate(std::string_view subkey) const;

  // RegQueryValueExA into a buffer of `size` bytes: true when the string value and its
  // terminating zero fit; otherwise false and the buffer is left alone.
  bool ReadString(std::string_view name, char* buffer, size_t size) const;
  std::optional<TRegValue> ReadValue(std::string_view name) const;

  // RegSetValueEx. ERegistryError "Failed to set data for 'name'" when it cannot be written.
  void WriteString(std::string_view name, std::string_view cp1252_text);
  void WriteDword(std::string_view name, uint32_t number);
  void WriteValue(std::string_view name, const TRegValue& value);

  // Deletes the key below this one with all its subkeys; false when nothing was deleted.
  // EWineRunning, not false, while Wine runs: what it holds may differ from the file.
  bool DeleteKeyTree(std::string_view subkey) const;

  // RegCloseKey: the handle is unusable afterwards; nothing is pending, so nothing is lost.
  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }

  const std::string& Path() const { return path_; }
  const std::string& RegistryFile() const { return file_; }

 private:
  TRegKey(std::string file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
  std::string Below(std::string_view subkey) const;

  std::string file_;
  std::string path_;
  bool open_ = true;
};

}  // namespace qm
