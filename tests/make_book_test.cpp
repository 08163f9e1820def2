/*
 * Runs MakeBook on small text files in a temporary folder and checks the Palm book it writes. A
 * test fills a TMakeBookOptions, calls MakeBook and then opens the result again through ReadBook,
 * or compares raw bytes where the file itself matters. An empty Input stands for standard input,
 * so MakeBook runs while a TStandardInputFrom has put a file there. The cases cover the title, the
 * bookmark scan, characters outside the code page and an output that is the input under a second
 * name.
 */
#include "ebook/MakeBook.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/PdbBytes.h"
#include "util/SafeFile.h"

using namespace qm;
using qm::testing::TTempDir;
using qm::testing::WriteFixture;

namespace {

// Standard input read from a file for the life of the object.
class TStandardInputFrom {
 public:
  // The old descriptor must be duplicated before dup2 replaces it, or there would be nothing to go
  // back to. After dup2 descriptor 0 refers to the file by itself, so the extra one is closed.
  explicit TStandardInputFrom(const std::string& path) : saved_(::dup(STDIN_FILENO)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  ~TStandardInputFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

struct TMadeBook {
  std::string name;
  std::string text;  // display text
  std::vector<std::string> bookmarks;
};

// Opens the finished file afresh, so the checks see what is on disk. Bookmarks are reduced to
// their names; positions are not compared here.
TMadeBook ReadBook(const std::string& path) {
  auto doc = TDocFile::CreateFromFile(path);
  TMadeBook book{doc->Header.Name, doc->ReadText(), {}};
  for (const TBookmark& b : doc->Bookmarks) book.bookmarks.push_back(b.Name);
  return book;
}

// A database file with its header's creation and modification dates zeroed: two books made
// a second apart differ there only.
std::string WithoutDates(std::string bytes) {
  // The creation date lies at offset 36 and the modification date at 40, four bytes each; zeros go
  // over bytes 36 to 43 and the length stays. Fewer than 36 bytes would throw std::out_of_range.
  return bytes.replace(36, 8, 8, '\0');
}

TEST(MakeBook, TheTitleIsGivenOrTakenFromTheNamesAndCutToWholeCharacters) {
  TTempDir dir;
  const std::string text = WriteFixture(dir, "story.txt", "Once.\n");
  const struct {
    const char* what;
    bool from_standard_input;
    std::optional<std::string> title;
    int code_page;
    // Stored bytes of the case's code page, not UTF-8: the two bytes of the accented letter come
    // out as the single byte E9.
    std::string expected;
  } cases[] = {
      {"the text file's name", false, std::nullopt, kDefaultCodePage, "story.txt"},
      {"the book's name", true, std::nullopt, kDefaultCodePage, "book"},
      {"given, in UTF-8", false, "Caf\xc3\xa9", kDefaultCodePage, "Caf\xe9"},
      {"cut to 31 bytes", false, std::string(40, 't'), kDefaultCodePage, std::string(31, 't')},
      // 16 characters of two bytes each in code page 932: the sixteenth would be cut in half.
      {"no half character", false,
       [] {
         std::string t;
         for (int i = 0; i < 16; ++i) t += "\xe6\x97\xa5";
         return t;
       }(),
       932,
       [] {
         // Fifteen characters take 30 bytes. The sixteenth would need bytes 31 and 32, one past
         // the 31 that fit, so it is dropped whole.
         std::string t;
         for (int i = 0; i < 15; ++i) t += "\x93\xfa";
         return t;
       }()},
  };
  for (const auto& c : cases) {
    TMakeBookOptions options;
    options.Input = c.from_standard_input ? "" : text;
    options.Output = dir / "book.pdb";
    options.Title = c.title;
    options.CodePage = c.code_page;
    {
      // Covers the MakeBook call alone; the real standard input is back before the book is read.
      const TStandardInputFrom in(text);
      MakeBook(options);
    }
    EXPECT_EQ(ReadBook(dir / "book.pdb").name, c.expected) << c.what;
  }
}

// The scan is the caller's; it is asked for the stored text only when its last line may
// declare a marker, and a text that needs no scan comes out the same on either path.
TEST(MakeBook, AsksTheBookmarkScanOnlyForATextThatMayEndInAMarkerLine) {
  TTempDir dir;
  const struct {
    // Trailing blanks and empty lines do not hide the last line: the second text still counts as
    // ending in ">".
    std::string text;
    bool asked;
  } cases[] = {
      {"Chapter <#>one\nText\n<#>\n", true},
      {"Chapter one\nText ends >  \n\n", true},
      {"Chapter one\nText\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const std::string input = WriteFixture(dir, "in.txt", c.text);
    std::vector<std::string> scanned;
    TMakeBookOptions options;
    options.Input = input;
    options.Output = dir / "scanned.pdb";
    options.BookmarkScan = [&](std::string& stored, TDocFile& doc) {
      scanned.push_back(stored);
      doc.AddBookmark("found", 0);
    };
    MakeBook(options);
    // An assertion, because scanned[0] is read next. It also proves that the scan ran no more than
    // once.
    ASSERT_EQ(scanned.size(), c.asked ? 1u : 0u) << c.text;
    if (c.asked) {
      EXPECT_EQ(scanned[0], c.text);
    }
    EXPECT_EQ(ReadBook(dir / "scanned.pdb").bookmarks,
              c.asked ? std::vector<std::string>{"found"} : std::vector<std::string>{});
    options.BookmarkScan = nullptr;
    options.Output = dir / "plain.pdb";
    MakeBook(options);
    // Where the scan ran, the book holds the extra bookmark "found", so the two files are
    // comparable only in the other cases.
    if (!c.asked) {
      EXPECT_EQ(WithoutDates(ReadFileBytes(dir / "plain.pdb")),
                WithoutDates(ReadFileBytes(dir / "scanned.pdb")));
    }
  }
}

TEST(MakeBook, ACharacterTheCodePageLacksStopsTheRunWithItsPlaceOrBecomesAQuestionMark) {
  TTempDir dir;
  const std::string input = WriteFixture(dir, "in.txt", "one\r\ntwo \xce\xb1\xce\xb2\n");
  const std::string book = WriteFixture(dir, "book.pdb", "old book");
  TMakeBookOptions options;
  options.Input = input;
  options.Output = book;
  try {
    MakeBook(options);
    ADD_FAILURE() << "a Greek letter went into code page 1252";
  } catch (const EUnencodableText& error) {
    EXPECT_STREQ(error.what(), ("Cannot convert \"" + input +
                                "\": 2 characters do not fit code page 1252, the first "
                                "\"\xce\xb1\" (U+03B1) at line 2, column 5")
                                   .c_str());
  }
  // The refused run must leave the book that was there before it.
  EXPECT_EQ(ReadFileBytes(book), "old book");
  options.Replace = true;
  MakeBook(options);
  // One question mark stands for a whole character, though each letter took two bytes of UTF-8.
  // The line break that was already CR LF is not doubled.
  EXPECT_EQ(ReadBook(book).text, "one\r\ntwo ??\r\n");
  options.CodePage = 1253;
  options.Replace = false;
  MakeBook(options);
  EXPECT_EQ(ReadBook(book).text, "one\r\ntwo \xe1\xe2\r\n");
}

TEST(MakeBook, AnOutputThatIsTheInputIsRefusedBeforeAnythingIsRead) {
  TTempDir dir;
  const std::string input = WriteFixture(dir, "in.txt", "my only copy");
  // The link has a different path but is the same file, so comparing path names would not notice
  // it.
  std::filesystem::create_hard_link(input, dir / "hard.txt");
  for (const bool from_standard_input : {false, true}) {
    TMakeBookOptions options;
    options.Input = from_standard_input ? "" : input;
    options.Output = dir / "hard.txt";
    // With an empty Input there is no path to compare at all; the file can be recognised only
    // through the open descriptor.
    const TStandardInputFrom in(input);
    EXPECT_THROW(MakeBook(options), Exception) << from_standard_input;
    EXPECT_EQ(ReadFileBytes(input), "my only copy");
  }
}

}  // namespace
