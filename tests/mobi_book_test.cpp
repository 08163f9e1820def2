// Mobipocket books through libmobi: the markup's text, and the fixtures of
// scripts/make-book-fixtures.py, written from the format's public description.
#include "ebook/MobiBook.h"

#include <gtest/gtest.h>

#include "ebook/DocFile.h"
#include "util/CodePage.h"
#include "util/SafeFile.h"

using namespace qm;

namespace {

std::string Fixture(const std::string& name) {
  return std::string(QM_SOURCE_DIR) + "/tests/fixtures/books/" + name;
}

// Turns the outcome into a string: the exception's message, or "(no error)" when nothing was
// thrown, so that a missing error shows up as a failed comparison.
std::string Failure(const std::function<void()>& open) {
  try {
    open();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// The fixtures' text, stored (code page 1252, LF).
const std::string kText =
    "Genesis\n"
    "In the beginning God created the heaven and the earth.\n"
    "And God said, Let there be light:\n"
    "and there was light & it was good.\n"
    "Caf\xe9 \x97 na\xefve\n";

}  // namespace

TEST(MobiMarkup, KeepsParagraphsAndBreaksAndDropsTheRest) {
  // Closing tags that meet, as in "</p></div>", give one line break, while two <br> leave an empty
  // line. Runs of white space shrink to one space and vanish at a paragraph's edges. Unknown
  // entities and a bare "&" stay as written, and text without a closing tag still ends in a line
  // feed.
  const struct {
    const char* markup;
    const char* text;
  } cases[] = {
      {"<p>one</p><p>two</p>", "one\ntwo\n"},
      {"<p>a<br>b<br/>c</p>", "a\nb\nc\n"},
      {"<p>a<br><br>b</p>", "a\n\nb\n"},
      {"<div><p>nested</p></div>tail", "nested\ntail\n"},
      {"  <p>  spread \n\t over   lines  </p>", "spread over lines\n"},
      {"<head><title>T</title><style>p{}</style></head><body>x</body>", "x\n"},
      {"a<script>var b = '<p>';</script>c", "ac\n"},
      {"<p>see<img src=\"x.png\"/>here</p><!-- <p>no</p> -->", "seehere\n"},
      {"&lt;&amp;&gt; &quot;&apos; &#65;&#x42; &bogus; & x", "<&> \"' AB &bogus; & x\n"},
      {"<P CLASS=x>Upper</P>", "Upper\n"},
      {"cut <p", "cut\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(MobiMarkupText(c.markup), c.text) << c.markup;
}

TEST(MobiBook, ReadsTheTextAndTitleOfUtf8AndCodePageBooks) {
  for (const char* file : {"mobi.mobi", "mobi-cp1252.mobi"}) {
    SCOPED_TRACE(file);
    const TMobiBook book = ReadMobiFile(Fixture(file));
    EXPECT_EQ(book.Text, kText);
    EXPECT_EQ(book.Unencodable, 0u);
    // The same book handed over as bytes in memory must read like the file.
    EXPECT_EQ(ReadMobiBytes(ReadFileBytes(Fixture(file))).Text, kText);
  }
  EXPECT_EQ(ReadMobiFile(Fixture("mobi.mobi")).Title, "The First Book");
}

TEST(MobiBook, AUtf8BookIsPutInTheFirstCodePageThatHoldsItsText) {
  EXPECT_EQ(ReadMobiFile(Fixture("mobi.mobi")).CodePage, 1252);
  const TMobiBook book = ReadMobiFile(Fixture("mobi-cyrillic.mobi"));
  EXPECT_EQ(book.CodePage, 1251);
  EXPECT_EQ(book.Unencodable, 0u);
  // Text and Title hold bytes of the chosen code page, so they are turned back to UTF-8 with that
  // same page before comparing.
  const TCodePage& cyrillic = TCodePage::Get(1251);
  EXPECT_EQ(cyrillic.ToUtf8(book.Text),
            "Вначале сотворил Бог небо и землю.\nЗемля же была безвидна и пуста.\n");
  EXPECT_EQ(cyrillic.ToUtf8(book.Title), "Бытие");
  EXPECT_EQ(TDocFile::CreateFromFile(Fixture("mobi-cyrillic.mobi"))->TextCodePage, 1251);
}

TEST(MobiBook, OpensAsADocumentNamedByItsTitle) {
  auto doc = TDocFile::CreateFromFile(Fixture("mobi.mobi"));
  EXPECT_EQ(doc->Kind, TDocKind::Mobi);
  EXPECT_EQ(doc->Header.Name, "The First Book");
  std::string pieces;
  doc->ReadTextChunks([&](std::string_view piece) { pieces += piece; });
  const std::string display = doc->ReadText();
  // Joining the pieces must give exactly what ReadText returns, wherever the cuts between them
  // fall.
  EXPECT_EQ(pieces, display);
  EXPECT_EQ(display.substr(0, 9), "Genesis\r\n");
  // Display text ends lines with CR LF. The stored text has five line feeds, and each gains one
  // byte.
  EXPECT_EQ(display.size(), kText.size() + 5);
}

TEST(MobiBook, DrmAndDamageAreRefusedWithTheirReason) {
  EXPECT_EQ(Failure([] { TDocFile::CreateFromFile(Fixture("mobi-drm.mobi")); }), kMobiDrmMessage);
  EXPECT_EQ(Failure([] { TDocFile::CreateFromFile(Fixture("mobi-truncated.mobi")); }),
            "Not a readable Mobipocket book: its record list is corrupt");
  // Empty input must be an error too; its wording is left open.
  EXPECT_NE(Failure([] { ReadMobiBytes(""); }), "(no error)");
}
