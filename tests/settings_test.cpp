/*
 * Checks that settings read from an ini file, changed in memory and saved again keep both the
 * user's values and the file's other content. Most tests write an ini text into a temporary
 * folder, build a TSettings from it, perhaps call Save(), and then look at the raw bytes or at a
 * second TSettings loaded from the same path. A group in the middle plays two running copies of
 * the program, whose recent-file lists are merged on saving. The desktop probe, the numeric
 * locale, the environment and the working folder belong to the whole process, so tests that change
 * them put them back before the next one runs.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "settings/IniFile.h"
#include "tests/support/TempDir.h"
#include "util/Exception.h"
#include "util/SafeFile.h"

using qm::testing::TTempDir;

namespace fs = std::filesystem;
using namespace qm;

namespace {

// A decimal-comma LC_NUMERIC for the length of one test: an installed one, or one compiled
// from the system's locale sources into a private folder.
class TCommaLocale {
 public:
  // Tries the installed names first, since compiling a locale is slow and needs both the locale
  // sources and localedef. When neither way works active_ stays false, and the caller has to ask
  // active() before it relies on the comma.
  TCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "nl_NL.UTF-8"})
      if (Use(name)) return;
    if (!fs::exists("/usr/share/i18n/locales/de_DE")) return;
    // The / binds tighter than the +, so the output path is joined first and then placed in the
    // command. The output is named de_DE.UTF-8 because setlocale looks below LOCPATH for a folder
    // with the name it is given.
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + folder_ / "de_DE.UTF-8" + " >/dev/null 2>&1";
    // LOCPATH is set only after localedef reports success, so a failed build leaves the
    // environment as it was.
    if (std::system(command.c_str()) != 0) return;
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    Use("de_DE.UTF-8");
  }
  // The body runs before folder_ is destroyed, so the process has left the compiled locale by the
  // time its folder goes.
  ~TCommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

 private:
  // A locale that exists is not enough: it must really use a comma, which localeconv() tells only
  // once the locale is in force. One with another separator is dropped for "C" again, so a failed
  // try leaves no foreign locale behind.
  bool Use(const char* name) {
    if (!std::setlocale(LC_NUMERIC, name)) return false;
    active_ = std::localeconv()->decimal_point == std::string(",");
    if (!active_) std::setlocale(LC_NUMERIC, "C");
    return active_;
  }
  TTempDir folder_;
  bool active_ = false;
};

// The probe is process-wide: every test starts and ends without one.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPalmDesktopProbe(nullptr); }
  void TearDown() override { SetPalmDesktopProbe(nullptr); }

  // Only names the path. The file does not exist until WriteIni() or a Save() creates it, which is
  // how a test gets the case of a missing file.
  std::string Ini() const { return dir_ / "quillmere.ini"; }
  void WriteIni(const std::string& text) const { WriteFileAtomically(Ini(), text); }
  std::string IniBytes() const { return ReadFileBytes(Ini()); }

  // GoogleTest builds a new fixture object for each test, so no test sees an ini file left by
  // another.
  TTempDir dir_;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
  const TSettings s(Ini());
  EXPECT_EQ(s.IniFileName, Ini());
  EXPECT_EQ(s.DefaultDirectory, dir_.path());
  EXPECT_EQ(s.Font, (qm::TFont{"MS Sans Serif", 8, clWindowText, {}, DEFAULT_CHARSET}));
  EXPECT_EQ(s.BackgroundColor, clWindow);
  EXPECT_EQ(s.WindowTop, 11);
  EXPECT_EQ(s.WindowLeft, 12);
  EXPECT_EQ(s.WindowHeight, 432);
  EXPECT_EQ(s.WindowWidth, 498);
  EXPECT_EQ(s.MarginTop, 0);
  EXPECT_EQ(s.MarginBottom, 0);
  EXPECT_EQ(s.MarginLeft, 0);
  EXPECT_EQ(s.MarginRight, 0);
  EXPECT_TRUE(s.WordWrap);
  EXPECT_FALSE(s.EditMode);
  EXPECT_TRUE(s.BookmarkScan);
  EXPECT_FALSE(s.DesktopInstalled);
  EXPECT_FALSE(s.IntegrateWithDesktop);
  EXPECT_FALSE(s.ShowPeanutCodes);
  for (const MRUEntry& entry : s.MRU) {
    EXPECT_EQ(entry.FileName, "");
    EXPECT_EQ(entry.Position, 0);
  }
}

// The file's Top=50 wins over the window's 1, while Left, Height and Width are not in the file and
// come from the struct. The default directory loses its trailing slash on the way.
TEST_F(SettingsTest, DefaultsFromTheMainWindowStandInForMissingKeys) {
  TSettingsDefaults window;
  window.FontName = "DejaVu Sans";
  window.FontSize = 10;
  window.FontColor = 0x000080;
  window.BackgroundColor = 0xFFFFFF;
  window.WindowTop = 1;
  window.WindowLeft = 2;
  window.WindowHeight = 3;
  window.WindowWidth = 4;
  window.DefaultDirectory = "/opt/quillmere/bin/";
  WriteIni("[General]\nTop=50\n");
  const TSettings s(Ini(), window);
  EXPECT_EQ(s.Font, (qm::TFont{"DejaVu Sans", 10, 0x000080, {}, DEFAULT_CHARSET}));
  EXPECT_EQ(s.BackgroundColor, 0xFFFFFF);
  EXPECT_EQ(s.WindowTop, 50);
  EXPECT_EQ(s.WindowLeft, 2);
  EXPECT_EQ(s.WindowHeight, 3);
  EXPECT_EQ(s.WindowWidth, 4);
  EXPECT_EQ(s.DefaultDirectory, "/opt/quillmere/bin");
}

// Repeated slashes before the name go as well, but the root folder keeps its only one. A bare name
// has no folder part and gives an empty string, not ".".
TEST(SettingsDefaultDirectory, IsTheIniFilesFolderWithoutATrailingSlash) {
  struct Case {
    const char* ini;
    const char* folder;
  } cases[] = {
      {"/home/ann/quillmere.ini", "/home/ann"},
      {"/home/ann//quillmere.ini", "/home/ann"},
      {"/no-such-quillmere.ini", "/"},
      {"no-such-quillmere.ini", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TSettings(c.ini).DefaultDirectory, c.folder) << c.ini;
}

// Each case replaces the whole ini file and loads a new TSettings, so no value carries over. The
// lambdas widen the field to long long, which lets one table hold flags, numbers and colours: a
// true flag compares as 1.
TEST_F(SettingsTest, ReadsEachKeyByItsEncoding) {
  using Field = std::function<long long(const TSettings&)>;
  const Field top = [](const TSettings& s) { return s.WindowTop; };
  const Field word_wrap = [](const TSettings& s) { return s.WordWrap; };
  const Field edit_mode = [](const TSettings& s) { return s.EditMode; };
  // Flags are stored as integers and any non-zero one is true, so EditMode=2 and EditMode=-1 both
  // switch it on. Hexadecimal is read after 0x or $: $40 is 64 and $0C is 12. Text that is no
  // number, or one too big for 32 bits such as 4294967296 (2 to the 32nd), gives the default 11
  // for Top. Inside quotes a leading blank is accepted and a trailing one is not. Recent-file keys
  // need two digits, so File3 is not found and the position stays 0.
  struct Case {
    const char* ini;
    Field field;
    long long expected;
  } cases[] = {
      {"[General]\nWordWrap=true\n", word_wrap, true},  // a word is no integer: the default
      {"[General]\nWordWrap=0\n", word_wrap, false},
      {"[General]\nEditMode=true\n", edit_mode, false},
      {"[General]\nEditMode=2\n", edit_mode, true},
      {"[General]\nEditMode=-1\n", edit_mode, true},
      {"[General]\nTop=0x40\n", top, 64},
      {"[General]\nTop=$40\n", top, 64},
      {"[General]\nTop=0x\n", top, 11},
      {"[General]\nTop=4294967296\n", top, 11},
      {"[General]\nTop=\" -5 \"\n", top, 11},
      {"[General]\nTop=\" -5\"\n", top, -5},
      {"[general]\ntop=7\n", top, 7},
      {"[Margins]\nTop=7\n", top, 11},  // the margin, not the window
      {"[General]\nShowPeanutCodes=1\n", [](const TSettings& s) { return s.ShowPeanutCodes; },
       true},
      {"[General]\nColor=-2147483643\n[Font]\nColor=255\n",
       [](const TSettings& s) { return s.BackgroundColor; }, clWindow},
      {"[General]\nColor=-2147483643\n[Font]\nColor=255\n",
       [](const TSettings& s) { return s.Font.Color; }, 255},
      {"[Font]\nSize=$0C\n", [](const TSettings& s) { return s.Font.Size; }, 12},
      {"[Margins]\nLeft=0.75\n[General]\nLeft=3\n",
       [](const TSettings& s) { return static_cast<long long>(s.MarginLeft * 100); }, 75},
      {"[Margins]\nRight=wide\n",
       [](const TSettings& s) { return static_cast<long long>(s.MarginRight); }, 0},
      {"[LastOpenPositions]\nFile03=1234\n", [](const TSettings& s) { return s.MRU[2].Position; },
       1234},
      {"[LastOpenPositions]\nFile3=1234\n", [](const TSettings& s) { return s.MRU[2].Position; },
       0},
  };
  for (const Case& c : cases) {
    WriteIni(c.ini);
    EXPECT_EQ(c.field(TSettings(Ini())), c.expected) << c.ini;
  }
}

TEST_F(SettingsTest, FirstSaveWritesEveryStoredKeyInItsSectionOrder) {
  TSettings s(Ini());
  // The default would be the temporary folder, whose path the expected text could not spell out.
  s.DefaultDirectory = "/home/ann/books";
  s.Save();
  // Compares the whole file, so the order of sections and keys is fixed here too, as is what must
  // be absent: ShowPeanutCodes, DesktopInstalled and, with the default code page, the [Encoding]
  // section.
  EXPECT_EQ(IniBytes(),
            "[LastOpenFiles]\nFile01=\nFile02=\nFile03=\nFile04=\n"
            "\n[LastOpenPositions]\nFile01=0\nFile02=0\nFile03=0\nFile04=0\n"
            "\n[Font]\nName=MS Sans Serif\nSize=8\nColor=-2147483640\n"
            "\n[General]\nColor=-2147483643\nDefaultDirectory=/home/ann/books\nWordWrap=1\n"
            "EditMode=0\nBookmarkScan=1\nIntegrateWithDesktop=0\nTop=11\nLeft=12\nHeight=432\n"
            "Width=498\n"
            "\n[Margins]\nTop=0\nBottom=0\nLeft=0\nRight=0\n");
}

TEST_F(SettingsTest, SaveThenLoadGivesBackEveryStoredField) {
  TSettings s(Ini());
  // The c is spelled \x63 because a hex escape swallows every hex digit after it: \xf6c would be
  // read as one number too large for a char.
  s.DefaultDirectory = "/srv/b\xf6\x63her";  // Windows-1252 bytes pass through unchanged
  s.BackgroundColor = 0x00C0FFEE;
  s.Font = {"Courier New", 12, 0x000000FF, {true, true, false, false}, 0};
  s.WindowTop = -20;
  s.WindowLeft = 1920;
  s.WindowHeight = 700;
  s.WindowWidth = 900;
  s.MarginTop = 0.5;
  s.MarginBottom = 1.0 / 3;
  // As doubles, 0.1 + 0.2 is 0.30000000000000004. Reading back exactly 0.3 shows that the stored
  // text drops that last digit, while a third must still return to within 1e-15.
  s.MarginLeft = 0.1 + 0.2;
  s.MarginRight = 2;
  s.WordWrap = false;
  s.EditMode = true;
  s.BookmarkScan = false;
  s.IntegrateWithDesktop = true;
  s.MRU[0] = {"/b/one.pdb", 10, nullptr};
  // Two limits in one entry: a leading blank in the name, which must not be trimmed on reading,
  // and the largest position an int32_t holds.
  s.MRU[3] = {" /b/four.txt", 2147483647, nullptr};
  s.Save();

  const TSettings r(Ini());
  EXPECT_EQ(r.DefaultDirectory, s.DefaultDirectory);
  EXPECT_EQ(r.BackgroundColor, s.BackgroundColor);
  // Style and character set live only in memory.
  EXPECT_EQ(r.Font, (qm::TFont{"Courier New", 12, 0x000000FF, {}, DEFAULT_CHARSET}));
  EXPECT_EQ(r.WindowTop, -20);
  EXPECT_EQ(r.WindowLeft, 1920);
  EXPECT_EQ(r.WindowHeight, 700);
  EXPECT_EQ(r.WindowWidth, 900);
  EXPECT_EQ(r.MarginTop, 0.5);
  EXPECT_NEAR(r.MarginBottom, 1.0 / 3, 1e-15);
  EXPECT_EQ(r.MarginLeft, 0.3);
  EXPECT_EQ(r.MarginRight, 2);
  EXPECT_FALSE(r.WordWrap);
  EXPECT_TRUE(r.EditMode);
  EXPECT_FALSE(r.BookmarkScan);
  EXPECT_TRUE(r.IntegrateWithDesktop);
  EXPECT_EQ(r.MRU[0].FileName, "/b/one.pdb");
  EXPECT_EQ(r.MRU[0].Position, 10);
  EXPECT_EQ(r.MRU[1].FileName, "");
  EXPECT_EQ(r.MRU[3].FileName, " /b/four.txt");
  EXPECT_EQ(r.MRU[3].Position, 2147483647);
}

// The first-save test shows that page 1252 alone adds no [Encoding] section, so it is the choice
// of 1250 that creates it here.
TEST_F(SettingsTest, TheCodePageHasASectionOfItsOwnWrittenOnlyOnceItIsChosen) {
  TSettings s(Ini());
  EXPECT_EQ(s.CodePage, 1252);
  s.CodePage = 1250;
  s.Save();
  EXPECT_NE(IniBytes().find("\n[Encoding]\nCodePage=1250\n"), std::string::npos);
  TSettings r(Ini());
  EXPECT_EQ(r.CodePage, 1250);
  // Back to the default: the key stays and says so.
  r.CodePage = 1252;
  r.Save();
  EXPECT_NE(IniBytes().find("\n[Encoding]\nCodePage=1252\n"), std::string::npos);

  // A number that is not a supported page is treated like text or an empty value: loading falls
  // back to 1252 and does not pass it on. 932 below shows that this is not a refusal of every page
  // outside the 125x range.
  for (const char* unknown : {"65001", "437", "x", ""}) {
    WriteIni(std::string("[Encoding]\nCodePage=") + unknown + "\n");
    EXPECT_EQ(TSettings(Ini()).CodePage, 1252) << unknown;
  }
  WriteIni("[Encoding]\nCodePage=932\n");
  EXPECT_EQ(TSettings(Ini()).CodePage, 932);
}

TEST_F(SettingsTest, SystemBackgroundColourIsStoredAsANegativeNumber) {
  TSettings s(Ini());
  s.BackgroundColor = clWindow;
  s.Save();
  // System colours have the top bit set and are written as signed 32-bit numbers: 0x80000005
  // becomes -2147483648 + 5 = -2147483643.
  EXPECT_EQ(TIniFile::Load(Ini()).Find("General", "Color"), "-2147483643");
}

// Neither loading nor saving closes the gap: /b/c.pdb stays in slot 3 with its own position.
// File04 was not in the file, yet Save() writes it as an empty entry.
TEST_F(SettingsTest, FreeEntryInTheMiddleOfTheRecentFilesStaysFree) {
  WriteIni(
      "[LastOpenFiles]\nFile01=/b/a.pdb\nFile02=\nFile03=/b/c.pdb\n"
      "[LastOpenPositions]\nFile01=1\nFile02=0\nFile03=3\n");
  TSettings s(Ini());
  EXPECT_EQ(s.MRUSlot(2).FileName, "");
  EXPECT_EQ(s.MRUSlot(3).FileName, "/b/c.pdb");
  EXPECT_EQ(s.MRUSlot(3).Position, 3);
  s.Save();
  const std::string saved = IniBytes();
  EXPECT_NE(saved.find("File01=/b/a.pdb\nFile02=\nFile03=/b/c.pdb\nFile04=\n"), std::string::npos)
      << saved;
}

// ---- Two copies running ----

TRecentFiles List(std::vector<std::pair<std::string, int32_t>> entries) {
  // Slots past the given entries keep their empty name and position 0. The index is not checked
  // against the list's size, so callers pass at most four entries.
  TRecentFiles list;
  for (size_t i = 0; i < entries.size(); ++i) {
    list[i].FileName = entries[i].first;
    list[i].Position = entries[i].second;
  }
  return list;
}

// Reduces each slot to name and position, which leaves the entry's third member out of
// comparisons. Free slots are included, so an expected list must spell out its {"", 0} pairs as
// well.
std::vector<std::pair<std::string, int32_t>> Entries(const TRecentFiles& list) {
  std::vector<std::pair<std::string, int32_t>> entries;
  for (const MRUEntry& e : list) entries.emplace_back(e.FileName, e.Position);
  return entries;
}

TEST(MergeRecentFiles, ThisCopysEntriesFirstThenTheOthersNotListed) {
  using E = std::vector<std::pair<std::string, int32_t>>;
  // mine is this copy's list now, loaded the list as it read it at the start, and in_file what the
  // file holds at the time of saving. Comparing mine with loaded tells whether this copy moved a
  // place: with 7 in both, the file's 500 wins; with 8 against 7, the 8 stays. New names from the
  // file go only behind my last used slot, so a gap in the middle is not filled, and what no
  // longer fits into four slots, such as /d after /e, is dropped.
  const struct {
    const char* what;
    E mine, loaded, in_file, merged;
  } cases[] = {
      {"no other copy",
       {{"/c", 3}, {"/a", 1}},
       {{"/a", 1}},
       {{"/a", 1}},
       {{"/c", 3}, {"/a", 1}, {"", 0}, {"", 0}}},
      {"the other's after mine",
       {{"/b", 2}, {"/a", 1}},
       {},
       {{"/c", 30}, {"/a", 10}},
       {{"/b", 2}, {"/a", 1}, {"/c", 30}, {"", 0}}},
      {"four slots at most",
       {{"/c", 3}, {"/b", 2}, {"/a", 1}},
       {{"/b", 2}, {"/a", 1}},
       {{"/e", 5}, {"/d", 4}, {"/b", 2}, {"/a", 1}},
       {{"/c", 3}, {"/b", 2}, {"/a", 1}, {"/e", 5}}},
      {"a full list of mine",
       {{"/d", 4}, {"/c", 3}, {"/b", 2}, {"/a", 1}},
       {},
       {{"/e", 5}},
       {{"/d", 4}, {"/c", 3}, {"/b", 2}, {"/a", 1}}},
      // Read on in the other copy only: its place is the newer.
      {"a place only the other moved",
       {{"/a", 7}, {"/b", 2}},
       {{"/a", 7}, {"/b", 2}},
       {{"/a", 500}, {"/b", 9}},
       {{"/a", 500}, {"/b", 9}, {"", 0}, {"", 0}}},
      {"a place both moved",
       {{"/a", 8}},
       {{"/a", 7}},
       {{"/a", 500}},
       {{"/a", 8}, {"", 0}, {"", 0}, {"", 0}}},
      {"a free slot of mine stays",
       {{"/a", 1}, {"", 0}, {"/c", 3}},
       {},
       {{"/d", 4}},
       {{"/a", 1}, {"", 0}, {"/c", 3}, {"/d", 4}}},
      {"the file's free slots",
       {{"/a", 1}},
       {},
       {{"", 0}, {"/b", 2}, {"", 0}, {"/c", 3}},
       {{"/a", 1}, {"/b", 2}, {"/c", 3}, {"", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Entries(MergeRecentFiles(List(c.mine), List(c.loaded), List(c.in_file))), c.merged);
  }
}

// Names are compared by the file they lead to, not by their text. The link and its target
// therefore count once, under this copy's name and with its place 5, since the empty loaded list
// holds no earlier place to compare with.
TEST_F(SettingsTest, ALinkAndItsFileAreOneEntryInTheMerge) {
  WriteFileAtomically(dir_ / "book.pdb", "book");
  fs::create_symlink(dir_ / "book.pdb", dir_ / "link.pdb");
  const TRecentFiles merged = MergeRecentFiles(List({{dir_ / "link.pdb", 5}}), {},
                                               List({{dir_ / "book.pdb", 9}, {"/other", 1}}));
  EXPECT_EQ(Entries(merged), (std::vector<std::pair<std::string, int32_t>>{
                                 {dir_ / "link.pdb", 5}, {"/other", 1}, {"", 0}, {"", 0}}));
}

TEST_F(SettingsTest, TwoCopiesSavingOneAfterTheOtherKeepBothLists) {
  WriteIni("[LastOpenFiles]\nFile01=/b/old.pdb\n[LastOpenPositions]\nFile01=40\n");
  TSettings first(Ini());
  TSettings second(Ini());
  first.MRU[0] = {"/b/first.pdb", 1, nullptr};
  first.MRU[1] = {"/b/old.pdb", 40, nullptr};
  second.MRU[0] = {"/b/second.pdb", 2, nullptr};
  second.MRU[1] = {"/b/old.pdb", 41, nullptr};
  // The order matters: second puts its own entry and place 41 into the file, and first must then
  // merge with those. Its own 40 equals what it loaded, so it takes over the 41, and /b/second.pdb
  // goes behind its two entries.
  second.Save();
  first.Save();
  const TSettings next(Ini());
  EXPECT_EQ(Entries(next.MRU), (std::vector<std::pair<std::string, int32_t>>{
                                   {"/b/first.pdb", 1},
                                   {"/b/old.pdb", 41},  // first did not read on in it
                                   {"/b/second.pdb", 2},
                                   {"", 0}}));
  // The fields in memory are this copy's still.
  EXPECT_EQ(first.MRU[2].FileName, "");
}

TEST_F(SettingsTest, SaveWaitsForAnotherCopyWritingTheFileAndMergesWhatItWrote) {
  WriteIni("[General]\nWordWrap=1\n");
  TSettings mine(Ini());
  mine.MRU[0] = {"/b/mine.pdb", 1, nullptr};
  // The other copy holds the file's lock while it writes its list.
  auto other = std::make_unique<TAtomicFileWriter>(Ini());
  // The thread works on mine by reference, so nothing here touches mine until the join.
  std::thread save([&] { mine.Save(); });
  // Gives the thread time to run into the lock. If it starts later than that, it finds the
  // finished file and the expectations still hold, so a slow machine does not make the test fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  other->Write("[LastOpenFiles]\nFile01=/b/other.pdb\n[LastOpenPositions]\nFile01=7\n");
  other->Commit();
  // The writer is destroyed before the join, so that this thread does not wait for Save() while
  // still holding the lock Save() needs.
  other.reset();
  save.join();
  const TSettings next(Ini());
  EXPECT_EQ(next.MRU[0].FileName, "/b/mine.pdb");
  EXPECT_EQ(next.MRU[1].FileName, "/b/other.pdb");
  EXPECT_EQ(next.MRU[1].Position, 7);
}

TEST_F(SettingsTest, SaveKeepsEveryLineItDoesNotOwn) {
  const std::string hand_made =
      "; Quillmere settings, edited by hand\r\n"
      "[General]\r\n"
      "ShowPeanutCodes=1\r\n"
      "Theme = dark   ; not ours\r\n"
      "\r\n"
      "[Plugins]\r\n"
      "spell=on\r\n"
      "# a note\r\n";
  WriteIni(hand_made);
  TSettings s(Ini());
  EXPECT_TRUE(s.ShowPeanutCodes);
  s.ShowPeanutCodes = false;  // never written back
  s.Save();
  // The second save runs on a file that already has the program's keys, and must leave the foreign
  // lines alone just as the first did.
  s.Save();

  const std::string saved = IniBytes();
  for (const char* line :
       {"; Quillmere settings, edited by hand\r\n", "[General]\r\n", "ShowPeanutCodes=1\r\n",
        "Theme = dark   ; not ours\r\n", "[Plugins]\r\nspell=on\r\n# a note\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  // A blank line with CR LF endings is \r\n\r\n, so two LFs in a row could come only from a line
  // ended by a bare LF.
  EXPECT_EQ(saved.find("\n\n"), std::string::npos) << "new lines follow the file's CR LF";
  EXPECT_TRUE(TSettings(Ini()).ShowPeanutCodes);
}

TEST_F(SettingsTest, SaveKeepsKeysAddedToTheFileWhileTheProgramRan) {
  TSettings s(Ini());
  // Written after the load, so s knows nothing of these lines. They survive only if Save() starts
  // from the file as it is now and not from what was read at the start.
  WriteIni("[General]\nShowPeanutCodes=1\n[Other]\nx=y\n");
  s.Save();
  const TIniFile saved = TIniFile::Load(Ini());
  EXPECT_EQ(saved.Find("General", "ShowPeanutCodes"), "1");
  EXPECT_EQ(saved.Find("Other", "x"), "y");
  EXPECT_EQ(saved.Find("General", "Width"), "498");
}

TEST_F(SettingsTest, ARecentFileWithALineBreakIsLeftOutAndCannotInjectKeys) {
  WriteIni("[LastOpenFiles]\nFile02=/b/old.pdb\n[LastOpenPositions]\nFile02=5\n");
  TSettings s(Ini());
  s.MRUSlot(1) = {"/b/one.pdb", 1, nullptr};
  // Written as it stands, this name would end the File02 line and open a [General] section that
  // switches EditMode on. Name and position are left out together, since a new position beside the
  // old name would send the reader to the wrong place in that book.
  s.MRUSlot(2) = {"/b/evil\n[General]\nEditMode=1\n", 9, nullptr};
  s.MRUSlot(3) = {"/b/three.pdb", 3, nullptr};
  s.Save();

  EXPECT_EQ(s.MRUSlot(2).Position, 9);  // memory untouched
  const TSettings r(Ini());
  EXPECT_FALSE(r.EditMode);
  EXPECT_EQ(r.MRUSlot(1).FileName, "/b/one.pdb");
  EXPECT_EQ(r.MRUSlot(2).FileName, "/b/old.pdb");  // the entry's whole unit is abandoned
  EXPECT_EQ(r.MRUSlot(2).Position, 5);
  EXPECT_EQ(r.MRUSlot(3).FileName, "/b/three.pdb");
  EXPECT_EQ(r.MRUSlot(3).Position, 3);
}

TEST_F(SettingsTest, AFailedWriteInTheMainBlockAbandonsTheRestOfIt) {
  TSettings s(Ini());
  s.MRUSlot(1).FileName = "/b/one.pdb";
  // A value with a line break cannot be stored, so writing stops at this key. Color comes before
  // it in [General] and is kept; [Margins] would come later and is never reached. The recent files
  // are a separate step and are not affected.
  s.DefaultDirectory = "/b\n";
  s.Save();
  const TIniFile saved = TIniFile::Load(Ini());
  EXPECT_EQ(saved.Find("LastOpenFiles", "File01"), "/b/one.pdb");
  EXPECT_EQ(saved.Find("General", "Color"), "-2147483643");  // written before it
  EXPECT_EQ(saved.Find("General", "DefaultDirectory"), std::nullopt);
  EXPECT_FALSE(saved.HasSection("Margins"));
}

TEST_F(SettingsTest, SaveWhereNothingCanBeWrittenFailsQuietly) {
  WriteFileAtomically(dir_ / "file", "x");
  // Both paths fail even for root: nothing can be created below a regular file, and /proc takes no
  // new files.
  for (const std::string& path :
       {dir_ / "file/quillmere.ini", std::string("/proc/quillmere.ini")}) {
    TSettings s(path);
    s.EditMode = true;
    s.MRUSlot(1).FileName = "/b/one.pdb";
    EXPECT_NO_THROW(s.Save()) << path;
    EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(s.EditMode);
    EXPECT_EQ(s.MRUSlot(1).FileName, "/b/one.pdb");
  }
  EXPECT_EQ(ReadFileBytes(dir_ / "file"), "x");
}

TEST_F(SettingsTest, AnIniFileThatCannotBeReadIsNotReplaced) {
  // A directory cannot be read as a file by root either, whom permission bits would not stop.
  // Loading falls back to the defaults, and saving those would wipe out settings that are merely
  // unreadable.
  fs::create_directory(Ini());  // stands for a file the user may not read
  TSettings s(Ini());
  EXPECT_TRUE(s.WordWrap);
  s.Save();
  EXPECT_TRUE(fs::is_directory(Ini()));
}

TEST_F(SettingsTest, SaveCreatesTheIniFilesFolder) {
  // Two levels of folders are missing here, so creating just the last one would not do.
  const std::string nested = dir_ / "config/quillmere/quillmere.ini";
  TSettings s(nested);
  s.Save();
  EXPECT_TRUE(TSettings(nested).WordWrap);
  EXPECT_EQ(TIniFile::Load(nested).Find("General", "Width"), "498");
}

// Margins are written with the user's decimal separator and read with either, so that a change
// of locale between two runs loses none of them.
TEST_F(SettingsTest, MarginsSurviveAChangeOfDecimalSeparator) {
  WriteIni("[Margins]\nTop=0.5\nLeft=0,25\n");
  {
    // The inner scope ends the locale before the second load below. A skip leaves through the same
    // destructor.
    TCommaLocale locale;
    if (!locale.active())
      GTEST_SKIP() << "no decimal-comma locale is installed and none could be built with "
                      "localedef (Debian package 'locales')";
    TSettings s(Ini());
    EXPECT_EQ(s.MarginTop, 0.5);  // written under a decimal point
    EXPECT_EQ(s.MarginLeft, 0.25);
    s.MarginBottom = 1.5;
    s.Save();
    EXPECT_EQ(TIniFile::Load(Ini()).Find("Margins", "Bottom"), "1,5");
    // Saving rewrites the margins that were not changed too: Top was read as 0.5 and now stands in
    // the file with a comma. The load after this block must then read that comma under a locale
    // that uses a point.
    EXPECT_EQ(TIniFile::Load(Ini()).Find("Margins", "Top"), "0,5");
  }
  TSettings s(Ini());  // back under the "C" locale's point
  EXPECT_EQ(s.MarginTop, 0.5);
  EXPECT_EQ(s.MarginBottom, 1.5);
  s.Save();
  EXPECT_EQ(TIniFile::Load(Ini()).Find("Margins", "Bottom"), "1.5");
}

// Slot n is MRU[n - 1], and MRUSlot() hands out a reference, so assigning through it changes the
// list itself. A number outside 1 to 4 throws and is not moved to the nearest slot.
TEST_F(SettingsTest, RecentFileSlotsCountFromOneToFour) {
  TSettings s(Ini());
  s.MRUSlot(1).FileName = "first";
  s.MRUSlot(4).FileName = "last";
  EXPECT_EQ(s.MRU[0].FileName, "first");
  EXPECT_EQ(s.MRU[3].FileName, "last");
  for (int bad : {0, 5, -1}) EXPECT_THROW(s.MRUSlot(bad), EListError) << bad;
}

TEST_F(SettingsTest, DesktopPresenceComesFromTheProbeAndIsNeverStored) {
  struct Case {
    const char* what;
    std::function<bool()> probe;
    bool expected;
  } cases[] = {
      {"no probe", nullptr, false},
      {"found", [] { return true; }, true},
      {"not found", [] { return false; }, false},
      {"probe fails", []() -> bool { throw std::runtime_error("users.dat unreadable"); }, false},
  };
  for (const Case& c : cases) {
    // The probe has to be in place before the TSettings is built, as DesktopInstalled is checked
    // straight after construction. A probe that throws counts as "not installed" and must not keep
    // the settings from loading.
    SetPalmDesktopProbe(c.probe);
    TSettings s(Ini());
    EXPECT_EQ(s.DesktopInstalled, c.expected) << c.what;
    s.Save();
    EXPECT_EQ(IniBytes().find("DesktopInstalled"), std::string::npos);
  }
}

// Environment variables for the length of one test.
class TScopedEnv {
 public:
  // A null value removes the variable, which is a different case from setting it to an empty
  // string.
  TScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because the pointer from getenv may no longer be valid after setenv.
    // An empty old_ means the variable was not set, so a variable set to "" is restored as "" and
    // not removed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~TScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The executable's folder holds the settings only as a portable copy that is there already; a
// folder that is merely writable (root's view of /usr/bin) is never written into.
TEST(IniFilePath, PicksAPortableCopyTheUsersConfigOrTheNamedFile) {
  TTempDir dir;
  const std::string exe = dir / "bin";
  const std::string portable = dir / "portable";
  fs::create_directories(exe);
  fs::create_directories(portable);
  WriteFileAtomically(portable + "/quillmere.ini", "[General]\n");
  // The order of choice is a non-empty QUILLMERE_INI, then an ini file already beside the
  // executable, then XDG_CONFIG_HOME if it is an absolute path, and last .config below HOME. Each
  // row changes the inputs so that a different step decides.
  struct Case {
    const char* what;
    std::string executable_dir;
    const char* named;
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"writable folder, no ini", exe, nullptr, "/cfg", "/home/ann",
       "/cfg/quillmere/quillmere.ini"},
      {"portable copy", portable, nullptr, "/cfg", "/home/ann", portable + "/quillmere.ini"},
      {"portable, trailing slash", portable + "/", nullptr, "/cfg", "/home/ann",
       portable + "/quillmere.ini"},
      {"named outright", portable, "/etc/q.ini", "/cfg", "/home/ann", "/etc/q.ini"},
      {"empty name is no name", exe, "", "/cfg", "/home/ann", "/cfg/quillmere/quillmere.ini"},
      {"XDG slash", exe, nullptr, "/cfg/", "/home/ann", "/cfg/quillmere/quillmere.ini"},
      {"HOME", exe, nullptr, nullptr, "/home/ann", "/home/ann/.config/quillmere/quillmere.ini"},
      {"relative XDG ignored", exe, nullptr, "cfg", "/home/ann",
       "/home/ann/.config/quillmere/quillmere.ini"},
      {"no executable folder", "", nullptr, "/cfg", "/home/ann", "/cfg/quillmere/quillmere.ini"},
  };
  for (const Case& c : cases) {
    // The three guards end with each pass of the loop, so every row starts from the process's real
    // environment.
    TScopedEnv named("QUILLMERE_INI", c.named);
    TScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    TScopedEnv home("HOME", c.home);
    EXPECT_EQ(IniFilePath(c.executable_dir), c.expected) << c.what;
  }
  // Looking for the path must not create or try out a file in the executable's folder.
  EXPECT_TRUE(fs::is_empty(exe));
}

// An empty name must not become a file in the working folder.
TEST_F(SettingsTest, WithNoPlaceForTheIniFileNothingIsWritten) {
  const fs::path before = fs::current_path();
  // Moves into the empty temporary folder so that a file written under a relative or empty name
  // would show up there. The old working folder is restored before the check, so a failure cannot
  // leave later tests in a folder that is gone.
  fs::current_path(dir_.path());
  TSettings s("");
  s.WordWrap = false;
  s.Save();
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

}  // namespace
