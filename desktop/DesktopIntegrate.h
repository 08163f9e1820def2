#pragma once
// The Palm Desktop link: its user list and HotSync install queue, and this program's add-on
// key. The Palm Desktop software runs under Wine, so its registry is the prefix's user.reg
// and its folders are reached through the prefix's drives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Exception.h"

namespace qm {

// The Palm Desktop software is missing: no registry, or neither vendor key in it.
class EPalmDesktopError : public Exception {
 public:
  EPalmDesktopError() : Exception("The PalmPilot Desktop software is not correctly installed.") {}
};

inline constexpr const char* kVendorKeys[] = {"Software\\U.S. Robotics",
                                              "Software\\Palm Computing"};
inline constexpr const char* kAddOnKey = "ApplicationQuillmere";

struct PalmUser {
  uint16_t UserID = 0;
  char UserName[32] = {};       // up to 31 bytes; a longer name is cut to fit
  char UserDirectory[32] = {};  // up to 31 bytes
  // False when the folder name in the file was longer than 31 bytes: the name held is then
  // not the user's folder, and nothing is ever installed into it.
  bool UserDirectoryFits = true;
};

struct TUsersFile {
  std::vector<PalmUser> Users;
  int32_t LastUserIndex = 0;
};

// The entries of users.dat (numbers little-endian). `last_user_name` picks LastUserIndex: the
// last entry whose name equals it byte for byte, else 0. Nothing when the bytes end before the
// count, an entry or a marker is complete.
std::optional<TUsersFile> DecodeUsersFile(std::string_view bytes, std::string_view last_user_name);

// A folder name that names a folder of its own inside the Palm Desktop folder: not empty, no
// path separator, no drive, not "." or "..".
bool IsSafeFolderName(std::string_view name);

// Why a book was or was not queued for the next HotSync.
enum class TInstallStatus {
  Queued,
  NoSuchUser,       // no user list, or an index outside it
  UnusableFolder,   // the user's folder name, or a folder or file on the way, cannot be used
  NoInstallFolder,  // the user's folder or its Install folder cannot be reached or made
  WineRunning,      // nothing copied: Wine would overwrite the flag
  NotADatabase,     // the book cannot be read, or is no Palm database
  CopyFailed,
  NotFlagged,  // copied, but the install flag could not be set
};

struct TInstallResult {
  TInstallStatus Status = TInstallStatus::Queued;
  // What went wrong and, where the user can mend it, what to do; empty when queued.
  std::string Reason;

  bool Queued() const { return Status == TInstallStatus::Queued; }
  // One line for the user: "<book> was not queued: <reason>".
  std::string Message(const std::string& book) const;
};

// A snapshot of the Palm Desktop users, taken at construction.
class TUserData {
 public:
  // The current Wine prefix. EPalmDesktopError when neither vendor key exists; EInOutError
  // when users.dat cannot be read or ends early.
  TUserData();
  explicit TUserData(std::string wine_prefix);
  virtual ~TUserData();

  uint8_t UserCount() const { return FUserCount; }
  int32_t LastUserIndex() const { return FLastUserIndex; }
  std::string DesktopPath() const;
  uint16_t UserIDAt(int index) const;
  // Names and folders as users.dat holds them: Windows-1252 bytes, whatever the code page of
  // an open book.
  std::string UserNameAt(int index) const;
  std::string UserDirectoryAt(int index) const;
  // The name as a user reads it, in UTF-8.
  std::string UserNameUtf8At(int index) const;

  // Copies the Palm database at `path` into the user's install folder and sets the user's
  // install flag. Nothing is written while Wine runs for the prefix, for a folder name that
  // would leave the Palm Desktop folder, or where the user's folder, its Install folder or the
  // file of the book's name there is a symbolic link. Only a flag that could not be set leaves
  // the copy behind. EPalmDesktopError when the vendor key has gone since construction (the
  // copy stays).
  TInstallResult InstallFile(int index, const std::string& path) const;

 private:
  bool Contains(int index) const { return index >= 0 && index < FUserCount; }
  void ReadUsersFile();

  uint8_t FUserCount = 0;
  int32_t FLastUserIndex = 0;
  char FDesktopPath[256] = {};
  char FLastUserName[32] = {};
  std::vector<PalmUser> FUsers;
  std::string FWinePrefix;
};

// Writes the add-on key below the vendor key's "Pilot Desktop". EPalmDesktopError without a
// vendor key; EWineRunning, writing nothing, while Wine runs for the prefix; ERegistryError
// naming the value that could not be written.
void RegisterAddOn();
void RegisterAddOn(const std::string& wine_prefix, const std::string& executable);
// Deletes the add-on key with its subkeys; a missing key is no error, Wine running is
// (EWineRunning).
void UnregisterAddOn();
void UnregisterAddOn(const std::string& wine_prefix);

namespace desktop {
// The settings store's presence probe: false exactly when TUserData fails with
// EPalmDesktopError. Installed with SetPalmDesktopProbe(desktop::PalmDesktopInstalled).
bool PalmDesktopInstalled();
}  // namespace desktop

}  // namespace qm
