#include "desktop/DesktopIntegrate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "desktop/WinePaths.h"
#include "desktop/WineRegistry.h"
#include "desktop/WineServer.h"
#include "desktop/WineText.h"
#include "util/ByteReader.h"
#include "util/PathNames.h"
#include "util/SafeFile.h"

namespace qm {

namespace {

constexpr uint32_t kDocCreator = 0x52454164;  // "REAd", first character most significant
constexpr size_t kUsersFileFirstEntry = 13;

std::optional<TRegKey> OpenVendorKey(const std::string& wine_prefix) {
  const TRegKey root = TRegKey::Root(UserRegistryFile(wine_prefix));
  for (const char* vendor : kVendorKeys)
    if (auto key = root.OpenExisting(vendor)) return key;
  return std::nullopt;
}

// The entry's text into a 32-byte field, cut to 31 bytes if need be; false when cut.
bool StoreField(char (&field)[32], std::string_view text) {
  const size_t kept = std::min(text.size(), sizeof field - 1);
  std::memcpy(field, text.data(), kept);
  field[kept] = '\0';
  return kept == text.size();
}

// Passes over the Palm Desktop's own data up to the marker 01 80. A 01 always takes the byte
// after it along, so 01 01 80 is not a marker.
void SkipToMarker(TByteReader& reader) {
  while (reader.ok()) {
    if (reader.U8() == 0x01 && reader.U8() == 0x80) return;
  }
}

std::string FieldText(const char* field, size_t width) {
  return std::string(field, strnlen(field, width));
}

}  // namespace

std::optional<TUsersFile> DecodeUsersFile(std::string_view bytes, std::string_view last_user_name) {
  TByteReader reader(bytes);
  const uint8_t count = reader.U8();
  if (!reader.ok()) return std::nullopt;
  TUsersFile file;
  if (count == 0) return file;
  file.Users.reserve(count);
  reader.Seek(kUsersFileFirstEntry);
  for (int i = 0; i < count; ++i) {
    PalmUser user;
    user.UserID = reader.U16LE();
    reader.Skip(2);
    const std::string_view name = reader.Bytes(reader.U8());
    const std::string_view folder = reader.Bytes(reader.U8());
    reader.Skip(1);
    if (!reader.ok()) return std::nullopt;
    StoreField(user.UserName, name);
    user.UserDirectoryFits = StoreField(user.UserDirectory, folder);
    if (name == last_user_name) file.LastUserIndex = i;
    file.Users.push_back(user);
    if (i + 1 < count) SkipToMarker(reader);
    if (!reader.ok()) return std::nullopt;
  }
  return file;
}

bool IsSafeFolderName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != "." &&
         name != "..";
}

// ---- TUserData ----

TUserData::TUserData() : TUserData(WinePrefix()) {}

TUserData::TUserData(std::string wine_prefix) : FWinePrefix(std::move(wine_prefix)) {
  std::optional<TRegKey> vendor = OpenVendorKey(FWinePrefix);
  if (!vendor) throw EPalmDesktopError();
  if (auto preferences = vendor->OpenExisting("Pilot Desktop\\Preferences")) {
    preferences->ReadString("LastUserName", FLastUserName, sizeof FLastUserName);
    preferences->Close();
  }
  if (auto core = vendor->OpenExisting("Pilot Desktop\\Core")) {
    if (core->ReadString("Path", FDesktopPath, sizeof FDesktopPath)) ReadUsersFile();
    core->Close();
  }
  vendor->Close();
}

TUserData::~TUserData() {
  FUsers.clear();
  FUserCount = 0;
}

void TUserData::ReadUsersFile() {
  const std::string windows_path = DesktopPath() + "\\users.dat";
  const std::optional<std::string> path = HostPathFor(windows_path, FWinePrefix);
  if (!path) throw EInOutError("Cannot open file \"" + windows_path + "\": not on a drive");
  const std::optional<TUsersFile> file =
      DecodeUsersFile(ReadFileBytes(*path), FieldText(FLastUserName, sizeof FLastUserName));
  if (!file) throw EInOutError("Cannot read file \"" + *path + "\": unexpected end of file");
  FUsers = file->Users;
  FUserCount = static_cast<uint8_t>(FUsers.size());
  FLastUserIndex = file->LastUserIndex;
}

std::string TUserData::DesktopPath() const {
  return FieldText(FDesktopPath, sizeof FDesktopPath);
}

uint16_t TUserData::UserIDAt(int index) const {
  return Contains(index) ? FUsers[index].UserID : 0;
}

std::string TUserData::UserNameAt(int index) const {
  if (!Contains(index)) return {};
  return FieldText(FUsers[index].UserName, sizeof FUsers[index].UserName);
}

std::string TUserData::UserDirectoryAt(int index) const {
  if (!Contains(index)) return {};
  return FieldText(FUsers[index].UserDirectory, sizeof FUsers[index].UserDirectory);
}

std::string TUserData::UserNameUtf8At(int index) const {
  return Utf8FromCp1252(UserNameAt(index));
}

namespace {

TInstallResult Refused(TInstallStatus status, std::string reason) {
  return {status, std::move(reason)};
}

struct TObstacle {
  bool Missing = false;  // nothing there, or nothing that can be looked at
  std::string What;      // "is a symbolic link", or the system's reason
};

// What stands in the way at `path`: nothing when it is a real folder (or, with `file`, a regular
// file or nothing at all).
std::optional<TObstacle> ObstacleAt(const std::string& path, bool file) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (file && errno == ENOENT) return std::nullopt;
    return TObstacle{true, SystemErrorText(errno)};
  }
  if (S_ISLNK(st.st_mode)) return TObstacle{false, "is a symbolic link"};
  if (file ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode))
    return TObstacle{false, file ? "is not a regular file" : "is not a folder"};
  return std::nullopt;
}

// A Palm database's 78-byte header and its record list, every record starting inside the file.
bool LooksLikePalmDatabase(std::string_view bytes) {
  constexpr size_t kHeaderSize = 78;
  constexpr size_t kEntrySize = 8;
  TByteReader reader(bytes);
  reader.Seek(kHeaderSize - 2);
  const size_t count = reader.U16BE();
  if (!reader.ok() || kHeaderSize + count * kEntrySize > bytes.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    if (reader.U32BE() > bytes.size()) return false;
    reader.Skip(4);
  }
  return reader.ok();
}

}  // namespace

std::string TInstallResult::Message(const std::string& book) const {
  return book + " was not queued: " + Reason;
}

TInstallResult TUserData::InstallFile(int index, const std::string& path) const {
  if (!Contains(index)) return Refused(TInstallStatus::NoSuchUser, "no such Palm Desktop user");
  const PalmUser& user = FUsers[index];
  const std::string folder_name = UserDirectoryAt(index);
  // users.dat is another program's file: its folder name must not lead out of the folder.
  if (!user.UserDirectoryFits || !IsSafeFolderName(folder_name))
    return Refused(TInstallStatus::UnusableFolder,
                   "the user's folder name \"" + folder_name + "\" cannot be used");

  // Without the flag the copy would wait in the folder for nothing: nothing is done at all.
  if (WineServerRunning(FWinePrefix))
    return Refused(TInstallStatus::WineRunning, EWineRunning().what());

  const std::string file_name = FileNameOf(path);
  if (file_name.empty() || file_name == "." || file_name == "..")
    return Refused(TInstallStatus::NotADatabase, "the path names no file");
  // Checked before anything is made: a refused book leaves no trace.
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const EInOutError& error) {
    return Refused(TInstallStatus::NotADatabase, error.what());
  }
  if (!LooksLikePalmDatabase(bytes))
    return Refused(TInstallStatus::NotADatabase, "it is not a Palm database");

  const std::string windows_folder = DesktopPath() + "\\" + folder_name;
  const std::optional<std::string> user_folder = HostPathFor(windows_folder, FWinePrefix);
  if (!user_folder)
    return Refused(TInstallStatus::NoInstallFolder,
                   "the user's folder \"" + windows_folder + "\" is on no drive of the prefix");
  // The copy must land in the Palm Desktop's own folders: a link there could lead anywhere.
  if (const auto obstacle = ObstacleAt(*user_folder, false))
    return Refused(
        obstacle->Missing ? TInstallStatus::NoInstallFolder : TInstallStatus::UnusableFolder,
        "the user's folder " + *user_folder + ": " + obstacle->What);
  const std::string install_folder = ChildPath(*user_folder, "Install");
  if (::mkdir(install_folder.c_str(), 0777) != 0 && errno != EEXIST)
    return Refused(
        TInstallStatus::NoInstallFolder,
        "cannot create the install folder " + install_folder + ": " + SystemErrorText(errno));
  if (const auto obstacle = ObstacleAt(install_folder, false))
    return Refused(TInstallStatus::UnusableFolder,
                   "the install folder " + install_folder + ": " + obstacle->What);

  const std::string target = ChildPath(install_folder, file_name);
  if (const auto obstacle = ObstacleAt(target, true))
    return Refused(TInstallStatus::UnusableFolder, target + ": " + obstacle->What);
  try {
    // A temporary file renamed into place: a failed copy leaves the earlier one whole.
    WriteFileAtomically(target, bytes);
  } catch (const EInOutError& error) {
    return Refused(TInstallStatus::CopyFailed, error.what());
  }

  std::optional<TRegKey> vendor = OpenVendorKey(FWinePrefix);
  if (!vendor) throw EPalmDesktopError();
  TInstallResult result =
      Refused(TInstallStatus::NotFlagged,
              "the HotSync Manager's registry key is missing; the copy waits in " + install_folder);
  if (auto hotsync = vendor->OpenExisting("Pilot Desktop\\HotSync Manager")) {
    try {
      hotsync->WriteDword("Install" + std::to_string(user.UserID), 1);
      result = {};
    } catch (const ERegistryError& error) {
      // Without the flag the HotSync Manager never looks at the copy.
      result = Refused(TInstallStatus::NotFlagged, error.what());
    }
    hotsync->Close();
  }
  vendor->Close();
  return result;
}

// ---- add-on key ----

namespace {

// The key the add-on key lives below: "Pilot Desktop" when it exists, else the vendor key.
TRegKey OpenAddOnParent(const std::string& wine_prefix) {
  std::optional<TRegKey> vendor = OpenVendorKey(wine_prefix);
  if (!vendor) throw EPalmDesktopError();
  if (auto pilot_desktop = vendor->OpenExisting("Pilot Desktop")) {
    vendor->Close();
    return *pilot_desktop;
  }
  return *vendor;
}

}  // namespace

void RegisterAddOn() {
  RegisterAddOn(WinePrefix(), ExecutablePath());
}

void RegisterAddOn(const std::string& wine_prefix, const std::string& executable) {
  TRegKey parent = OpenAddOnParent(wine_prefix);
  TRegKey add_on = parent.OpenOrCreate(kAddOnKey);
  parent.Close();
  add_on.WriteString("Arguments", "-Desktop");
  add_on.WriteDword("Creator", kDocCreator);
  add_on.WriteDword("Integrate", 1);
  add_on.WriteString("Name", "Quillmere");
  // Wine starts host programs through its z: drive.
  add_on.WriteValue("Module", StringValue(Utf16FromUtf8(WineDosPath(executable))));
  add_on.Close();
}

void UnregisterAddOn() {
  UnregisterAddOn(WinePrefix());
}

void UnregisterAddOn(const std::string& wine_prefix) {
  TRegKey parent = OpenAddOnParent(wine_prefix);
  parent.DeleteKeyTree(kAddOnKey);
  parent.Close();
}

namespace desktop {

bool PalmDesktopInstalled() {
  try {
    TUserData probe;
    return true;
  } catch (const EPalmDesktopError&) {
    return false;
  }
}

}  // namespace desktop

}  // namespace qm
