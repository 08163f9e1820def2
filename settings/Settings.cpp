#include "settings/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "settings/IniFile.h"
#include "util/Exception.h"
#include "util/PathNames.h"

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

  for (int n = 1; n <= kMRUCount; ++n) {
    MRUEntry& entry = MRUSlot(n);
    entry.FileName = ini.ReadString(kLastOpenFiles, RecentFileKey(n), "");
    entry.Position = ini.ReadInteger(kLastOpenPositions, RecentFileKey(n), 0);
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
  // Start from the file as it is now, so lines added by hand while the program ran survive.
  std::optional<TIniFile> ini = TIniFile::LoadForUpdate(IniFileName);
  if (!ini) return;

  // Each entry is a unit: a write that fails abandons the rest of its entry only.
  for (int n = 1; n <= kMRUCount; ++n) {
    try {
      ini->WriteString(kLastOpenFiles, RecentFileKey(n), MRUSlot(n).FileName);
      ini->WriteInteger(kLastOpenPositions, RecentFileKey(n), MRUSlot(n).Position);
    } catch (const EIniFileError&) {
    }
  }

  try {
    ini->WriteString(kFont, "Name", Font.Name);
    ini->WriteInteger(kFont, "Size", Font.Size);
    ini->WriteInteger(kFont, "Color", Font.Color);
    ini->WriteInteger(kGeneral, "Color", BackgroundColor);
    ini->WriteString(kGeneral, "DefaultDirectory", DefaultDirectory);
    ini->WriteBool(kGeneral, "WordWrap", WordWrap);
    ini->WriteBool(kGeneral, "EditMode", EditMode);
    ini->WriteBool(kGeneral, "BookmarkScan", BookmarkScan);
    ini->WriteBool(kGeneral, "IntegrateWithDesktop", IntegrateWithDesktop);
    ini->WriteInteger(kGeneral, "Top", WindowTop);
    ini->WriteInteger(kGeneral, "Left", WindowLeft);
    ini->WriteInteger(kGeneral, "Height", WindowHeight);
    ini->WriteInteger(kGeneral, "Width", WindowWidth);
    ini->WriteFloat(kMargins, "Top", MarginTop);
    ini->WriteFloat(kMargins, "Bottom", MarginBottom);
    ini->WriteFloat(kMargins, "Left", MarginLeft);
    ini->WriteFloat(kMargins, "Right", MarginRight);
  } catch (const EIniFileError&) {
  }

  try {
    if (CodePage != kDefaultCodePage || ini->Find(kEncoding, kCodePage))
      ini->WriteInteger(kEncoding, kCodePage, CodePage);
  } catch (const EIniFileError&) {
  }

  try {
    MakeFolders(FolderOf(IniFileName));
    ini->SaveTo(IniFileName);
  } catch (const EInOutError&) {
    // Not reported: the old file is left whole and the settings stay as they are.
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
