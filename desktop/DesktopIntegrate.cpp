#include "desktop/DesktopIntegrate.h"

#include <sys/stat.h>

#include <algorithm>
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
  return name.find_first_of("/\\:") == std::string_view::npos && name != "..";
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

bool TUserData::InstallFile(int index, const std::string& path) const {
  if (!Contains(index)) return false;
  const PalmUser& user = FUsers[index];
  const std::string folder_name = UserDirectoryAt(index);
  // users.dat is another program's file: its folder name must not lead out of the folder.
  if (!user.UserDirectoryFits || !IsSafeFolderName(folder_name)) return false;

  // Without the flag the copy would wait in the folder for nothing: nothing is done at all.
  if (WineServerRunning(FWinePrefix)) return false;

  const std::optional<std::string> folder =
      HostPathFor(DesktopPath() + "\\" + folder_name + "\\Install", FWinePrefix);
  if (!folder) return false;
  ::mkdir(folder->c_str(), 0777);  // usually there already

  const std::string file_name = FileNameOf(path);
  if (file_name.empty()) return false;
  try {
    // A temporary file renamed into place: a failed copy leaves the earlier one whole.
    WriteFileAtomically(ChildPath(*folder, file_name), ReadFileBytes(path));
  } catch (const EInOutError&) {
    return false;
  }

  std::optional<TRegKey> vendor = OpenVendorKey(FWinePrefix);
  if (!vendor) throw EPalmDesktopError();
  bool queued = false;
  if (auto hotsync = vendor->OpenExisting("Pilot Desktop\\HotSync Manager")) {
    try {
      hotsync->WriteDword("Install" + std::to_string(user.UserID), 1);
      queued = true;
    } catch (const ERegistryError&) {
      // Without the flag the HotSync Manager never looks at the copy.
    }
    hotsync->Close();
  }
  vendor->Close();
  return queued;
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
