// eReader, zTXT and other creators' Doc books, read through the document's one way in: the
// fixtures come from scripts/make-book-fixtures.py, which writes them from the formats' public
// descriptions, so each text and bookmark here is what that description says the book holds.
#include "ebook/PalmBookFormats.h"

#include <gtest/gtest.h>

#include <functional>

#include "ebook/DocFile.h"
#include "ebook/TextConvert.h"
#include "tests/support/TempDir.h"

using namespace qm;

namespace {

std::string Fixture(const std::string& name) {
  return std::string(QM_SOURCE_DIR) + "/tests/fixtures/books/" + name;
}

// Fixture texts are kept with bare line feeds, while ReadText returns CR LF. Expected texts and
// positions go through here first, since each line break before a bookmark moves it by one.
std::string Display(std::string stored) {
  return text::ExpandLineBreaks(stored);
}

// The eReader fixtures' text, marked up and as read.
const std::string kMarkedUp =
    "\\x\\bGenesis\\b\\x\n"
    "In the beginning God created the heaven and the earth. \\iAnd the earth was without "
    "form\\i, and void; and darkness was upon the face of the deep.\n"
    "\\p\\X0Chapter Two\\X0\n"
    "Thus the heavens and the earth were finished, caf\\a233 and \\Q=\"rest\"all the host "
    "of them \\U2014 at rest.\n";
// What kMarkedUp becomes once its codes are taken out: paired codes such as \i vanish around their
// text, \a233 turns into byte E9 (233), \U2014 into 97, the long dash of code page 1252, and
// \Q="rest" disappears entirely.
const std::string kEReaderText =
    "Genesis\n"
    "In the beginning God created the heaven and the earth. And the earth was without "
    "form, and void; and darkness was upon the face of the deep.\n"
    "Chapter Two\n"
    "Thus the heavens and the earth were finished, caf\xe9 and all the host of them \x97 at "
    "rest.\n";
const std::string kStory =
    "In the beginning God created the heaven and the earth.\n"
    "And the earth was without form, and void.\n"
    "And God said, Let there be light: and there was light.\n"
    "And God saw the light, that it was good.\n";

// Equality compares both fields, so whole lists can be compared at once, order included.
struct TMark {
  std::string name;
  int32_t position;  // in the display text
  bool operator==(const TMark&) const = default;
};

std::vector<TMark> MarksOf(const TDocFile& doc) {
  std::vector<TMark> marks;
  for (const TBookmark& b : doc.Bookmarks) marks.push_back({b.Name, b.Position});
  return marks;
}

// Finds the first occurrence. A phrase that is missing gives -1, which is no place in a text.
int32_t At(const std::string& text, const std::string& part) {
  return static_cast<int32_t>(text.find(part));
}

// Opening and reading are both inside the try, because damage may show at either step.
std::string Failure(const std::string& path) {
  try {
    auto doc = TDocFile::CreateFromFile(path);
    doc->ReadText();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(OtherBooks, EachKindReadsToItsExactTextWithItsBookmarks) {
  const std::string ereader = Display(kEReaderText);
  const std::string story = Display(kStory);
  // The "rest" bookmark came from a code that is no longer in the text, so it points at the words
  // that followed the code.
  const std::vector<TMark> ereader_marks = {{"Genesis", 0},
                                            {"Chapter Two", At(ereader, "Chapter Two")},
                                            {"rest", At(ereader, "all the host")}};
  // "Twenty letters long!" has exactly 20 characters, which fills the name field of a zTXT
  // bookmark with no room for a zero byte.
  const std::vector<TMark> story_marks = {{"Light", At(story, "And God said")},
                                          {"Twenty letters long!", At(story, "And God saw")}};
  struct Case {
    const char* file;
    TDocKind kind;
    std::string text;
    std::vector<TMark> marks;
    bool codes;  // Peanut Press codes are removed (the window says formatting was)
  } cases[] = {
      {"ereader-zlib.pdb", TDocKind::EReader, ereader, ereader_marks, true},
      {"ereader-palmdoc.pdb", TDocKind::EReader, ereader, ereader_marks, true},
      {"ztxt-random.pdb", TDocKind::ZText, story, story_marks, false},
      {"ztxt-stream.pdb", TDocKind::ZText, story, story_marks, false},
      {"tealdoc.pdb", TDocKind::Doc, "A TealDoc book.\r\nIts text is plain.", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto doc = TDocFile::CreateFromFile(Fixture(c.file));
    EXPECT_EQ(doc->Kind, c.kind);
    // The document is read twice, in pieces and then whole; both must give the same text, and the
    // first reading must not disturb the second.
    std::string pieces;
    doc->ReadTextChunks([&](std::string_view piece) { pieces += piece; });
    EXPECT_EQ(doc->ReadText(), c.text);
    EXPECT_EQ(pieces, c.text);
    EXPECT_EQ(MarksOf(*doc), c.marks);
    EXPECT_EQ(doc->Peanut, c.codes);
  }
}

TEST(OtherBooks, EReaderCodesKeptLeaveTheBookmarksOnTheirCodes) {
  auto doc = TDocFile::CreateFromFile(Fixture("ereader-zlib.pdb"));
  // Set after opening and before reading, since it decides which text ReadText returns and which
  // text the bookmark positions count in.
  doc->ShowPeanutCodes = true;
  const std::string text = doc->ReadText();
  EXPECT_EQ(text, Display(kMarkedUp));
  // Positions now fall on the codes themselves. The chapter's is at \X0, after the \p before it,
  // and "rest" is at its \Q rather than at "all the host".
  EXPECT_EQ(MarksOf(*doc), (std::vector<TMark>{{"Genesis", 0},
                                               {"Chapter Two", At(text, "\\X0Chapter")},
                                               {"rest", At(text, "\\Q=")}}));
}

TEST(OtherBooks, DamagedBooksAreErrorsNeverEmptyTexts) {
  const std::string reading = "Error reading Doc file";
  // A book that breaks off gives the bare message. A count that disagrees with the file is named
  // with its number, and a count read as negative is reported as -1 rather than as a huge one.
  const struct {
    const char* file;
    std::string message;
  } cases[] = {
      {"ereader-truncated.pdb", reading},
      {"ereader-count-beyond.pdb",
       reading + ": the header counts 40 text records, but only 8 records follow it"},
      {"ereader-count-negative.pdb", reading + ": the header counts -1 text records"},
      {"ereader-drm.pdb",
       "The eReader book is protected by DRM (copy protection, compression 260) and cannot be "
       "opened"},
      {"ztxt-truncated.pdb", reading},
      {"ztxt-random-truncated.pdb", reading},
      {"ztxt-count-beyond.pdb",
       reading + ": the header counts 60 text records, but only 5 records follow it"},
  };
  // A damaged book that opened quietly would come back as "(no error)" and fail here.
  for (const auto& c : cases) EXPECT_EQ(Failure(Fixture(c.file)), c.message) << c.file;
}

TEST(OtherBooks, SavingWritesADocBookThatReadsTheSame) {
  qm::testing::TTempDir dir;
  for (const char* file : {"ereader-zlib.pdb", "ztxt-random.pdb"}) {
    SCOPED_TRACE(file);
    auto doc = TDocFile::CreateFromFile(Fixture(file));
    const std::string text = doc->ReadText();
    const std::vector<TMark> marks = MarksOf(*doc);
    // Points the document at a new path before saving, so the fixture in the source tree stays as
    // it is.
    doc->SetFileName(dir / "saved.pdb");
    doc->SaveText(text);
    auto saved = TDocFile::CreateFromFile(dir / "saved.pdb");
    EXPECT_EQ(saved->Kind, TDocKind::Doc);
    EXPECT_EQ(saved->Header.Type + saved->Header.Creator, "TEXtREAd");
    EXPECT_EQ(saved->ReadText(), text);
    std::vector<TMark> cut = marks;
    // A Doc bookmark has a fixed name width, so longer names lose their end while positions stay.
    // Taking the smaller size keeps resize from padding short names with zero bytes.
    for (TMark& m : cut) m.name.resize(std::min<size_t>(m.name.size(), kBookmarkNameSize));
    EXPECT_EQ(MarksOf(*saved), cut);
  }
}

TEST(OtherBooks, IndexRecordsGiveOffsetAndNameWithoutTheSubChapterIndent) {
  TIndexEntry entry;
  // The length is given because the bytes contain zeros, at which a plain C string would end. The
  // first four bytes are the offset, high byte first: 0, 0, 1, 2 is 0x102. The name then loses its
  // four leading spaces and stops at the zero byte.
  ASSERT_TRUE(DecodeEReaderIndexRecord(std::string("\0\0\1\2    Part\0junk", 14), entry));
  EXPECT_EQ(entry.Offset, 0x102u);
  EXPECT_EQ(entry.Name, "Part");
  // Three bytes are too few for the four-byte offset.
  EXPECT_FALSE(DecodeEReaderIndexRecord(std::string("\0\0\1", 3), entry));

  // A zTXT entry is 4 bytes of offset and 20 of name. The call below passes 24 + 10 bytes with a
  // count of 2, where two full entries would need 48.
  const std::string one = std::string("\0\0\0\7", 4) + std::string(20, 'n');
  // A twenty-letter name has no zero byte; an entry cut short is none.
  const std::vector<TIndexEntry> marks = DecodeZTextBookmarks(one + one.substr(0, 10), 2);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].Offset, 7u);
  EXPECT_EQ(marks[0].Name, std::string(20, 'n'));
}
