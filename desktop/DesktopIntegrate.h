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

// A folder name that stays inside the Palm Desktop folder: no path separator, no drive, not "..".
bool IsSafeFolderName(std::string_view name);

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
  std::string UserNameAt(int index) const;
  std::string UserDirectoryAt(int index) const;

  // Copies the file into the user's install folder and sets the user's install flag. False
  // when nothing was queued: a bad index, a folder name that would leave the Palm Desktop
  // folder, Wine running for the prefix (nothing is copied then), a failed copy, or a flag that
  // could not be set. EPalmDesktopError when the vendor key has gone since construction (the
  // copy stays).
  bool InstallFile(int index, const std::string& path) const;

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
