/*
 * Holds CompressRecord and the decoder builds to fixed examples, to slow reference versions and to
 * each other. The reference encoder works in two passes: the first turns text into plain bytes,
 * space pairs, copies and one-byte escapes, and the second joins neighbouring escapes into runs.
 * TPieceMaker supplies seeded random text for the comparison with the reference encoder and for
 * round trips. The decoder tests run once for each entry of DecoderBuilds(), through a fixture
 * whose methods send calls to the build under test, and their random records are also judged by
 * fuzz::ReferenceDecode.
 */
#include "ebook/DocCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ebook/DocDecoders.h"
#include "fuzz/DocCodecReference.h"
#include "util/Exception.h"

namespace qm {
namespace {

// ---------------------------------------------------------------------------------------------
// The reference encoder: the test-string walk and the merging pass, transcribed step by step
// with plain forward scanning and no cleverness, so that the fast encoder can be held to it.

// A zero byte is escaped so that it survives: written plain, it would decode as a space.
void PutPlain(std::string& work, uint8_t c) {
  if (c >= 0x09 && c <= 0x7F) {
    work += static_cast<char>(c);
  } else {
    // An escape is a run of one, the count 1 and then the byte: 0xE9 becomes 01 E9.
    // ReferenceMergingPass raises the count later.
    work += '\x01';
    work += static_cast<char>(c);
  }
}

// Holds a space back until the next byte is known, since the two may fit in one. For " x" the x,
// 0x78, is written as 0xF8; for " 1" the 0x31 is below 0x40, so both bytes are written out. A
// second space also writes both and leaves nothing pending, so in "a  b" the b is not paired. The
// caller must write out a space still pending before a copy and at the end.
void PutByte(std::string& work, bool& space_pending, uint8_t c) {
  if (space_pending) {
    space_pending = false;
    if (c >= 0x40 && c <= 0x7F) {
      work += static_cast<char>(c ^ 0x80);
    } else {
      work += ' ';
      PutPlain(work, c);
    }
  } else if (c == ' ') {
    space_pending = true;
  } else {
    PutPlain(work, c);
  }
}

// The test string is s[head, tail). It grows by a byte for as long as it also occurs earlier in
// the window, and from remembers where the last successful search found it. When the growth stops,
// all but its last byte is known to match at from, and that part becomes a copy if it has at least
// three bytes. Otherwise one byte is written and the search starts again.
std::string ReferenceFirstPass(std::string_view s) {
  const size_t n = s.size();
  std::string work;
  size_t head = 0, tail = 1, from = 0;
  bool space_pending = false;
  while (head < n) {
    // The distance has eleven bits in a copy token, so nothing more than 2047 bytes back may be
    // used.
    if (head - from > 2047) from = head - 2047;
    const size_t length = tail - head;
    const std::string_view test = s.substr(head, length);
    // A longer test string cannot occur before the leftmost place of its own beginning, so the
    // search resumes at from and still finds the leftmost match.
    size_t p = from;
    while (s.substr(p, length) != test) ++p;  // stops at head at the latest
    // A copy holds at most ten bytes, so a string of eleven goes to the other branch even when it
    // was found, with from still at the match for ten. The tail < n condition keeps the last byte
    // of the piece out of every copy: "abcabc" stays literal, while "abcdabcd" copies "abc" and
    // writes the final d.
    if (p < head && length <= 10 && tail < n) {
      from = p;
    } else {
      if (length < 4) {
        PutByte(work, space_pending, static_cast<uint8_t>(s[head]));
        ++head;
      } else {
        if (space_pending) {
          work += ' ';
          space_pending = false;
        }
        const size_t distance = head - from, copy_length = length - 1;
        // Distance in the upper bits, length less three in the lower three. In "abcabcabcabc" the
        // copy has distance 3 and length 8, so w is 3 * 8 + 5 = 29 and the token is 80 1D.
        const size_t w = distance * 8 + (copy_length - 3);
        work += static_cast<char>(0x80 + (w >> 8));
        work += static_cast<char>(w & 0xFF);
        // The last byte of the test string was not part of the match, so it begins the next one.
        head = tail - 1;
      }
      // The old match belongs to the previous head; the new one has to search its whole window.
      from = 0;
    }
    if (tail < n) ++tail;
  }
  if (space_pending) work += ' ';
  return work;
}

std::string ReferenceMergingPass(const std::string& work) {
  std::string out;
  size_t i = 0;
  while (i < work.size()) {
    const auto c = static_cast<uint8_t>(work[i]);
    // Both bytes of a copy are taken together, because the second can be 0x01 and would otherwise
    // be read as an escape.
    if (c >= 0x80 && c <= 0xBF) {
      out += work.substr(i, 2);
      i += 2;
    } else if (c == 0x01) {
      const size_t count_at = out.size();
      out += '\x01';
      out += work[i + 1];
      i += 2;
      // The count already written is raised in place, up to eight. Nine escaped bytes C0 to C8
      // therefore give 08 with eight bytes, then 01 C8. Any other token between two escapes, even
      // a plain space, ends the run.
      while (i < work.size() && work[i] == '\x01' && out[count_at] < 8) {
        ++out[count_at];
        out += work[i + 1];
        i += 2;
      }
    } else {
      out += work[i];
      ++i;
    }
  }
  return out;
}

std::string ReferenceCompress(std::string_view piece) {
  return ReferenceMergingPass(ReferenceFirstPass(piece));
}

// ---------------------------------------------------------------------------------------------

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string Hex(std::string_view s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    // Where char is signed, a high byte would be negative and index outside the digits.
    const auto c = static_cast<uint8_t>(ch);
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in void
// functions.
std::string Decode(std::string_view record, size_t capacity = kDocRecordSize) {
  std::string out;
  EXPECT_TRUE(DecodeRecordInto(record, capacity, out)) << Hex(record);
  return out;
}

struct TEncodingCase {
  const char* what;
  std::string piece;
  std::string encoded;
};

// In the run of twenty a's, the first is literal, 80 0F copies ten from distance 1, and 80 5D
// copies eight from distance 11: the search takes the leftmost match, at the start of the piece,
// not the nearest. The last a is literal again.
TEST(CompressRecordTest, EncodesTheKnownExamples) {
  const std::vector<TEncodingCase> cases = {
      {"sentence with repeats", "the cat sat on the mat",
       Bytes({0x74, 0x68, 0x65, 0xE3, 0x61, 0x74, 0xF3, 0x80, 0x20, 0x6F, 0x6E, 0x20, 0x80, 0x79,
              0x6D, 0x61, 0x74})},
      {"overlapping copy", "abcabcabcabc", Bytes({0x61, 0x62, 0x63, 0x80, 0x1D, 0x63})},
      {"leftmost occurrence wins", std::string(20, 'a'),
       Bytes({0x61, 0x80, 0x0F, 0x80, 0x5D, 0x61})},
      {"repeat reaching the end stays literal", "abcabc", "abcabc"},
      {"last byte never copied", "abcdabcd", Bytes({0x61, 0x62, 0x63, 0x64, 0x80, 0x20, 0x64})},
      {"space pair", " x", Bytes({0xF8})},
      {"trailing space", "x ", Bytes({0x78, 0x20})},
      {"space pairs in a row", "a b c d e", Bytes({0x61, 0xE2, 0xE3, 0xE4, 0xE5})},
      {"two spaces", "a  b", Bytes({0x61, 0x20, 0x20, 0x62})},
      {"escaped bytes share a run", Bytes({0xE9, 0xE8, 0xE0}), Bytes({0x03, 0xE9, 0xE8, 0xE0})},
      {"ninth escape starts a new run",
       Bytes({0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8}),
       Bytes({0x08, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0x01, 0xC8})},
      {"space before escape ends the run", Bytes({0xE9, 0x20, 0xE9}),
       Bytes({0x01, 0xE9, 0x20, 0x01, 0xE9})},
      {"control byte escaped", Bytes({'a', 0x02, 'b'}), Bytes({0x61, 0x01, 0x02, 0x62})},
      {"one byte", "q", "q"},
      {"one space", " ", " "},
      {"space before a copy stands alone", "xyzw xyzw",
       Bytes({0x78, 0x79, 0x7A, 0x77, 0x20, 0x80, 0x28, 0x77})},
      {"space before a non-letter", " 1", Bytes({0x20, 0x31})},
      {"tab and high bytes", Bytes({0x09, 0x7F, 0x80}), Bytes({0x09, 0x7F, 0x01, 0x80})},
      {"zero byte escaped", Bytes({'a', 0x00, 'b'}), Bytes({0x61, 0x01, 0x00, 0x62})},
      {"zero bytes join neighbouring escapes", Bytes({0xE9, 0x00, 0x00, 0x02}),
       Bytes({0x04, 0xE9, 0x00, 0x00, 0x02})},
      {"space before a zero byte", Bytes({' ', 0x00}), Bytes({0x20, 0x01, 0x00})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is checked against the reference too, so a wrong example or a wrong reference
    // shows up apart from a fault in CompressRecord.
    EXPECT_EQ(Hex(ReferenceCompress(c.piece)), Hex(c.encoded)) << "reference encoder";
    EXPECT_EQ(Hex(CompressRecord(c.piece)), Hex(c.encoded));
    EXPECT_EQ(Hex(Decode(c.encoded)), Hex(c.piece));
  }
}

TEST(CompressRecordTest, CopiesNeverReachPastTheWindow) {
  // The same 12 bytes 2047 and 2048 bytes back: only the nearer one is in reach.
  for (size_t gap : {2047 - 12, 2048 - 12}) {
    SCOPED_TRACE(gap);
    const std::string marker = "QWERTYUIOPAS";
    std::string piece = marker;
    // The filler is lower case only, so the upper-case marker can match nothing but its other
    // copy.
    for (size_t i = 0; i < gap; ++i) piece += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    piece += marker + ".";
    const std::string encoded = CompressRecord(piece);
    EXPECT_EQ(encoded.find("\xBF\xFF") != std::string::npos, gap == 2047 - 12)
        << "a copy of ten bytes from 2047 back";
    EXPECT_EQ(Hex(encoded), Hex(ReferenceCompress(piece)));
    EXPECT_EQ(Decode(CompressRecord(piece)), piece);
  }
}

// Earlier copies of a head's bytes at chosen distances behind it: those more than 2047 back lead
// its chain but are out of reach, however long, and a later head of the same chain starts where
// the first one left off.
TEST(CompressRecordTest, SkipsTheCandidatesThatLeftTheWindow) {
  const std::string marker = "QWERTYUIOP";
  struct TCase {
    const char* what;
    std::vector<std::pair<size_t, size_t>> earlier;  // distance back, bytes of the marker
    size_t distance;                                 // of the copy expected, 0 for none
    size_t length;
  };
  const std::vector<TCase> cases = {
      {"a longer one just out, a shorter one at the edge", {{2048, 10}, {2047, 5}}, 2047, 5},
      {"the longest at the edge", {{2047, 10}, {100, 6}}, 2047, 10},
      {"several out, one in", {{2300, 10}, {2100, 10}, {2048, 10}, {1000, 4}}, 1000, 4},
      {"all out", {{2100, 10}, {2048, 10}}, 0, 0},
      {"in and out alternate in age", {{2049, 10}, {2000, 3}, {1500, 7}, {3, 3}}, 1500, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Further in than the largest distance in the table, 2300, so head - back stays inside the
    // piece.
    const size_t head = 2400;
    std::string piece;
    for (size_t i = 0; i < head + 60; ++i) piece += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    for (const auto& [back, bytes] : c.earlier) piece.replace(head - back, bytes, marker, 0, bytes);
    piece.replace(head, marker.size(), marker);
    // A second head of the same chain, after the first has moved its start.
    piece.replace(head + 40, marker.size(), marker);
    const std::string encoded = CompressRecord(piece);
    EXPECT_EQ(Hex(encoded), Hex(ReferenceCompress(piece)));
    EXPECT_EQ(Decode(encoded), piece);
    if (c.distance != 0) {
      // For distance 2047 and length 5 this is 16376 + 2 = 0x3FFA, so the token looked for is BF
      // FA.
      const size_t w = c.distance << 3 | (c.length - 3);
      EXPECT_NE(encoded.find(Bytes({0x80 | static_cast<int>(w >> 8), static_cast<int>(w & 0xFF)})),
                std::string::npos);
    }
  }
}

TEST(CompressRecordTest, RejectsPiecesLongerThanARecord) {
  // One byte over the limit must throw, while a piece of exactly the limit must still encode and
  // decode back.
  EXPECT_THROW(CompressRecord(std::string(kDocRecordSize + 1, 'a')), Exception);
  EXPECT_EQ(Decode(CompressRecord(std::string(kDocRecordSize, 'a'))),
            std::string(kDocRecordSize, 'a'));
}

// Pieces shaped to exercise every branch of the encoder: words from a small vocabulary (so
// copies of every length and distance occur), runs of one byte, spaces in ones and twos, bytes
// that need escaping, and a tail of random bytes.
class TPieceMaker {
 public:
  // With one standard library the same seed gives the same lengths and text, so a seed named in a
  // failure is enough to repeat it.
  explicit TPieceMaker(uint32_t seed) : rng_(seed) {}

  std::string Make(size_t length) {
    static const std::vector<std::string> words = {
        "the",  "and",  "of",  "to",    "in",   "that", "he",  "shall", "unto", "for",
        "i",    "his",  "a",   "lord",  "they", "be",   "is",  "him",   "not",  "them",
        "it",   "with", "all", "thou",  "thy",  "was",  "god", "which", "my",   "me",
        "said", "but",  "ye",  "their", "have", "will", "thee"};
    const int style = Pick(4);
    std::string s;
    while (s.size() < length) {
      // Style 0, about one piece in four, draws only 0 to 9 and so leaves out cases 10 and 11; the
      // others draw up to 13. Numbers without a case of their own fall to the words, four in ten
      // or six in fourteen.
      switch (Pick(style == 0 ? 10 : 14)) {
        case 0:
          s += std::string(1 + Pick(30), static_cast<char>(Pick(2) ? 'a' : ' '));
          break;
        case 1:
          s += "  ";
          break;
        case 2:
          s += static_cast<char>(0x80 + Pick(128));
          break;
        case 3:
          // These values are run counts in a record, so as text they have to be escaped.
          s += static_cast<char>(1 + Pick(8));
          break;
        case 4:
          s += '\n';
          break;
        case 5:
          // On an empty string Pick would be asked for the impossible range 0 to -1.
          if (!s.empty()) {  // a repeat of something earlier, possibly far back
            const size_t from = Pick(static_cast<int>(s.size()));
            s += s.substr(from, 1 + Pick(24));
          }
          break;
        case 10:
          s += static_cast<char>(Pick(256));
          break;
        case 11:
          s += static_cast<char>(0xC0 + Pick(64));
          break;
        default:
          s += words[Pick(static_cast<int>(words.size()))];
          s += Pick(8) ? " " : ", ";
          // Now and then overwrites the byte before the final space, the word's last letter or the
          // comma, with one that needs escaping. The shortest word and its space make two bytes,
          // so the index is valid.
          if (Pick(12) == 0) s[s.size() - 2] = static_cast<char>(0xE0 + Pick(32));
      }
    }
    // The loop ends at or beyond the length, so this only cuts and never pads with zeros.
    s.resize(length);
    return s;
  }

  // Never zero. Tiny, short and nearly full pieces each get a share of their own, since even
  // lengths alone would seldom reach the edges.
  size_t Length() {
    switch (Pick(4)) {
      case 0:
        return 1 + Pick(16);
      case 1:
        return 1 + Pick(300);
      case 2:
        return 4096 - Pick(16);
      default:
        return 1 + Pick(4096);
    }
  }

 private:
  // The distribution includes both bounds, so n must be at least 1 and the result is below n.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::mt19937 rng_;
};

TEST(CompressRecordTest, MatchesTheReferenceWalkOnGeneratedPieces) {
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    TPieceMaker maker(seed);
    const std::string piece = maker.Make(maker.Length());
    const std::string expected = ReferenceCompress(piece);
    const std::string actual = CompressRecord(piece);
    ASSERT_EQ(actual, expected) << "seed " << seed << ", " << piece.size() << " bytes";
  }
}

TEST(CompressRecordTest, MatchesTheReferenceWalkOnHighlyRepetitivePieces) {
  // Few distinct bytes make long hash chains and many equally long candidates.
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const int alphabet = 1 + round % 4;
    const size_t length = 1 + rng() % 4096;
    std::string piece;
    // The alphabet grows from spaces alone to space, a, b and an escaped byte, so pending spaces
    // and escape runs meet the long matches too.
    for (size_t i = 0; i < length; ++i) piece += " ab\xE9"[rng() % alphabet];
    ASSERT_EQ(CompressRecord(piece), ReferenceCompress(piece)) << "round " << round;
  }
}

// ---------------------------------------------------------------------------------------------

}  // namespace

namespace doc_decoders {
// Has to stand in the type's own namespace for GoogleTest to find it, which is why the unnamed
// namespace is closed and opened again around it.
void PrintTo(const TDecoderBuild& build, std::ostream* os) {
  *os << build.Name;
}
}  // namespace doc_decoders

namespace {

// Each build of the decoder, held to the same cases; the wide one only where it runs.
class DecodeRecordTest : public testing::TestWithParam<doc_decoders::TDecoderBuild> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so an unsupported build is never called.
    if (!GetParam().Runs)
      GTEST_SKIP() << "this processor cannot run the " << GetParam().Name << " decoder";
  }
  // This method and the two below hide the free functions of the same names, so a plain call in a
  // test body reaches the build given by the parameter.
  bool DecodeRecordInto(std::string_view record, size_t capacity, std::string& out) const {
    return GetParam().DecodeRecordInto(record, capacity, out);
  }
  TRecordMeasure MeasureRecord(std::string_view record) const {
    return GetParam().MeasureRecord(record);
  }
  std::string Decode(std::string_view record, size_t capacity = kDocRecordSize) const {
    std::string out;
    EXPECT_TRUE(DecodeRecordInto(record, capacity, out)) << Hex(record);
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Builds, DecodeRecordTest, testing::ValuesIn(doc_decoders::DecoderBuilds()),
                         [](const testing::TestParamInfo<doc_decoders::TDecoderBuild>& info) {
                           // The name becomes part of the test's name, so it must be unique among
                           // the builds and made of letters, digits and underscores.
                           return info.param.Name;
                         });

TEST_P(DecodeRecordTest, DecodesEachKindOfToken) {
  // The copies here have length 10. The byte 0x47 is 8 * 8 + 7, distance 8, so eight letters are
  // repeated and then the first two of the copy itself; 0x1F is 3 * 8 + 7, distance 3.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Bytes({0x00}), " "},
      {Bytes({0xC1}), " A"},
      {Bytes({0x61, 0x80, 0x0F}), std::string(11, 'a')},
      {Bytes({0x03, 0x00, 0xFF, 0x80}), Bytes({0x00, 0xFF, 0x80})},
      {Bytes({0x09, 0x7F}), Bytes({0x09, 0x7F})},
      // Distances of 8 to 16 move eight bytes at a time over bytes being written.
      {Bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x80, 0x47}), "abcdefghabcdefghab"},
      {"abcdefghijkl" + Bytes({0x80, 0x67}), "abcdefghijklabcdefghij"},
      {"abcdefghijklmnop" + Bytes({0x80, 0x87}), "abcdefghijklmnopabcdefghij"},
      {"abc" + Bytes({0x80, 0x1F}), "abcabcabcabca"},
      {"the cat sat on the mat", "the cat sat on the mat"},
  };
  for (const auto& [record, text] : cases) EXPECT_EQ(Decode(record), text) << Hex(record);
}

TEST_P(DecodeRecordTest, AppendsAndGrowsPastTheAnnouncedSize) {
  std::string text;
  while (text.size() < 5000) text += "and the earth was without form, and void; ";
  text.resize(5000);
  std::string record;
  for (size_t at = 0; at < text.size(); at += kDocRecordSize)
    record += CompressRecord(text.substr(at, kDocRecordSize));
  // Two records' tokens joined decode as one record longer than the announced size.
  std::string out = "before:";
  ASSERT_TRUE(DecodeRecordInto(record, kDocRecordSize, out));
  EXPECT_EQ(out, "before:" + text);
  // An announced size of 0 must not limit the result: one a, ten copied and 4000 literals give
  // 4011 bytes.
  EXPECT_EQ(Decode(Bytes({0x80, 0x0F}).insert(0, "a") + std::string(4000, 'x'), 0),
            std::string(11, 'a') + std::string(4000, 'x'));
}

TEST_P(DecodeRecordTest, RejectsDamagedRecords) {
  // The distances are judged against the three letters before them: 80 02 has distance 0, and 80
  // 20 has distance 4, one more than there is.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"back-reference cut short", "abc" + Bytes({0x80})},
      {"literal run past the end", Bytes({0x05, 'a', 'b'})},
      {"literal run of eight with seven bytes", Bytes({0x08, 1, 2, 3, 4, 5, 6, 7})},
      {"distance zero", "abc" + Bytes({0x80, 0x02})},
      {"reaching before the record", "abc" + Bytes({0x80, 0x20})},
      {"back-reference first", Bytes({0x80, 0x08})},
      {"far distance", "abcdefgh" + Bytes({0xBF, 0xFF})},
  };
  for (const auto& [what, record] : cases) {
    std::string out = "kept";
    EXPECT_FALSE(DecodeRecordInto(record, kDocRecordSize, out)) << what;
    // Only the first four bytes are compared, since text decoded ahead of the damage may follow
    // them.
    EXPECT_EQ(out.substr(0, 4), "kept") << what;
  }
  // Earlier output does not count as part of this record.
  std::string out = "0123456789";
  // The token 80 10 has distance 2, but this record has produced only one byte. Counting the ten
  // digits already in out would wrongly accept it.
  EXPECT_FALSE(DecodeRecordInto(Bytes({'a', 0x80, 0x10}), kDocRecordSize, out));
}

TEST_P(DecodeRecordTest, DecodesAndMeasuresArbitraryBytesAsTheReferenceDoes) {
  // Damaged records of every shape, and records of one kind of token each so that every kind
  // meets every position of the decoder's blocks: the result and the text kept are the
  // reference decoder's, whatever the size announced, and so are the length and the damaged
  // token MeasureRecord finds.
  std::mt19937 rng(99);
  const std::string good = CompressRecord(TPieceMaker(5).Make(4096));
  const std::string tokens[] = {"a",
                                Bytes({0xE1}),
                                Bytes({0x80, 0x58}),
                                Bytes({0x80, 0x47}),
                                Bytes({0x80, 0x82}),
                                Bytes({0x02, 0xC1, 0x80}),
                                Bytes({0x00})};
  for (int round = 0; round < 6000; ++round) {
    std::string record;
    switch (round % 3) {
      case 0:
        record.resize(rng() % 300);
        for (char& c : record) c = static_cast<char>(rng());
        break;
      case 1:
        record = good.substr(0, rng() % (good.size() + 1));
        // The test for an empty record also guards the remainder below against a division by zero.
        for (int pokes = 1 + rng() % 4; pokes > 0 && !record.empty(); --pokes)
          record[rng() % record.size()] = static_cast<char>(rng());
        break;
      default:
        // At least sixteen bytes come first because the farthest copy among the tokens, 80 82, has
        // distance 16; with fewer it could reach before the record.
        record = std::string(16 + rng() % 64, 'x');
        for (size_t n = rng() % 400; n > 0; --n) record += tokens[rng() % std::size(tokens)];
    }
    // Both outputs start with one byte that is not the record's, so a decoder that overwrites or
    // counts earlier output is caught. The length check below takes that byte off again.
    std::string expected = "x";
    size_t damage_at = 0;
    const bool sound = fuzz::ReferenceDecode(record, expected, damage_at);
    std::string out = "x";
    // The announced size is drawn at random, and the result must be the same for either value.
    ASSERT_EQ(DecodeRecordInto(record, rng() % 2 ? 0 : kDocRecordSize, out), sound)
        << "round " << round << ": " << Hex(record);
    ASSERT_EQ(out, expected) << "round " << round << ": " << Hex(record);
    const TRecordMeasure measure = MeasureRecord(record);
    ASSERT_EQ(measure.Sound, sound) << "round " << round << ": " << Hex(record);
    ASSERT_EQ(measure.Length, expected.size() - 1) << "round " << round << ": " << Hex(record);
    ASSERT_EQ(measure.DamageAt, damage_at) << "round " << round << ": " << Hex(record);
  }
}

// Checks the round trip alone, without the reference encoder, and announces a size of 0 for every
// third seed so that output also has to grow from nothing.
TEST_P(DecodeRecordTest, DecodesEveryGeneratedPieceBackToItself) {
  for (uint32_t seed = 1000; seed < 3000; ++seed) {
    TPieceMaker maker(seed);
    const std::string piece = maker.Make(maker.Length());
    const std::string record = CompressRecord(piece);
    std::string out;
    ASSERT_TRUE(DecodeRecordInto(record, seed % 3 == 0 ? 0 : kDocRecordSize, out))
        << "seed " << seed;
    ASSERT_EQ(out, piece) << "seed " << seed;
  }
}

}  // namespace
}  // namespace qm
