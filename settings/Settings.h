#pragma once
// The user's preferences and the little state carried from one run to the next, kept in the
// ini file "quillmere.ini". Loaded once when the main window is built, written once when it
// closes; in between every part of the program reads and assigns the fields directly.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "util/CodePage.h"

namespace qm {

// A colour exactly as stored: a 32-bit Windows COLORREF-style value, 0x00BBGGRR for a direct
// colour or 0x80000000 + a system-colour index for a system colour. Kept signed because the
// file holds it as a signed decimal, so system colours appear there as negative numbers.
using TColor = int32_t;

inline constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u + static_cast<uint32_t>(index));
}
inline constexpr TColor clWindow = SystemColor(5);      // 0x80000005, written as -2147483643
inline constexpr TColor clWindowText = SystemColor(8);  // 0x80000008
inline constexpr bool IsSystemColor(TColor color) {
  return (static_cast<uint32_t>(color) & 0x80000000u) != 0;
}

// Style and character set live only in memory: a restart brings the font back plain.
struct TFontStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  friend bool operator==(const TFontStyle&, const TFontStyle&) = default;
};

inline constexpr uint8_t DEFAULT_CHARSET = 1;

struct TFont {
  std::string Name;  // face name
  int32_t Size = 8;  // whole points
  TColor Color = clWindowText;
  TFontStyle Style;                   // not stored
  uint8_t Charset = DEFAULT_CHARSET;  // not stored
  friend bool operator==(const TFont&, const TFont&) = default;
};

// One slot of the recent-files list.
// A menu item of the user interface. Only declared here: the window defines it over its
// toolkit's own item, so the settings can point at one without knowing the toolkit.
class TMenuItem;

struct MRUEntry {
  std::string FileName;  // full path; empty marks a free entry
  int32_t Position = 0;  // caret offset in the display text, 0 at the top
  // The File-menu item that shows this entry. Created, owned and destroyed by the main
  // window; never stored.
  TMenuItem* MenuItem = nullptr;
};

inline constexpr int kMRUCount = 4;

using TRecentFiles = std::array<MRUEntry, kMRUCount>;

// The list one copy of the program writes at exit when another copy wrote its own since this
// one loaded it: this copy's entries first, in their slots, then those of the file not already
// listed, in the free slots after them. Positions go with their files; where this copy left a
// file's position as it loaded it, the file's newer one is taken. `loaded` is what this copy read
// at start, `in_file` what the file holds now. Two names of one file (a link) are one entry.
TRecentFiles MergeRecentFiles(const TRecentFiles& mine, const TRecentFiles& loaded,
                              const TRecentFiles& in_file);

// The values that stand in for missing keys and come from the main window at the moment of
// loading: its text area's default font and background, and its current place and size.
struct TSettingsDefaults {
  std::string FontName = "MS Sans Serif";
  int32_t FontSize = 8;
  TColor FontColor = clWindowText;
  TColor BackgroundColor = clWindow;
  int32_t WindowTop = 11;
  int32_t WindowLeft = 12;
  int32_t WindowHeight = 432;
  int32_t WindowWidth = 498;
  // Where the Open and Save dialogs start when the file names none: the executable's
  // folder. Empty means the folder of the ini file.
  std::string DefaultDirectory;
};

// The Palm Desktop presence probe, asked once by Load. The desktop layer installs the real
// test with SetPalmDesktopProbe; until then, or after an empty function, the answer is false.
// A probe that throws answers false too, so start-up always completes.
void SetPalmDesktopProbe(std::function<bool()> probe);
bool PalmDesktopInstalled();

class TIniFile;

class TSettings {
 public:
  // Stores the path in IniFileName and loads at once.
  explicit TSettings(std::string ini_file_name, TSettingsDefaults defaults = {});
  ~TSettings() = default;  // does not save
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // Reads every setting; a missing or unreadable file, key or value gives its default and
  // nothing is reported.
  void Load();
  // Writes the settings in one replacement of the whole file (creating its folder when
  // missing; nothing for an empty IniFileName), keeping every line of the file that it does not
  // own. A failure is not reported and leaves the file as it was; a file that is there but cannot
  // be read is not replaced. ShowPeanutCodes, DesktopInstalled and the font's style and character
  // set are never written. The file is read again and written under its advisory lock, which
  // every copy of the program takes, and the recent files are merged with those it holds by then
  // (MergeRecentFiles), so copies that ran side by side keep each other's; the fields in memory
  // stay as they are.
  void Save();

  // Slot n of the recent-files list, n from 1 to 4; EListError outside.
  MRUEntry& MRUSlot(int n);
  const MRUEntry& MRUSlot(int n) const;

  std::string IniFileName;
  std::string DefaultDirectory;
  TColor BackgroundColor = clWindow;
  TFont Font;
  int32_t WindowTop = 0;
  int32_t WindowLeft = 0;
  int32_t WindowHeight = 0;
  int32_t WindowWidth = 0;
  double MarginTop = 0;  // print margins in inches
  double MarginBottom = 0;
  double MarginLeft = 0;
  double MarginRight = 0;
  bool WordWrap = true;
  bool EditMode = false;  // "Start in Edit mode"
  bool BookmarkScan = true;
  bool DesktopInstalled = false;  // found at load, never stored
  bool IntegrateWithDesktop = false;
  bool ShowPeanutCodes = false;  // read only: set by hand in the file
  // The code page of e-book text, a number IsSupportedCodePage accepts; kept in a section of
  // this program's own ("Encoding", key "CodePage") and written only once it is not the
  // default or is already there, so an ini file of the default program stays as it is.
  int32_t CodePage = kDefaultCodePage;
  // Slot n of the list is MRU[n - 1]; entry 1 is the most recent.
  TRecentFiles MRU;

 private:
  // Every stored setting into the file's model, the recent files merged with those it holds.
  void WriteTo(TIniFile& ini) const;

  TSettingsDefaults defaults_;
  TRecentFiles loaded_mru_;  // as Load read it, to tell this copy's changes from another's
};

// Where quillmere.ini lives. $QUILLMERE_INI names the file outright. Otherwise the
// executable's folder only when the file is there already (a portable copy), so that nothing
// is ever written into a system folder; else $XDG_CONFIG_HOME/quillmere/quillmere.ini,
// ~/.config by default, or nothing when there is no home folder either (Save then writes
// nothing). The folder is created by the first Save, not here.
std::string IniFilePath(const std::string& executable_dir);

}  // namespace qm
