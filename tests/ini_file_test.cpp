/*
 * Checks how INI text is read, changed in memory and stored on disk. A TIniFile is built from a
 * string, searched with Find or a typed read, changed with the Write methods, and its whole text
 * is compared through Bytes(). The number parsers and the number formatter are also called
 * directly, with tables of accepted and refused texts. The last three tests use a temporary folder
 * to tell a missing file from an unreadable one and to see a failed save reported.
 */
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"
#include "util/SafeFile.h"

using qm::testing::TTempDir;

namespace fs = std::filesystem;
using namespace qm;

namespace {

// Find returns an optional, so a missing key and an empty value stay apart: "K=" gives an empty
// string, while a bare "K" or a key in another section gives nothing. Where a name occurs twice,
// the first one counts.
TEST(IniFileRead, FindsValuesByTheFilesRules) {
  // Longer than a value may be: of these 3000 characters the read is expected to keep the first
  // 2047.
  const std::string long_value(3000, 'x');
  struct Case {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  } cases[] = {
      {"plain", "[General]\nTop=11\n", "General", "Top", "11"},
      {"names ignore case", "[gEnErAl]\nTOP=11\n", "General", "top", "11"},
      {"blanks around names and value", "  [ General ]  \n  Top  =   11  \n", "General", "Top",
       "11"},
      {"tabs are blanks", "[General]\nTop\t=\t11\t\n", "General", "Top", "11"},
      {"double quotes dropped", "[S]\nK=\"a b\"\n", "S", "K", "a b"},
      {"single quotes dropped", "[S]\nK='a b'\n", "S", "K", "a b"},
      {"only one pair dropped", "[S]\nK=\"\"a\"\"\n", "S", "K", "\"a\""},
      {"mismatched quotes kept", "[S]\nK=\"a'\n", "S", "K", "\"a'"},
      {"a lone quote kept", "[S]\nK=\"\n", "S", "K", "\""},
      {"equals sign inside value", "[S]\nK=a=b\n", "S", "K", "a=b"},
      {"empty value", "[S]\nK=\n", "S", "K", ""},
      {"CR LF lines", "[S]\r\nK=v\r\n", "S", "K", "v"},
      {"unterminated last line", "[S]\nK=v", "S", "K", "v"},
      {"first of repeated keys", "[S]\nK=1\nK=2\n", "S", "K", "1"},
      {"first of repeated sections", "[S]\nK=1\n[S]\nK=2\n", "S", "K", "1"},
      {"long value cut", "[S]\nK=" + long_value + "\n", "S", "K", long_value.substr(0, 2047)},
      {"missing key", "[S]\nOther=1\n", "S", "K", std::nullopt},
      {"missing section", "[T]\nK=1\n", "S", "K", std::nullopt},
      {"key of the next section", "[S]\n[T]\nK=1\n", "S", "K", std::nullopt},
      {"key before any section", "K=1\n[S]\n", "S", "K", std::nullopt},
      {"commented-out key", "[S]\n;K=1\n", "S", "K", std::nullopt},
      {"line without equals sign", "[S]\nK\n", "S", "K", std::nullopt},
      {"empty file", "", "S", "K", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TIniFile(c.file).Find(c.section, c.key), c.expected) << c.what;
}

// Decimal text must fit a signed 32-bit integer, while hexadecimal text may use all 32 bits.
// 0x80000005 is 2147483653, and less 4294967296 that is -2147483643; $100000000 needs a 33rd bit
// and is refused.
TEST(IniFileRead, IntegersAcceptSignsAndBothHexPrefixesWithinThirtyTwoBits) {
  struct Case {
    const char* text;
    // Empty when the text as a whole is no integer. Leading blanks pass, but "12abc" and "1 2" are
    // refused rather than read as 12 and 1.
    std::optional<int32_t> expected;
  } cases[] = {
      {"64", 64},
      {"  -12", -12},
      {"+7", 7},
      {"0x40", 64},
      {"0X40", 64},
      {"$40", 64},
      {"$ff", 255},
      {"-0x10", -16},
      {"-$10", -16},
      {"0x80000005", -2147483643},  // a hexadecimal value is the 32-bit pattern
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-2147483643", -2147483643},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"true", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"1.5", std::nullopt},
      {"0xg", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.expected) << c.text;
}

// Each default differs from what the stored text might be mistaken for, so a result of 7 or 9
// shows that the default was taken.
TEST(IniFileRead, TypedReadsFallBackOnMissingOrUnreadableValues) {
  const TIniFile ini(
      "[S]\nNumber=0x40\nWord=true\nTwo=2\nZero=0\nEmpty=\nHalf=0.5\nJunk=1.5x\nBig=1e999\n");
  EXPECT_EQ(ini.ReadInteger("S", "Number", 7), 64);
  EXPECT_EQ(ini.ReadInteger("S", "Word", 7), 7);
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 7), 7);
  // "true" is no number, so it falls back like a missing value. Asking with both defaults proves
  // that the word itself is not understood.
  EXPECT_TRUE(ini.ReadBool("S", "Word", true));
  EXPECT_FALSE(ini.ReadBool("S", "Word", false));
  EXPECT_TRUE(ini.ReadBool("S", "Two", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Empty", true));
  EXPECT_EQ(ini.ReadFloat("S", "Half", 9), 0.5);
  EXPECT_EQ(ini.ReadFloat("S", "Junk", 9), 9);
  // 1e999 is too large for a double; the default comes back instead of infinity.
  EXPECT_EQ(ini.ReadFloat("S", "Big", 9), 9);
  EXPECT_EQ(ini.ReadFloat("S", "Empty", 9), 9);
  EXPECT_EQ(ini.ReadString("S", "Missing", "dflt"), "dflt");
}

// Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 is stored as
// about 0.30000000000000004 and is written as 0.3. Trailing zeros and the sign of a negative zero
// are dropped.
TEST(IniFileFloat, WritesTheShortestFormWithFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {1.25, "1.25"},
      {-3, "-3"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {1e20, "1e+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatLocaleFloat(c.value), c.text) << c.text;
}

// A value written under a decimal-comma locale reads back under a decimal point, and the reverse.
TEST(IniFileFloat, ReadsPlainDecimalNumbersWithEitherSeparator) {
  // One separator, point or comma, is accepted, and at least one digit is needed. "1.000,5" holds
  // both separators and is refused, not taken for a number with grouped thousands.
  struct Case {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"0.5", 0.5},
      {"  1.5  ", 1.5},
      {"-2", -2},
      {"+.25", 0.25},
      {"3.", 3},
      {"1e3", 1000},
      {"2.5E-1", 0.25},
      {"", std::nullopt},
      {".", std::nullopt},
      {"abc", std::nullopt},
      {"1.5x", std::nullopt},
      {"1e", std::nullopt},
      {"0x1p3", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"0,5", 0.5},
      {"-1,25", -1.25},
      {",5", 0.5},
      {"1,5e3", 1500},
      {",", std::nullopt},
      {"1.000,5", std::nullopt},
      {"1,000.5", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1;5", std::nullopt},
  };
  // Exact comparison works here because the expected values, such as 0.25 and 1500, have exact
  // binary forms.
  for (const Case& c : cases) EXPECT_EQ(ParseIniFloat(c.text), c.expected) << c.text;
}

TEST(IniFileWrite, ChangesOnlyWhatItWritesAndKeepsEveryOtherByte) {
  struct Case {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // The whole file as expected after one write. A replaced line keeps its text up to the equals
    // sign and loses the rest, so "  TOP = 5  ; old" becomes "  TOP =64". A new key follows the
    // section's last key line; "x" has no equals sign and is therefore not one.
    std::string after;
  } cases[] = {
      {"creates a missing file", "", "General", "Top", "11", "[General]\nTop=11\n"},
      {"replaces where it stands, keeping the key's spelling and spacing",
       "; mine\n[general]\n  TOP = 5  ; old\nWidth=3\n", "General", "Top", "64",
       "; mine\n[general]\n  TOP =64\nWidth=3\n"},
      {"adds after the last key, before blank lines and the next section's comment",
       "[General]\nTop=1\nx\n\n; about Font\n[Font]\nName=A\n", "General", "Left", "2",
       "[General]\nTop=1\nLeft=2\nx\n\n; about Font\n[Font]\nName=A\n"},
      {"adds below a section header that has no key", "[General]\n\n[Font]\n", "General", "Top",
       "1", "[General]\nTop=1\n\n[Font]\n"},
      {"adds a missing section at the end after a blank line", "[A]\nk=v\n", "B", "k", "w",
       "[A]\nk=v\n\n[B]\nk=w\n"},
      {"ends an unterminated last line first", "[A]\nk=v", "B", "k", "w", "[A]\nk=v\n\n[B]\nk=w\n"},
      {"ends an unterminated key line it appends after", "[A]\nk=v", "A", "j", "w",
       "[A]\nk=v\nj=w\n"},
      {"keeps CR LF and uses it for new lines", "[A]\r\nk=v\r\n", "A", "j", "w",
       "[A]\r\nk=v\r\nj=w\r\n"},
      {"writes an empty value as the key and equals sign", "[A]\nk=v\n", "A", "k", "", "[A]\nk=\n"},
      {"leaves bytes above 127 alone", "[A]\n\xe9t\xe9=1\nk=v\n", "A", "k", "\xe0",
       "[A]\n\xe9t\xe9=1\nk=\xe0\n"},
  };
  for (const Case& c : cases) {
    TIniFile ini(c.before);
    ini.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(ini.Bytes(), c.after) << c.what;
  }
}

// Reading strips outer blanks and one pair of quotes, so the writer has to protect values that
// begin or end with them: " lead" written bare would come back as "lead".
TEST(IniFileWrite, ValuesReadBackExactlyAsWritten) {
  for (const std::string value :
       {" lead", "trail ", "\"quoted\"", "'single'", "\"half", "", "a \"middle\" b", "x=y"}) {
    TIniFile ini;
    ini.WriteString("S", "K", value);
    // Parsing the bytes with a second object tests the written text itself, not anything the first
    // object may still remember.
    EXPECT_EQ(TIniFile(ini.Bytes()).Find("S", "K"), value) << ini.Bytes();
  }
}

// A lone CR ends a line, so no write is lost behind a "[Section" line that held one.
TEST(IniFileWrite, EveryValueWrittenReadsBackWhateverTheLineEnds) {
  for (const std::string before :
       {"[A\r", "[A]\rold=1", "[A]\rold=1\r", "x=1\r[A", "[A]\r\r\nold=1\r\n", "[A]\n\r[B"}) {
    TIniFile ini(before);
    EXPECT_EQ(ini.Bytes(), before) << "read alone, the file is kept byte for byte";
    // Some inputs already hold section A, others only an unclosed header. Both values must be
    // found either way once the text is parsed again.
    ini.WriteString("A", "k", "v");
    ini.WriteString("B", "k2", "w");
    const TIniFile again(ini.Bytes());
    EXPECT_EQ(again.Find("A", "k"), "v") << ini.Bytes();
    EXPECT_EQ(again.Find("B", "k2"), "w") << ini.Bytes();
    // Where old=1 occurs it stands below [A], and the new lines must not move it into another
    // section.
    if (before.find("old=1") != std::string::npos) {
      EXPECT_EQ(again.Find("A", "old"), "1");
    }
  }
}

// These texts would change the meaning of the line or add one: "a\nEditMode=1" would store a
// second key, a key starting with ";" would become a comment, and "]" would end the section name
// early.
TEST(IniFileWrite, RefusesWhatTheLineLayoutCannotHoldAndChangesNothing) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "K", "a\nEditMode=1"},
      {"S", "K", "a\r"},
      {"S", "K=", "v"},
      {"S", "", "v"},
      {"S", " K", "v"},
      {"S", ";K", "v"},
      {"S", "[K", "v"},
      {"S]", "K", "v"},
      {"", "K", "v"},
      {"S\n", "K", "v"},
      {"S", "K\n", "v"},
  };
  const std::string before = "[S]\nK=old\n";
  for (const Case& c : cases) {
    TIniFile ini(before);
    EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EIniFileError) << c.key << c.value;
    // The check has to come before the first change, since a caller that catches the exception
    // still holds the object.
    EXPECT_EQ(ini.Bytes(), before);
  }
}

// The colour is written as a signed decimal number, the same value that the hexadecimal pattern
// reads back as. Booleans become 1 and 0.
TEST(IniFileWrite, TypedWritesUseTheStoredEncodings) {
  TIniFile ini;
  ini.WriteInteger("S", "Color", static_cast<int32_t>(0x80000005u));
  ini.WriteBool("S", "On", true);
  ini.WriteBool("S", "Off", false);
  ini.WriteFloat("S", "Half", 0.5);
  EXPECT_EQ(ini.Bytes(), "[S]\nColor=-2147483643\nOn=1\nOff=0\nHalf=0.5\n");
}

TEST(IniFileDisk, MissingFileIsEmptyAndSaveCreatesIt) {
  TTempDir dir;
  const std::string path = dir / "quillmere.ini";
  EXPECT_EQ(TIniFile::Load(path).Bytes(), "");
  auto ini = TIniFile::LoadForUpdate(path);
  ASSERT_TRUE(ini.has_value());
  ini->WriteString("A", "k", "v");
  ini->SaveTo(path);
  EXPECT_EQ(ReadFileBytes(path), "[A]\nk=v\n");
  // Read back with the case of both names swapped, since names are compared without regard to
  // case.
  EXPECT_EQ(TIniFile::Load(path).Find("a", "K"), "v");
}

// Load gives an empty file for unreadable content, but LoadForUpdate gives nothing. Otherwise a
// caller could add one value and save it over settings that it never saw.
TEST(IniFileDisk, AFileThatCannotBeReadIsNotOfferedForUpdate) {
  TTempDir dir;
  fs::create_directory(dir / "quillmere.ini");  // root reads any file, but not a folder
  EXPECT_EQ(TIniFile::Load(dir / "quillmere.ini").Bytes(), "");
  EXPECT_FALSE(TIniFile::LoadForUpdate(dir / "quillmere.ini").has_value());
  WriteFileAtomically(dir / "plain", "x");
  // A path below a regular file cannot exist, so it counts as missing and may be updated.
  EXPECT_TRUE(TIniFile::LoadForUpdate(dir / "plain/quillmere.ini").has_value());  // not there
}

// Both targets fail for root as well: a path below a regular file, and /proc, where no file can be
// created.
TEST(IniFileDisk, SaveIntoAFolderThatCannotBeWrittenFails) {
  TTempDir dir;
  WriteFileAtomically(dir / "file", "x");
  EXPECT_THROW(TIniFile("[A]\n").SaveTo(dir / "file/quillmere.ini"), EInOutError);
  EXPECT_THROW(TIniFile("[A]\n").SaveTo("/proc/quillmere.ini"), EInOutError);
}

}  // namespace
