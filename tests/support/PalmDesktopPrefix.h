#pragma once
// A Wine prefix of the test's own with the Palm Desktop software in it: the registry's vendor
// key, users.dat with the given users in C:\Palm, and a book, a Palm database, to install.
// WINEPREFIX points at it, and the search for a running wineserver looks only inside it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/WineRegistry.h"
#include "desktop/WineServer.h"
#include "support/TempDir.h"
#include "util/SafeFile.h"

namespace qm::testing {

struct TPalmUserEntry {
  uint16_t Id;
  std::string Name;
  std::string Folder;
};

class TPalmDesktopPrefix {
 public:
  static constexpr const char* kVendor = "Software\\U.S. Robotics";
  static constexpr const char* kHotSync = "Software\\U.S. Robotics\\Pilot Desktop\\HotSync Manager";
  static constexpr const char* kAddOn =
      "Software\\U.S. Robotics\\Pilot Desktop\\ApplicationQuillmere";

  TPalmDesktopPrefix() {
    const auto root = dir_.path();
    std::filesystem::create_directories(root / "dosdevices");
    std::filesystem::create_symlink("../drive_c", root / "dosdevices" / "c:");
    std::filesystem::create_directories(Palm());
    std::filesystem::create_directories(root / "drive_c" / "Books");
    std::filesystem::create_directories(ServerRoot());
    Write(Book(), BookBytes("first edition"));
    ::setenv("WINEPREFIX", Prefix().c_str(), 1);
    SetWineTempRoots({ServerRoot()});
  }
  ~TPalmDesktopPrefix() {
    SetWineTempRoots({});
    ::unsetenv("WINEPREFIX");
  }
  TPalmDesktopPrefix(const TPalmDesktopPrefix&) = delete;
  TPalmDesktopPrefix& operator=(const TPalmDesktopPrefix&) = delete;

  // users.dat with `users` and their folders, the vendor key naming C:\Palm and `last_user`.
  void SetUsers(const std::vector<TPalmUserEntry>& users, const std::string& last_user) {
    std::string bytes(13, '\x7e');
    bytes[0] = static_cast<char>(users.size());
    for (size_t i = 0; i < users.size(); ++i) {
      const TPalmUserEntry& user = users[i];
      if (i) bytes += "\x22\x01\x80";
      bytes.push_back(static_cast<char>(user.Id & 0xFF));
      bytes.push_back(static_cast<char>(user.Id >> 8));
      bytes.append(2, '\0');  // reserved
      bytes.push_back(static_cast<char>(user.Name.size()));
      bytes += user.Name;
      bytes.push_back(static_cast<char>(user.Folder.size()));
      bytes += user.Folder;
      bytes.push_back('\0');
      std::filesystem::create_directories(Palm() + "/" + user.Folder);
    }
    Write(Palm() + "/users.dat", bytes);
    WriteRegistry(
        "\n[Software\\\\U.S. Robotics\\\\Pilot Desktop\\\\Core] 1\n\"Path\"=\"C:\\\\Palm\"\n"
        "\n[Software\\\\U.S. Robotics\\\\Pilot Desktop\\\\HotSync Manager] 1\n"
        "\n[Software\\\\U.S. Robotics\\\\Pilot Desktop\\\\Preferences] 1\n"
        "\"LastUserName\"=\"" +
        last_user + "\"\n");
  }
  // The vendor key alone: the software is there, with no users.
  void SetVendorKeyOnly() { WriteRegistry("\n[Software\\\\U.S. Robotics\\\\Pilot Desktop] 1\n"); }
  // No vendor key: the software is missing.
  void RemoveVendorKey() { WriteRegistry(""); }

  std::string Prefix() const { return dir_.path().string(); }
  std::string Palm() const { return dir_ / "drive_c/Palm"; }
  std::string Book() const { return dir_ / "drive_c/Books/story.pdb"; }
  std::string ServerRoot() const { return dir_ / "tmp"; }
  std::string InstallFolder(const std::string& user_folder) const {
    return Palm() + "/" + user_folder + "/Install";
  }
  std::string Registry() const { return ReadFileBytes(dir_ / "user.reg"); }
  std::optional<TRegValue> Value(const std::string& key, const std::string& name) const {
    return TRegistryDocument::Parse(Registry()).FindValue(key, name);
  }
  bool KeyExists(const std::string& key) const {
    return TRegistryDocument::Parse(Registry()).KeyExists(key);
  }

  // A Palm database without records, its edition after the header.
  static std::string BookBytes(const std::string& edition) {
    std::string bytes(78, '\0');
    bytes.replace(0, 5, "story");
    return bytes + edition;
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

 private:
  void WriteRegistry(const std::string& sections) {
    Write(dir_ / "user.reg",
          "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
          "#arch=win32\n\n[Control Panel\\\\Desktop] 1\n\"Wallpaper\"=\"\"\n" +
              sections);
  }

  TTempDir dir_;
};

}  // namespace qm::testing
