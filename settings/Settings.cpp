#include "settings/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "settings/IniFile.h"
#include "util/Exception.h"
#include "util/PathNames.h"
#include "util/SafeFile.h"

namespace qm {

namespace {

constexpr const char* kIniName = "quillmere.ini";
constexpr const char* kGeneral = "General";
constexpr const char* kLastOpenFiles = "LastOpenFiles";
constexpr const char* kLastOpenPositions = "LastOpenPositions";
constexpr const char* kFont = "Font";
constexpr const char* kMargins = "Margins";
constexpr const char* kEncoding = "Encoding";
constexpr const char* kCodePage = "CodePage";

std::function<bool()>& DesktopProbe() {
  static std::function<bool()> probe;
  return probe;
}

// "File01" to "File04", the same names in both recent-file sections.
std::string RecentFileKey(int n) {
  char key[16];
  std::snprintf(key, sizeof key, "File%2.2d", n);
  return key;
}

// The two names lead to one file: the same name, or a link to it.
bool OneFile(const std::string& a, const std::string& b) {
  return a == b || IsSameFile(a, b);
}

const MRUEntry* FindEntry(const TRecentFiles& list, const std::string& file_name) {
  for (const MRUEntry& entry : list)
    if (!entry.FileName.empty() && OneFile(entry.FileName, file_name)) return &entry;
  return nullptr;
}

TRecentFiles ReadRecentFiles(const TIniFile& ini) {
  TRecentFiles list;
  for (int n = 1; n <= kMRUCount; ++n) {
    MRUEntry& entry = list[static_cast<size_t>(n - 1)];
    entry.FileName = ini.ReadString(kLastOpenFiles, RecentFileKey(n), "");
    entry.Position = ini.ReadInteger(kLastOpenPositions, RecentFileKey(n), 0);
  }
  return list;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Like mkdir -p; new folders are private to the user, as configuration folders should be.
void MakeFolders(const std::string& folder) {
  if (folder.empty() || Exists(folder)) return;
  MakeFolders(FolderOf(folder));
  ::mkdir(folder.c_str(), 0700);
}

}  // namespace

TRecentFiles MergeRecentFiles(const TRecentFiles& mine, const TRecentFiles& loaded,
                              const TRecentFiles& in_file) {
  // This copy's entries keep their slots, free ones in between too; the other copy's go after.
  TRecentFiles merged;
  size_t used = 0;
  for (size_t i = 0; i < mine.size(); ++i) {
    const MRUEntry& entry = mine[i];
    if (entry.FileName.empty() || FindEntry(merged, entry.FileName)) continue;
    MRUEntry& to = merged[i];
    used = i + 1;
    to.FileName = entry.FileName;
    to.Position = entry.Position;
    // Read on in the other copy and not in this one: the other's place is the newer.
    const MRUEntry* at_load = FindEntry(loaded, entry.FileName);
    const MRUEntry* now = FindEntry(in_file, entry.FileName);
    if (at_load && now && at_load->Position == entry.Position) to.Position = now->Position;
  }
  for (const MRUEntry& entry : in_file) {
    if (used == merged.size()) break;
    if (entry.FileName.empty() || FindEntry(merged, entry.FileName)) continue;
    merged[used].FileName = entry.FileName;
    merged[used++].Position = entry.Position;
  }
  return merged;
}

void SetPalmDesktopProbe(std::function<bool()> probe) {
  DesktopProbe() = std::move(probe);
}

bool PalmDesktopInstalled() {
  const auto& probe = DesktopProbe();
  if (!probe) return false;
  try {
    return probe();
  } catch (const std::exception&) {
    return false;
  }
}

TSettings::TSettings(std::string ini_file_name, TSettingsDefaults defaults)
    : IniFileName(std::move(ini_file_name)), defaults_(std::move(defaults)) {
  Load();
}

MRUEntry& TSettings::MRUSlot(int n) {
  if (n < 1 || n > kMRUCount) ThrowListIndexError(n);
  return MRU[static_cast<size_t>(n - 1)];
}

const MRUEntry& TSettings::MRUSlot(int n) const {
  return const_cast<TSettings*>(this)->MRUSlot(n);
}

void TSettings::Load() {
  const TIniFile ini = TIniFile::Load(IniFileName);

  const std::string folder = defaults_.DefaultDirectory.empty()
                                 ? FolderOf(IniFileName)
                                 : WithoutTrailingSlashes(defaults_.DefaultDirectory);
  DefaultDirectory = ini.ReadString(kGeneral, "DefaultDirectory", folder);

  loaded_mru_ = ReadRecentFiles(ini);
  for (size_t i = 0; i < MRU.size(); ++i) {
    MRU[i].FileName = loaded_mru_[i].FileName;
    MRU[i].Position = loaded_mru_[i].Position;
  }

  Font = TFont{};
  Font.Name = ini.ReadString(kFont, "Name", defaults_.FontName);
  Font.Size = ini.ReadInteger(kFont, "Size", defaults_.FontSize);
  Font.Color = ini.ReadInteger(kFont, "Color", defaults_.FontColor);

  BackgroundColor = ini.ReadInteger(kGeneral, "Color", defaults_.BackgroundColor);
  WindowTop = ini.ReadInteger(kGeneral, "Top", defaults_.WindowTop);
  WindowLeft = ini.ReadInteger(kGeneral, "Left", defaults_.WindowLeft);
  WindowHeight = ini.ReadInteger(kGeneral, "Height", defaults_.WindowHeight);
  WindowWidth = ini.ReadInteger(kGeneral, "Width", defaults_.WindowWidth);

  MarginTop = ini.ReadFloat(kMargins, "Top", 0);
  MarginBottom = ini.ReadFloat(kMargins, "Bottom", 0);
  MarginLeft = ini.ReadFloat(kMargins, "Left", 0);
  MarginRight = ini.ReadFloat(kMargins, "Right", 0);

  WordWrap = ini.ReadBool(kGeneral, "WordWrap", true);
  EditMode = ini.ReadBool(kGeneral, "EditMode", false);
  BookmarkScan = ini.ReadBool(kGeneral, "BookmarkScan", true);
  IntegrateWithDesktop = ini.ReadBool(kGeneral, "IntegrateWithDesktop", false);
  ShowPeanutCodes = ini.ReadBool(kGeneral, "ShowPeanutCodes", false);
  CodePage = ini.ReadInteger(kEncoding, kCodePage, kDefaultCodePage);
  if (!IsSupportedCodePage(CodePage)) CodePage = kDefaultCodePage;

  DesktopInstalled = PalmDesktopInstalled();
}

void TSettings::Save() {
  if (IniFileName.empty()) return;  // no place for settings: the defaults come back next time
  try {
    MakeFolders(FolderOf(IniFileName));
    // A file to lock even on the first save, so that two copies saving at once queue up.
    const int created = ::open(IniFileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created >= 0) ::close(created);
    // Held from before the file is read until the new one is in its place: another copy's
    // list cannot come in between.
    TAtomicFileWriter writer(IniFileName);
    // Start from the file as it is now, so lines added by hand while the program ran survive.
    std::optional<TIniFile> ini = TIniFile::LoadForUpdate(IniFileName);
    if (!ini) return;
    WriteTo(*ini);
    writer.Write(ini->Bytes());
    writer.Commit();
  } catch (const EInOutError&) {
    // Not reported: the old file is left whole and the settings stay as they are.
  }
}

void TSettings::WriteTo(TIniFile& ini) const {
  const TRecentFiles recent = MergeRecentFiles(MRU, loaded_mru_, ReadRecentFiles(ini));
  // Each entry is a unit: a write that fails abandons the rest of its entry only.
  for (size_t i = 0; i < recent.size(); ++i) {
    const std::string key = RecentFileKey(static_cast<int>(i + 1));
    try {
      ini.WriteString(kLastOpenFiles, key, recent[i].FileName);
      ini.WriteInteger(kLastOpenPositions, key, recent[i].Position);
    } catch (const EIniFileError&) {
    }
  }

  try {
    ini.WriteString(kFont, "Name", Font.Name);
    ini.WriteInteger(kFont, "Size", Font.Size);
    ini.WriteInteger(kFont, "Color", Font.Color);
    ini.WriteInteger(kGeneral, "Color", BackgroundColor);
    ini.WriteString(kGeneral, "DefaultDirectory", DefaultDirectory);
    ini.WriteBool(kGeneral, "WordWrap", WordWrap);
    ini.WriteBool(kGeneral, "EditMode", EditMode);
    ini.WriteBool(kGeneral, "BookmarkScan", BookmarkScan);
    ini.WriteBool(kGeneral, "IntegrateWithDesktop", IntegrateWithDesktop);
    ini.WriteInteger(kGeneral, "Top", WindowTop);
    ini.WriteInteger(kGeneral, "Left", WindowLeft);
    ini.WriteInteger(kGeneral, "Height", WindowHeight);
    ini.WriteInteger(kGeneral, "Width", WindowWidth);
    ini.WriteFloat(kMargins, "Top", MarginTop);
    ini.WriteFloat(kMargins, "Bottom", MarginBottom);
    ini.WriteFloat(kMargins, "Left", MarginLeft);
    ini.WriteFloat(kMargins, "Right", MarginRight);
  } catch (const EIniFileError&) {
  }

  try {
    if (CodePage != kDefaultCodePage || ini.Find(kEncoding, kCodePage))
      ini.WriteInteger(kEncoding, kCodePage, CodePage);
  } catch (const EIniFileError&) {
  }
}

std::string IniFilePath(const std::string& executable_dir) {
  if (const char* named = std::getenv("QUILLMERE_INI"); named && *named) return named;

  const std::string folder = WithoutTrailingSlashes(executable_dir);
  if (!folder.empty()) {
    const std::string beside = (folder == "/" ? "" : folder) + "/" + kIniName;
    if (Exists(beside)) return beside;
  }

  // Relative values are to be ignored, as the base-directory convention says.
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    config = xdg;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    config = WithoutTrailingSlashes(home) + "/.config";
  }
  return WithoutTrailingSlashes(config) + "/quillmere/" + kIniName;
}

}  // namespace qm
