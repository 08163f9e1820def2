/*
 * Checks how LimitBookmarkName and LimitDatabaseName shorten a UTF-8 name until its encoded form
 * fits the code page's byte limit, 16 for bookmarks and 31 for databases. One table feeds both
 * functions, with the kind choosing the function and the limit. Each result is compared as UTF-8
 * text and then measured again in the code page, so the table and the limit check each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/BookmarkNames.h"

using namespace qm;

namespace {

// Joins whole pieces, so a multi-byte UTF-8 character is never split; zero times gives an empty
// string.
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// What the user typed (UTF-8) and what the name keeps: its bytes in the code page, never a
// character cut in two.
TEST(NameLimits, KeepWhatFitsInTheCodePagesBytesInWholeCharacters) {
  enum TKind { kBookmark, kDatabase };
  // In 932, "a" and eight katakana take 1 + 8 * 2 = 17 bytes. Cutting at 16 would halve the last
  // one, so seven stay and the name has 15 bytes.
  struct Case {
    const char* what;
    TKind kind;
    int code_page;
    std::string typed, kept;
    bool truncated;
  } cases[] = {
      {"empty", kBookmark, 1252, "", "", false},
      {"1252: 16 characters fit", kBookmark, 1252, "Sixteen letters!", "Sixteen letters!", false},
      {"1252: the 17th goes", kBookmark, 1252, "Chapter Two starts", "Chapter Two star", true},
      {"1252: a letter with an accent is one byte", kBookmark, 1252, Repeat("é", 17),
       Repeat("é", 16), true},
      {"1252: one '?' for a character it lacks", kBookmark, 1252, "Ωmega and the rest",
       "Ωmega and the re", true},
      {"1250", kBookmark, 1250, "Łódź, Kraków i Gdańsk", "Łódź, Kraków i G", true},
      {"1251: 16 letters fit", kBookmark, 1251, Repeat("Ж", 16), Repeat("Ж", 16), false},
      {"1251", kBookmark, 1251, "Глава первая, в которой", "Глава первая, в ", true},
      {"932: 8 katakana fit", kBookmark, 932, Repeat("ア", 8), Repeat("ア", 8), false},
      {"932: the 9th goes", kBookmark, 932, Repeat("ア", 9), Repeat("ア", 8), true},
      {"932: 15 bytes, not half a character", kBookmark, 932, "a" + Repeat("ア", 8),
       "a" + Repeat("ア", 7), true},
      {"932: a half-width katakana is one byte", kBookmark, 932, Repeat("ｱ", 17), Repeat("ｱ", 16),
       true},
      {"1252: 31 characters fit", kDatabase, 1252, Repeat("x", 31), Repeat("x", 31), false},
      {"1252: the 32nd goes", kDatabase, 1252, Repeat("é", 32), Repeat("é", 31), true},
      {"1251", kDatabase, 1251, Repeat("Книга", 8), Repeat("Книга", 6) + "К", true},
      {"932: 25 katakana are 50 bytes", kDatabase, 932, Repeat("カ", 25), Repeat("カ", 15), true},
      {"932: 31 bytes fit", kDatabase, 932, "a" + Repeat("カ", 15), "a" + Repeat("カ", 15), false},
      {"932: 30 bytes, not half a character", kDatabase, 932, "ab" + Repeat("カ", 15),
       "ab" + Repeat("カ", 14), true},
  };
  for (const Case& c : cases) {
    const TCodePage& code_page = TCodePage::Get(c.code_page);
    const TLimitedName limited = c.kind == kBookmark ? LimitBookmarkName(c.typed, code_page)
                                                     : LimitDatabaseName(c.typed, code_page);
    EXPECT_EQ(limited.Name, c.kept) << c.what;
    EXPECT_EQ(limited.Truncated, c.truncated) << c.what;
    // The database name leaves room for its zero in a 32-byte field.
    const size_t limit = c.kind == kBookmark ? 16 : 31;
    // At most, not equal: short names and cuts before a double-byte character stay below the
    // limit.
    EXPECT_LE(code_page.EncodedSizeOfUtf8(limited.Name), limit) << c.what;
  }
}

}  // namespace
