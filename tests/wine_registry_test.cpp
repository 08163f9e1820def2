/*
 * Checks the reading and editing of Wine's registry text, the keys opened over such a file, the
 * detection of a running wineserver, and the conversion of paths and text between Windows and the
 * host. TRegistryDocument works in memory: Parse takes the text, edits change it, and Text gives
 * it back with untouched lines as they were. TRegKey applies the same edits to a file, which the
 * tests read back from disk after a change. Its writes first look for a held wineserver lock, so
 * the key tests point that search at a temporary folder of their own.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "desktop/WinePaths.h"
#include "desktop/WineRegistry.h"
#include "desktop/WineServer.h"
#include "desktop/WineText.h"
#include "support/FakeWineServer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingFolderGuard.h"

using qm::testing::TTempDir;
#include "util/SafeFile.h"

namespace fs = std::filesystem;
using namespace qm;

using qm::testing::TFileSizeLimit;

namespace {

// A fixed time makes both stamps of a changed key predictable. The section line takes the seconds
// as they are; the #time line counts 100-nanosecond steps from 1601: (1700000000 + 11644473600) *
// 10000000 = 133444736000000000, which is 1da1747c66d0000 in hex.
constexpr std::time_t kNow = 1700000000;

// The variable exists for its initialiser, which registers the environment before main runs the
// tests. GoogleTest takes ownership of the object, so nothing here may delete it.
[[maybe_unused]] const auto* const kWorkingFolderGuard =
    ::testing::AddGlobalTestEnvironment(new qm::testing::TNothingLandsInTheWorkingFolder(
        {"user.reg", "absent.reg", "drive_c", "dosdevices"}));

// Lines as Wine writes them, with the kinds of line a real user.reg holds.
const std::string kUserReg =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "#arch=win32\n"
    "\n"
    "[Control Panel\\\\Desktop] 1699999999\n"
    "#time=1da0e6b9d8e4a00\n"
    "\"Wallpaper\"=\"C:\\\\windows\\\\x.bmp\"\n"
    "\"Quoted\"=\"say \\\"hi\\\" caf\\x00e9\\t!\"\n"
    "@=\"default text\"\n"
    "\"Count\"=dword:0000000a\n"
    "\"Blob\"=hex:01,02,03,\\\n"
    "  04,05\n"
    "\"Expand\"=str(2):\"%SystemRoot%\\\\fonts\"\n"
    "\"ExpandHex\"=hex(2):25,00,41,00,00,00\n"
    "\"Multi\"=hex(7):41,00,00,00,00,00\n"
    "\n"
    "[Software\\\\Classes\\\\Odd\\[1\\]] 1699999999\n"
    "#time=1da0e6b9d8e4a00\n"
    "#class=\"Shell\"\n"
    "#link\n"
    "\"SymbolicLinkValue\"=hex(6):5c,00\n"
    "this line means nothing to anyone\n"
    "\n"
    "[Software\\\\U.S. Robotics\\\\Pilot Desktop\\\\Core] 1699999999\n"
    "#time=1da0e6b9d8e4a00\n"
    "\"Path\"=\"C:\\\\Palm\"\n";

// Puts the low byte first, as the registry stores UTF-16: U+20AC becomes AC 20. No terminator is
// added, so callers append u'\0' where the data has one.
std::string Utf16Bytes(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// A final line end yields no extra empty line, so a text with one and a text without one look the
// same here. Tests that care about it compare the whole text instead. A carriage return stays on
// its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The lines of `after` that are not in `before`, and the other way round, in a plain
// longest-common-subsequence diff: a write must touch only what it changes.
std::pair<std::vector<std::string>, std::vector<std::string>> Diff(const std::string& before,
                                                                   const std::string& after) {
  const auto a = Lines(before);
  const auto b = Lines(after);
  // lcs[i][j] is the length of the longest common run of lines, gaps allowed, between a from i on
  // and b from j on. The extra row and column stay zero and stand for an exhausted side.
  std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1));
  // Filling from the end makes the entries at i + 1 and j + 1 ready before they are needed.
  // Testing before the decrement keeps the unsigned indexes from wrapping below zero.
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  std::vector<std::string> removed, added;
  size_t i = 0, j = 0;
  // Walks forward along a longest match and reports what falls outside it. On a tie the added line
  // is taken first. The test for i == a.size() must precede the comparison, because lcs[i + 1]
  // would then lie past the last row.
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
    } else if (j < b.size() && (i == a.size() || lcs[i][j + 1] >= lcs[i + 1][j])) {
      added.push_back(b[j++]);
    } else {
      removed.push_back(a[i++]);
    }
  }
  return {removed, added};
}

// Replaces the file's content. Binary mode keeps line ends as given, and the temporary stream is
// closed before the function returns, so the text can be read back at once.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// ---- reading Wine's format ----

TEST(RegistryDocument, ReadsEveryValueForm) {
  const TRegistryDocument doc = TRegistryDocument::Parse(kUserReg);
  // The explicit lengths are needed because the data holds zero bytes, at which a plain literal
  // would end. "Expand" shows that the quoted str(2) form gains a terminator on reading, while the
  // hex(2) form is taken byte for byte. "Blob" joins its continued line into five bytes, and the
  // empty name finds the @ line.
  const struct {
    const char* name;
    TRegValue expected;
  } cases[] = {
      {"Wallpaper", StringValue(u"C:\\windows\\x.bmp")},
      {"Quoted", StringValue(u"say \"hi\" caf\u00e9\t!")},
      {"", StringValue(u"default text")},
      {"Count", DwordValue(10)},
      {"Blob", {kRegBinary, std::string("\x01\x02\x03\x04\x05", 5)}},
      {"Expand", {kRegExpandSz, Utf16Bytes(std::u16string(u"%SystemRoot%\\fonts") + u'\0')}},
      {"ExpandHex", {kRegExpandSz, std::string("%\0A\0\0\0", 6)}},
      {"Multi", {kRegMultiSz, std::string("A\0\0\0\0\0", 6)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto value = doc.FindValue("Control Panel\\Desktop", c.name);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.expected);
  }
  // The escaped brackets in the section line are part of the key's name, and the number in hex(6)
  // becomes the type.
  EXPECT_EQ(doc.FindValue("Software\\Classes\\Odd[1]", "SymbolicLinkValue")->Type, 6u);
}

TEST(RegistryDocument, ReadsWindowsLineEndsAndRawUtf8) {
  // The carriage return must not end up in a value or spoil the number. A dword with fewer than
  // eight digits is read, and raw UTF-8 gives the same character as the \x00e9 escape.
  const TRegistryDocument doc = TRegistryDocument::Parse(
      "WINE REGISTRY Version 2\r\n\r\n[A\\\\B] 1\r\n\"N\"=\"caf\xc3\xa9\"\r\n\"D\"=dword:1\r\n");
  EXPECT_EQ(doc.FindValue("A\\B", "N"), StringValue(u"caf\u00e9"));
  EXPECT_EQ(doc.FindValue("A\\B", "D"), DwordValue(1));
}

TEST(RegistryDocument, NamesMatchWithoutRegardToCase) {
  const TRegistryDocument doc = TRegistryDocument::Parse(kUserReg);
  EXPECT_TRUE(doc.KeyExists("software\\u.s. ROBOTICS\\pilot desktop\\CORE"));
  EXPECT_EQ(doc.FindValue("SOFTWARE\\U.S. Robotics\\Pilot Desktop\\Core", "path"),
            StringValue(u"C:\\Palm"));
}

// Wine writes no section for a key that merely leads to another, so existence has to be derived
// from the longer paths. It holds upwards only: nothing below a section exists without being
// named.
TEST(RegistryDocument, KeysAboveASectionExistWithoutOne) {
  const TRegistryDocument doc = TRegistryDocument::Parse(kUserReg);
  EXPECT_TRUE(doc.KeyExists("Software\\U.S. Robotics"));
  EXPECT_TRUE(doc.KeyExists("Software\\U.S. Robotics\\Pilot Desktop"));
  EXPECT_FALSE(doc.KeyExists("Software\\U.S."));  // a name is matched whole
  EXPECT_FALSE(doc.KeyExists("Software\\Palm Computing"));
  EXPECT_FALSE(doc.KeyExists("Software\\U.S. Robotics\\Pilot Desktop\\Core\\Deeper"));
}

TEST(RegistryDocument, RefusesAFileWithoutWinesHeader) {
  // An empty text is refused as well, so an emptied file is not mistaken for a registry without
  // keys.
  for (const char* text : {"", "REGEDIT4\n[A]\n", "WINE REGISTRY Version 1\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(TRegistryDocument::Parse(text), ERegistryError);
  }
}

// The four faults are a ninth digit, a character that is not hex, an open quote, and a
// continuation with nothing after it. Lookups treat such values as missing, yet the lines must
// survive a rewrite so that no user data is lost.
TEST(RegistryDocument, DamagedValueLinesAreKeptButNotRead) {
  const std::string text =
      "WINE REGISTRY Version 2\n[K] 1\n"
      "\"Bad1\"=dword:123456789\n"
      "\"Bad2\"=hex:0g\n"
      "\"Bad3\"=\"no closing quote\n"
      "\"Bad4\"=hex:01,\\\n";  // continued past the end of the file
  const TRegistryDocument doc = TRegistryDocument::Parse(text);
  for (const char* name : {"Bad1", "Bad2", "Bad3", "Bad4"}) EXPECT_FALSE(doc.FindValue("K", name));
  EXPECT_EQ(doc.Text(), text);
}

TEST(RegistryDocument, AKeyAddedAfterAValueContinuedPastTheEndLeavesItUnread) {
  // Unread, the cut value must not come to life on the blank line the new section brings, and
  // so hide the value of the same name in the key's first section.
  for (const std::string end : {"", "\n"}) {
    SCOPED_TRACE(end.empty() ? "no final line end" : "final line end");
    TRegistryDocument doc = TRegistryDocument::Parse(
        "WINE REGISTRY Version 2\n[K] 1\n\"N\"=dword:00000007\n[K] 2\n\"N\"=hex:01,\\" + end);
    doc.SetValue("Other", u"X", DwordValue(1), kNow);
    // The text is parsed again because the cut value could only come to life in what is written,
    // when the next reader joins the following line to it.
    const TRegistryDocument again = TRegistryDocument::Parse(doc.Text());
    EXPECT_EQ(again.FindValue("K", "N"), DwordValue(7));
    EXPECT_EQ(again.FindValue("Other", "X"), DwordValue(1));
  }
}

// ---- writing it back ----

TEST(RegistryDocument, UnchangedDocumentWritesBackByteForByte) {
  // The samples lack a final line end or use Windows ones, so any tidying of line ends on the way
  // through would show.
  for (const std::string& text :
       {kUserReg, std::string("WINE REGISTRY Version 2\n[A] 1\n\"x\"=\"y\""),
        std::string("WINE REGISTRY Version 2\r\n[A] 1\r\n")}) {
    EXPECT_EQ(TRegistryDocument::Parse(text).Text(), text);
  }
}

TEST(RegistryDocument, ChangingAValueTouchesOnlyItsLineAndItsKeysStamps) {
  TRegistryDocument doc = TRegistryDocument::Parse(kUserReg);
  // Key and value are spelled in another case, so this must find the existing entry and not add a
  // second. The old data spans two lines, and both have to go: a leftover "  04,05" would be a
  // stray line in the key.
  doc.SetValue("control panel\\desktop", u"BLOB", DwordValue(0x52454164), kNow);
  const auto [removed, added] = Diff(kUserReg, doc.Text());
  EXPECT_EQ(removed, (std::vector<std::string>{"[Control Panel\\\\Desktop] 1699999999",
                                               "#time=1da0e6b9d8e4a00", "\"Blob\"=hex:01,02,03,\\",
                                               "  04,05"}));
  // The name keeps the file's spelling; the stamps are Wine's two clocks.
  EXPECT_EQ(added, (std::vector<std::string>{"[Control Panel\\\\Desktop] 1700000000",
                                             "#time=1da1747c66d0000", "\"Blob\"=dword:52454164"}));
  EXPECT_EQ(TRegistryDocument::Parse(doc.Text()).FindValue("Control Panel\\Desktop", "Blob"),
            DwordValue(0x52454164));
}

TEST(RegistryDocument, NewValueGoesAfterTheKeysLastValue) {
  TRegistryDocument doc = TRegistryDocument::Parse(kUserReg);
  // This key's section is the last in the sample, so the new value must become the last line of
  // the whole text.
  doc.SetValue("Software\\U.S. Robotics\\Pilot Desktop\\Core", u"New", StringValue(u"v"), kNow);
  const auto lines = Lines(doc.Text());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "\"Path\"=\"C:\\\\Palm\"");
  EXPECT_EQ(lines.back(), "\"New\"=\"v\"");
}

TEST(RegistryDocument, NewKeyIsAppendedAsItsOwnSection) {
  TRegistryDocument doc = TRegistryDocument::Parse(kUserReg);
  doc.CreateKey("Software\\Palm Computing\\Pilot Desktop", kNow);
  // The value joins the section that CreateKey appended. A second section line for the same key
  // would show up among the added lines.
  doc.SetValue("Software\\Palm Computing\\Pilot Desktop", u"N", DwordValue(1), kNow);
  const auto [removed, added] = Diff(kUserReg, doc.Text());
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(added, (std::vector<std::string>{
                       "", "[Software\\\\Palm Computing\\\\Pilot Desktop] 1700000000",
                       "#time=1da1747c66d0000", "\"N\"=dword:00000001"}));
}

// kNow differs from the stamps in the sample, so even a mere restamping of the key would make the
// texts differ.
TEST(RegistryDocument, CreatingAnExistingKeyChangesNothing) {
  TRegistryDocument doc = TRegistryDocument::Parse(kUserReg);
  doc.CreateKey("SOFTWARE\\U.S. Robotics", kNow);  // exists only above a section
  doc.CreateKey("Control Panel\\Desktop", kNow);
  EXPECT_EQ(doc.Text(), kUserReg);
}

TEST(RegistryDocument, WritesTextInWinesEscapedForm) {
  TRegistryDocument doc = TRegistryDocument::Parse("WINE REGISTRY Version 2\n");
  // The literal is split because \x01 would otherwise take the 7 as a further hex digit. The same
  // pair tests the writer: it must use three octal digits, \001, so that the 7 after it is read as
  // a character of its own.
  const std::u16string awkward =
      u"C:\\a \"q\" \u00e9\u20ac\n\x01"
      u"7";
  // The key does not exist yet, so SetValue creates it. The header, a blank line, the section and
  // its #time line come first, which puts the values at indexes 4 to 6.
  doc.SetValue("K", u"Na\"me", StringValue(awkward), kNow);
  doc.SetValue("K", u"", StringValue(u"d"), kNow);
  // The terminator in the data is what lets the value take the quoted str(2) form; it is not
  // written out.
  doc.SetValue("K", u"E", {kRegExpandSz, Utf16Bytes(std::u16string(u"%x%") + u'\0')}, kNow);
  const auto lines = Lines(doc.Text());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "\"Na\\\"me\"=\"C:\\\\a \\\"q\\\" \\x00e9\\x20ac\\n\\0017\"");
  EXPECT_EQ(lines[5], "@=\"d\"");
  EXPECT_EQ(lines[6], "\"E\"=str(2):\"%x%\"");
  const TRegistryDocument again = TRegistryDocument::Parse(doc.Text());
  EXPECT_EQ(again.FindValue("K", "Na\"me"), StringValue(awkward));
}

TEST(RegistryDocument, LongBinaryDataWrapsAsWineDoesAndReadsBack) {
  TRegistryDocument doc = TRegistryDocument::Parse("WINE REGISTRY Version 2\n");
  std::string data;
  // At three characters a byte, 100 bytes need about 300, far more than the 80 allowed on a line.
  // Each continued line ends in a backslash and the next begins with two spaces.
  for (int i = 0; i < 100; ++i) data.push_back(static_cast<char>(i));
  doc.SetValue("K", u"Bin", {kRegBinary, data}, kNow);
  const auto lines = Lines(doc.Text());
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[4].substr(0, 10), "\"Bin\"=hex:");
  EXPECT_LE(lines[4].size(), 80u);
  EXPECT_EQ(lines[4].back(), '\\');
  EXPECT_EQ(lines[5].substr(0, 2), "  ");
  EXPECT_EQ(TRegistryDocument::Parse(doc.Text()).FindValue("K", "Bin"),
            (TRegValue{kRegBinary, data}));
}

// P\AppX begins with the same letters as P\App, so comparing text without regard to the separator
// would delete it too. P\App\Sub has no section and goes with the one below it. The blank line
// ahead of each deleted section is removed as well.
TEST(RegistryDocument, DeleteTreeRemovesTheKeyAndItsSubkeysOnly) {
  const std::string text =
      "WINE REGISTRY Version 2\n"
      "\n[P\\\\App] 1\n\"A\"=\"1\"\n"
      "\n[P\\\\App\\\\Sub\\\\Deep] 1\n\"B\"=\"2\"\n"
      "\n[P\\\\AppX] 1\n\"C\"=\"3\"\n"
      "\n[Q] 1\n\"D\"=\"4\"\n";
  TRegistryDocument doc = TRegistryDocument::Parse(text);
  EXPECT_TRUE(doc.DeleteTree("p\\APP", kNow));
  EXPECT_FALSE(doc.KeyExists("P\\App"));
  EXPECT_FALSE(doc.KeyExists("P\\App\\Sub"));
  EXPECT_TRUE(doc.KeyExists("P\\AppX"));
  EXPECT_EQ(doc.Text(),
            "WINE REGISTRY Version 2\n"
            "\n[P\\\\AppX] 1\n\"C\"=\"3\"\n"
            "\n[Q] 1\n\"D\"=\"4\"\n");
  EXPECT_FALSE(doc.DeleteTree("P\\App", kNow));
  EXPECT_FALSE(doc.DeleteTree("", kNow));  // never the whole registry
}

// Vendor\Pilot exists only through the section being deleted, so the deletion has to leave
// something behind that still names it.
TEST(RegistryDocument, DeletingTheOnlySubkeyKeepsItsParent) {
  TRegistryDocument doc = TRegistryDocument::Parse(
      "WINE REGISTRY Version 2\n\n[Vendor\\\\Pilot\\\\App] 1\n\"A\"=\"1\"\n");
  EXPECT_TRUE(doc.DeleteTree("Vendor\\Pilot\\App", kNow));
  EXPECT_TRUE(doc.KeyExists("Vendor\\Pilot"));
  EXPECT_FALSE(doc.KeyExists("Vendor\\Pilot\\App"));
}

// ---- open keys over the file ----

class RegKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteText(file_, kUserReg); }
  // Reads the disk on each call, so a test sees what was really written and not what a key holds
  // in memory.
  std::string FileText() const { return ReadFileBytes(file_); }

  TTempDir dir_;
  TTempDir server_root_;
  // Limits the search for a wineserver to an empty folder; otherwise a Wine session running on the
  // test machine could decide whether writes succeed. It must be declared after server_root_,
  // whose path it uses.
  qm::testing::TScopedWineTempRoot server_search_{server_root_.path().string()};
  const std::string file_ = dir_ / "user.reg";
  // Built from file_, so it must come after it. SetUp writes the file later than this, so making a
  // root key must not need the file to exist.
  TRegKey root_ = TRegKey::Root(file_);
};

TEST_F(RegKeyTest, OpenExistingNeverCreates) {
  EXPECT_TRUE(root_.OpenExisting("Software\\U.S. Robotics"));
  const auto vendor = root_.OpenExisting("Software\\U.S. Robotics");
  EXPECT_TRUE(vendor->OpenExisting("Pilot Desktop\\Core"));
  EXPECT_FALSE(vendor->OpenExisting("Pilot Desktop\\HotSync Manager"));
  EXPECT_FALSE(root_.OpenExisting("Software\\Palm Computing"));
  EXPECT_EQ(FileText(), kUserReg);
}

// Opening reports a missing or foreign file as "no such key" and does not throw, unlike writing,
// which must not go on over such a file. Replacing the file under root_ also shows that an open
// key looks at the current content.
TEST_F(RegKeyTest, MissingOrForeignFileOpensNoKey) {
  EXPECT_FALSE(TRegKey::Root(dir_ / "absent.reg").OpenExisting("Software"));
  WriteText(file_, "REGEDIT4\n[Software\\U.S. Robotics]\n");
  EXPECT_FALSE(root_.OpenExisting("Software\\U.S. Robotics"));
}

// The size includes the terminator: 31 characters fill the 32 bytes, and 32 characters are refused
// whole, not cut short. A value that is not a string is refused too, even if it would fit.
TEST_F(RegKeyTest, ReadStringFollowsTheBufferSizeRule) {
  TRegKey key = root_.OpenOrCreate("K");
  key.WriteString("Fits", std::string(31, 'x'));
  key.WriteString("TooLong", std::string(32, 'x'));
  char buffer[32];
  // The filler shows whether a refused read touched the buffer, so the refused value has to be
  // read before the one that fits.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_FALSE(key.ReadString("TooLong", buffer, sizeof buffer));
  EXPECT_EQ(buffer[0], '#');  // left alone
  EXPECT_TRUE(key.ReadString("Fits", buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer), std::string(31, 'x'));
  EXPECT_FALSE(key.ReadString("Missing", buffer, sizeof buffer));
  key.WriteDword("Number", 5);
  EXPECT_FALSE(key.ReadString("Number", buffer, sizeof buffer));
}

TEST_F(RegKeyTest, StringsReadAndWriteAsWindows1252) {
  TRegKey key = root_.OpenOrCreate("K");
  key.WriteString("Name", "Caf\xe9 \x80");
  EXPECT_EQ(key.ReadValue("Name"), StringValue(u"Caf\u00e9 \u20ac"));
  // WriteValue stores UTF-16 directly, which is how a letter that Windows-1252 lacks gets in.
  // Reading it as narrow text gives a question mark in its place and keeps the rest.
  key.WriteValue("Greek", StringValue(u"\u03b1b"));
  char buffer[16];
  ASSERT_TRUE(key.ReadString("Name", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "Caf\xe9 \x80");
  ASSERT_TRUE(key.ReadString("Greek", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "?b");
}

TEST_F(RegKeyTest, EveryChangeReachesTheFileAtOnce) {
  TRegKey key = root_.OpenOrCreate("Software\\New\\Key");
  EXPECT_TRUE(TRegistryDocument::Parse(FileText()).KeyExists("Software\\New\\Key"));
  key.WriteDword("Install7", 1);
  EXPECT_EQ(TRegistryDocument::Parse(FileText()).FindValue("Software\\New\\Key", "install7"),
            DwordValue(1));
  // Removes both levels, since Key lies under New. The repeated call returns false because nothing
  // is left to delete.
  EXPECT_TRUE(root_.DeleteKeyTree("Software\\New"));
  EXPECT_FALSE(TRegistryDocument::Parse(FileText()).KeyExists("Software\\New"));
  EXPECT_FALSE(root_.DeleteKeyTree("Software\\New"));
}

TEST_F(RegKeyTest, AClosedKeyDoesNothing) {
  // Control Panel exists through the Desktop section below it, so opening it writes nothing and
  // the file can still be compared with the sample at the end.
  TRegKey key = root_.OpenOrCreate("Control Panel");
  key.Close();
  EXPECT_FALSE(key.OpenExisting("Desktop"));
  EXPECT_THROW(key.WriteDword("X", 1), ERegistryError);
  EXPECT_FALSE(key.DeleteKeyTree("Desktop"));
  EXPECT_EQ(FileText(), kUserReg);
}

TEST_F(RegKeyTest, AFailedWriteNamesTheValueAndLeavesTheFile) {
  TRegKey key = root_.OpenOrCreate("Control Panel\\Desktop");
  {
    // The new text is far longer than 64 bytes, so the write fails partway. The block lifts the
    // limit before the checks that follow.
    TFileSizeLimit limit(64);
    try {
      key.WriteString("Module", "Z:\\x");
      FAIL() << "no error";
    } catch (const ERegistryError& error) {
      EXPECT_STREQ(error.what(), "Failed to set data for 'Module'");
    }
  }
  EXPECT_EQ(FileText(), kUserReg);
  // One entry means that user.reg is alone in the folder: the failed write left no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

// Both calls have to refuse before writing; starting a fresh registry here would destroy a file
// that belongs to something else.
TEST_F(RegKeyTest, WritesRefuseAFileThatIsNotARegistry) {
  WriteText(file_, "not a registry\n");
  EXPECT_THROW(root_.OpenOrCreate("Software\\X"), ERegistryError);
  EXPECT_THROW(root_.WriteDword("X", 1), ERegistryError);
  EXPECT_EQ(FileText(), "not a registry\n");
}

// ---- a running wineserver ----

class TScopedEnv {
 public:
  // A null value unsets the variable. The old value is copied first, because setenv may invalidate
  // the pointer that getenv returned.
  TScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~TScopedEnv() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // The pointer is kept, not the text, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty when the variable was not set, which differs from being set to an empty string: the
  // destructor then unsets it again.
  std::optional<std::string> saved_;
};

TEST(WineServer, FolderIsNamedAfterDeviceAndInodeInLowerCaseHex) {
  const struct {
    uint64_t device, inode;
    const char* name;
  } cases[] = {
      {0xfe00, 0xa720c1, "server-fe00-a720c1"},
      {0, 0, "server-0-0"},
      // Wider than 32 bits: all digits, no padding of the lower half.
      {0x10000fe00ULL, 0x123456789aULL, "server-10000fe00-123456789a"},
      {UINT64_MAX, 0xABCDEF, "server-ffffffffffffffff-abcdef"},
  };
  for (const auto& c : cases) EXPECT_EQ(WineServerFolderName(c.device, c.inode), c.name);
}

TEST(WineServer, RunsOnlyWhileSomeoneHoldsTheLock) {
  using TLayout = qm::testing::TFakeWineServer::TLayout;
  for (const TLayout layout : {TLayout::WineOwn, TLayout::NamedInPrefix}) {
    SCOPED_TRACE(layout == TLayout::WineOwn ? "Wine's own folder" : "folder named in the prefix");
    TTempDir prefix, root;
    // The first root does not exist and must be passed over without ending the search.
    const std::vector<std::string> roots = {"/nonexistent-root", root.path().string()};
    EXPECT_FALSE(WineServerRunning(prefix.path().string(), roots)) << "no server folder";
    qm::testing::TFakeWineServer server(root.path().string(), prefix.path().string(), layout);
    EXPECT_FALSE(WineServerRunning(prefix.path().string(), roots)) << "a stale lock file";
    // The lock decides, not the file: the folder and lock file are there before Hold and after
    // Release, and both times the answer is no.
    server.Hold();
    EXPECT_TRUE(WineServerRunning(prefix.path().string(), roots));
    EXPECT_FALSE(WineServerRunning(prefix.path().string(), {"/nonexistent-root"}));
    server.Release();
    EXPECT_FALSE(WineServerRunning(prefix.path().string(), roots)) << "server gone";
  }
}

// The folder's name is built from the prefix's device and inode. A prefix that does not exist has
// neither, so there is no folder to look for.
TEST(WineServer, AMissingPrefixHasNoServer) {
  TTempDir root;
  EXPECT_TRUE(WineServerFolders(root / "none", {root.path().string()}).empty());
  EXPECT_FALSE(WineServerRunning(root / "none", {root.path().string()}));
}

TEST(WineServer, TempRootsAreTmpAndTmpdirUnlessSet) {
  TScopedEnv tmpdir("TMPDIR", "/var/tmp/x");
  EXPECT_EQ(WineTempRoots(), (std::vector<std::string>{"/tmp", "/var/tmp/x"}));
  {
    // The override replaces both roots, including the one from TMPDIR, and ends with its scope.
    qm::testing::TScopedWineTempRoot fake("/elsewhere");
    EXPECT_EQ(WineTempRoots(), std::vector<std::string>{"/elsewhere"});
  }
  EXPECT_EQ(WineTempRoots(), (std::vector<std::string>{"/tmp", "/var/tmp/x"}));
}

TEST_F(RegKeyTest, WhileWineRunsEveryWriteRefusesAndReadsGoOn) {
  TRegKey key = root_.OpenOrCreate("Control Panel\\Desktop");
  const std::string before = FileText();
  // The prefix is the folder that holds user.reg, and the root is the one the fixture's search
  // uses; with any other pair the held lock would not be found.
  qm::testing::TFakeWineServer server(server_root_.path().string(), dir_.path().string());
  server.Hold();
  // Two of these calls would change nothing even without Wine. They must refuse all the same, so
  // callers learn of the running server before they rely on a later write.
  const struct {
    const char* what;
    std::function<void()> write;
  } writes[] = {
      {"string", [&] { key.WriteString("Wallpaper", "x"); }},
      {"dword", [&] { key.WriteDword("Count", 1); }},
      {"new key", [&] { root_.OpenOrCreate("Software\\New"); }},
      {"existing key", [&] { root_.OpenOrCreate("Control Panel\\Desktop"); }},
      {"delete", [&] { root_.DeleteKeyTree("Control Panel"); }},
      {"delete of a missing key", [&] { root_.DeleteKeyTree("Software\\None"); }},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.what);
    try {
      w.write();
      ADD_FAILURE() << "no error";
    } catch (const EWineRunning& error) {
      EXPECT_STREQ(error.what(),
                   "Wine is running for this prefix; close the Palm Desktop software (or run "
                   "wineserver -k) and try again.");
    }
    EXPECT_EQ(FileText(), before);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(root_.OpenExisting("Control Panel\\Desktop"));
  EXPECT_TRUE(key.ReadValue("Wallpaper"));

  server.Release();
  // The key opened before the server started works again without reopening, so the lock is checked
  // at each write and a refusal is not remembered.
  key.WriteDword("Count", 1);
  EXPECT_EQ(key.ReadValue("Count"), DwordValue(1));
}

// ---- paths and text ----

TEST(WinePaths, WindowsPathsMapThroughTheDrivesOfThePrefix) {
  TTempDir prefix;
  fs::create_directories(prefix.path() / "drive_c" / "Program Files" / "palm");
  fs::create_directories(prefix.path() / "dosdevices");
  // The link target is relative to dosdevices, as Wine makes it. Expected paths go through the
  // link and do not resolve it.
  fs::create_symlink("../drive_c", prefix.path() / "dosdevices" / "c:");
  const std::string c = prefix / "dosdevices/c:";
  // Names found on disk take the disk's spelling, so "Palm" becomes "palm" under Program Files;
  // names not found keep the one given. Doubled and trailing separators vanish. Drive d: has no
  // link and is still mapped, with a lower-case letter. Relative and network paths have no host
  // path here.
  const struct {
    const char* windows;
    std::optional<std::string> host;
  } cases[] = {
      {"C:\\Program Files\\Palm", c + "/Program Files/palm"},  // found whatever its case
      {"c:\\PROGRAM FILES\\palm\\users.dat", c + "/Program Files/palm/users.dat"},
      {"C:\\Palm\\\\SmithJ\\", c + "/Palm/SmithJ"},
      {"C:\\..\\..\\etc\\.\\passwd", c + "/etc/passwd"},  // never above the drive
      {"C:", c},
      {"D:\\x", prefix / "dosdevices/d:/x"},
      {"C:\\Caf\xe9", c + "/Caf\xc3\xa9"},  // Windows-1252 in, UTF-8 on disk
      {"/home/j/Palm", "/home/j/Palm"},
      {"/home/j/Palm\\users.dat", "/home/j/Palm/users.dat"},
      {"Palm\\users.dat", std::nullopt},
      {"\\\\server\\share", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.windows);
    EXPECT_EQ(HostPathFor(t.windows, prefix.path().string()), t.host);
  }
}

TEST(WinePaths, HostProgramsStartThroughDriveZ) {
  EXPECT_EQ(WineDosPath("/usr/bin/quillmere"), "Z:\\usr\\bin\\quillmere");
  EXPECT_EQ(WineDosPath("/"), "Z:\\");
}

// Sets an environment variable for one scope and puts the old state back.

TEST(WinePaths, PrefixComesFromWineprefixElseHome) {
  const TScopedEnv home("HOME", "/home/someone");
  {
    const TScopedEnv prefix("WINEPREFIX", "/tmp/pfx/");
    EXPECT_EQ(WinePrefix(), "/tmp/pfx");
  }
  // The block above has put the caller's own WINEPREFIX back, so it must be unset before the
  // fallback to HOME can be seen.
  const TScopedEnv prefix("WINEPREFIX", nullptr);
  EXPECT_EQ(WinePrefix(), "/home/someone/.wine");
}

TEST(WineText, Windows1252RoundTripsThroughUtf16) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // Each byte becomes one UTF-16 unit, so a byte's value is also its index in the result. Passing
  // undefined bytes through is what lets all 256 come back unchanged.
  const std::u16string wide = Utf16FromCp1252(all);
  EXPECT_EQ(wide[0x80], u'\u20ac');
  EXPECT_EQ(wide[0x8A], u'\u0160');
  EXPECT_EQ(wide[0x9F], u'\u0178');
  EXPECT_EQ(wide[0x81], 0x81);  // undefined in the code page: passed through
  EXPECT_EQ(wide[0xE9], 0xE9);
  EXPECT_EQ(Cp1252FromUtf16(wide), all);
  // The last character lies beyond U+FFFF, so it needs a surrogate pair in UTF-16, which must join
  // again into the same four bytes.
  EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8("a\xc3\xa9\xf0\x9f\x98\x80")), "a\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_EQ(Utf16FromUtf8("\xff"), u"\u00ff");  // invalid UTF-8 taken as Latin-1
}

}  // namespace
