/*
 * Turns the bytes of a Mobipocket book into plain text in a single-byte or other supported code
 * page, with a title to match. ReadMobiBytes checks the record list, lets libmobi load the book
 * from memory and passes the result to ReadLoaded, which refuses encrypted books and has the raw
 * markup dumped. The markup is brought to UTF-8, stripped by MobiMarkupText through a
 * TTextBuilder, and then converted into the code page that loses the fewest characters. The order
 * matters: the record list must be checked before libmobi sees the bytes, and the markup must be
 * UTF-8 before its character references are resolved. Failures found here leave as
 * EInvalidDocFile.
 */
#include "ebook/MobiBook.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ebook/DocFile.h"
#include "ebook/MobiLibrary.h"
#include "util/Ascii.h"
#include "util/ByteReader.h"
#include "util/CodePage.h"
#include "util/SafeFile.h"

namespace qm {

const char kMobiDrmMessage[] =
    "The Mobipocket book is protected by DRM (copy protection) and cannot be opened";

namespace {

// In bytes, the same limit TDocFile::CreateNew cuts a title to.
constexpr size_t kTitleLength = 31;

struct TMobiFree {
  void operator()(MOBIData* m) const { MobiLibrary().Free(m); }
};
using TMobiData = std::unique_ptr<MOBIData, TMobiFree>;

[[noreturn]] void Refuse(const std::string& why) {
  throw EInvalidDocFile("Not a readable Mobipocket book: " + why);
}

std::string LoadError(MOBI_RET status) {
  switch (status) {
    case MOBI_DATA_CORRUPT:
      return "its data is corrupt";
    case MOBI_FILE_UNSUPPORTED:
      return "libmobi does not support this kind of book";
    case MOBI_MALLOC_FAILED:
      return "out of memory";
    default:
      return "libmobi error " + std::to_string(static_cast<int>(status));
  }
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The tag's name in small letters, "/p" for an end tag.
std::string TagName(std::string_view tag) {
  // A slash counts only in first place; a later one ends the name, so "BR/" gives "br" and "/P
  // class" gives "/p".
  size_t i = 0;
  std::string name;
  if (i < tag.size() && tag[i] == '/') name += tag[i++];
  while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '/' && tag[i] != '>')
    name += static_cast<char>(LowerAscii(tag[i++]));
  return name;
}

// Expects a name in small letters without its slash; the caller strips it, so a block's start tag
// and end tag both end a line.
bool EndsLine(std::string_view name) {
  static constexpr std::array<std::string_view, 22> kBlocks = {"p",
                                                               "div",
                                                               "h1",
                                                               "h2",
                                                               "h3",
                                                               "h4",
                                                               "h5",
                                                               "h6",
                                                               "li",
                                                               "tr",
                                                               "ul",
                                                               "ol",
                                                               "dl",
                                                               "dt",
                                                               "dd",
                                                               "pre",
                                                               "table",
                                                               "blockquote",
                                                               "mbp:pagebreak",
                                                               "hr",
                                                               "center",
                                                               "address"};
  for (const std::string_view block : kBlocks)
    if (name == block) return true;
  return false;
}

// Names are compared with case. An unknown one gives 0, which leaves the reference in the text as
// it was written.
char32_t NamedCharacter(std::string_view name) {
  struct TEntity {
    std::string_view Name;
    char32_t Code;
  };
  static constexpr TEntity kEntities[] = {
      {"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
      {"apos", '\''},     {"nbsp", 0xA0},    {"shy", 0xAD},     {"copy", 0xA9},
      {"reg", 0xAE},      {"trade", 0x2122}, {"mdash", 0x2014}, {"ndash", 0x2013},
      {"hellip", 0x2026}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
      {"rdquo", 0x201D},  {"laquo", 0xAB},   {"raquo", 0xBB},   {"bull", 0x2022},
      {"middot", 0xB7},   {"deg", 0xB0},     {"eacute", 0xE9},  {"egrave", 0xE8},
      {"agrave", 0xE0},   {"aacute", 0xE1},  {"uuml", 0xFC},    {"ouml", 0xF6},
      {"auml", 0xE4},     {"szlig", 0xDF},   {"ccedil", 0xE7},  {"euro", 0x20AC}};
  for (const TEntity& e : kEntities)
    if (e.Name == name) return e.Code;
  return 0;
}

// The character a reference "&...;" at the start of `text` stands for, and its length; 0 when
// it is none.
char32_t CharacterReference(std::string_view text, size_t& length) {
  const size_t end = text.find(';');
  // The body must have one to nine characters, so a stray ampersand with a semicolon far behind it
  // stays plain text.
  if (end == std::string_view::npos || end < 2 || end > 10) return 0;
  const std::string_view body = text.substr(1, end - 1);
  char32_t code = 0;
  if (body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string digits(body.substr(hex ? 2 : 1));
    if (digits.empty()) return 0;
    char* stop = nullptr;
    // "&#x2014;" leaves the digits "2014", read in base 16. Anything strtoul stops at before the
    // end voids the reference, as do zero, values past Unicode's last code point and the
    // surrogates, which UTF-8 cannot carry.
    const unsigned long value = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
    if (*stop != '\0' || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
      return 0;
    code = static_cast<char32_t>(value);
  } else {
    code = NamedCharacter(body);
  }
  // The length is set only on success; a caller must test the code before using it.
  if (code != 0) length = end + 1;
  return code;
}

// Builds the text: white space collapses, and a line ends only once for a block.
class TTextBuilder {
 public:
  // A blank is only remembered here and written when something visible follows. Blanks at the
  // start of the text or of a line are therefore dropped, and so are those before a line break,
  // while "a", three blanks and "b" give "a b". A no-break space is not a blank here and is kept.
  void Character(char32_t c) {
    if (c == ' ') {
      space_ = !out_.empty() && out_.back() != '\n';
      return;
    }
    if (space_) out_ += ' ';
    space_ = false;
    AppendUtf8(c, out_);
  }
  // Takes the text's bytes as they come, so a UTF-8 sequence passes through whole, one byte at a
  // time.
  void Byte(char c) {
    if (space_) out_ += ' ';
    space_ = false;
    out_ += c;
  }
  // Unlike EndBlock, this adds a line end unconditionally: two "br" tags in a row leave an empty
  // line.
  void LineBreak() {
    space_ = false;
    out_ += '\n';
  }
  void EndBlock() {
    if (!out_.empty() && out_.back() != '\n') LineBreak();
    space_ = false;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  bool space_ = false;
};

}  // namespace

// Makes one forward pass over UTF-8 markup. "<p>A&amp;B</p><p>C" gives "A&B", a line end, "C" and
// a line end: the second "<p>" adds nothing because the line has already ended. A comment or tag
// that is never closed takes the rest of the markup with it.
std::string MobiMarkupText(std::string_view markup) {
  TTextBuilder text;
  std::string skip_until;  // the end tag that closes head, style or script
  size_t i = 0;
  while (i < markup.size()) {
    const char c = markup[i];
    if (c == '<') {
      if (markup.substr(i, 4) == "<!--") {
        const size_t end = markup.find("-->", i + 4);
        i = end == std::string_view::npos ? markup.size() : end + 3;
        continue;
      }
      const size_t end = markup.find('>', i);
      const std::string_view tag =
          markup.substr(i + 1, (end == std::string_view::npos ? markup.size() : end) - i - 1);
      i = end == std::string_view::npos ? markup.size() : end + 1;
      const std::string name = TagName(tag);
      // While skipping, only the matching end tag has an effect; other tags neither break lines
      // nor start another skip.
      if (!skip_until.empty()) {
        if (name == skip_until) skip_until.clear();
        continue;
      }
      if (name == "head" || name == "style" || name == "script") {
        // A self-closed tag such as "<script/>" has no end tag to wait for, so it must not start a
        // skip.
        if (tag.empty() || tag.back() != '/') skip_until = "/" + name;
      } else if (name == "br") {
        text.LineBreak();
      } else {
        // For an empty name, name[0] is the string's closing zero, so this is well defined and the
        // empty result is ignored below.
        const std::string_view bare = std::string_view(name).substr(name[0] == '/' ? 1 : 0);
        if (!bare.empty() && EndsLine(bare)) text.EndBlock();
      }
      continue;
    }
    ++i;
    if (!skip_until.empty()) continue;
    if (IsSpace(c)) {
      text.Character(' ');
    } else if (c == '&') {
      size_t length = 0;
      // The index has already moved past the ampersand, hence the step back by one here and the
      // length less one below. With "&lt;" at 10, i is 11, the length is 4 and reading goes on at
      // 14.
      const char32_t code = CharacterReference(markup.substr(i - 1), length);
      if (code == 0) {
        text.Byte(c);
      } else {
        // A soft hyphen is no text; a control character stands for white space.
        if (code != 0xAD) text.Character(code < 0x20 ? char32_t{' '} : code);
        i += length - 1;
      }
    } else {
      text.Byte(c);
    }
  }
  text.EndBlock();
  return text.Take();
}

namespace {

// The record list lies within the file and its offsets never fall back.
bool RecordListSound(std::string_view bytes) {
  if (bytes.size() < kPDBHeaderSize) return false;
  TByteReader in(bytes);
  in.Seek(76);
  const size_t count = in.U16BE();
  // Starting from the end of the list keeps the first record from overlapping it. Equal offsets
  // pass, as an empty record, and so does an offset equal to the file's size.
  uint64_t last = kPDBHeaderSize + uint64_t{kPDBRecordEntrySize} * count;
  if (last > bytes.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t offset = in.U32BE();
    in.Skip(4);
    if (offset < last || offset > bytes.size()) return false;
    last = offset;
  }
  return in.ok();
}

TMobiBook ReadLoaded(const TMobiLibrary& mobi, MOBIData* m, MOBI_RET loaded) {
  if (loaded == MOBI_FILE_ENCRYPTED) throw EInvalidDocFile(kMobiDrmMessage);
  if (loaded != MOBI_SUCCESS) Refuse(LoadError(loaded));
  // A load that succeeds can still yield an encrypted book, so the flag is tested besides the
  // load's status.
  if (mobi.IsEncrypted(m)) throw EInvalidDocFile(kMobiDrmMessage);
  // A book made for both kinds of reader is read as the older kind, whose markup is one flow.
  if (mobi.IsHybrid(m)) mobi.ParseKf7(m);
  // Into a stream that grows with what the records hold: the size the header declares may be
  // damaged, and a buffer of it could take gigabytes.
  char* dumped = nullptr;
  size_t length = 0;
  FILE* sink = open_memstream(&dumped, &length);
  if (!sink) Refuse("out of memory");
  const MOBI_RET status = mobi.DumpRawml(m, sink);
  // Closing the stream is what makes the buffer and its length final, so neither may be read
  // before this.
  std::fclose(sink);
  std::string markup(dumped ? dumped : "", dumped ? length : 0);
  // The buffer is freed before the status is tested, because Refuse throws.
  std::free(dumped);
  if (status != MOBI_SUCCESS) Refuse(LoadError(status));
  if (markup.empty()) Refuse("it holds no text");

  const TCodePage& western = TCodePage::Get(kDefaultCodePage);
  // A missing header or encoding field counts as not UTF-8. Such markup is converted from the
  // default code page, since MobiMarkupText adds the characters of references as UTF-8.
  const bool utf8 = m->mh && m->mh->text_encoding && *m->mh->text_encoding == MOBI_UTF8;
  if (!utf8) markup = western.ToUtf8(markup);
  const std::string text = MobiMarkupText(markup);
  // A UTF-8 book's text goes into the first code page that holds all of it, 1252 first, or
  // else the one that holds most; a book in 1252 stays in it.
  TMobiBook book;
  bool chosen = false;
  // A book that is not UTF-8 tries this page alone; a reference in it may still name a character
  // the page lacks, which is then counted in Unencodable.
  std::vector<int> order = {kDefaultCodePage};
  if (utf8)
    for (const int number : SupportedCodePages())
      if (number != kDefaultCodePage) order.push_back(number);
  for (const int number : order) {
    const TCodePage& code_page = TCodePage::Get(number);
    std::string bytes;
    TUnencodable unencodable;
    if (!code_page.FromUtf8(text, bytes, unencodable)) Refuse("its text is not valid UTF-8");
    // Only a strictly smaller loss replaces the choice, so on a tie the earlier page stays: losses
    // of 5, 2 and 2 pick the second page.
    if (!chosen || unencodable.Count < book.Unencodable) {
      book.Text = std::move(bytes);
      book.Unencodable = unencodable.Count;
      book.CodePage = number;
      chosen = true;
    }
    if (book.Unencodable == 0) break;
  }

  const TCodePage& code_page = TCodePage::Get(book.CodePage);
  std::string title;
  if (char* t = mobi.MetaGetTitle(m)) {
    title = t;
    std::free(t);
  }
  // Characters lost from the title do not influence the choice of page, which the text alone
  // decides. A title that is not valid UTF-8 keeps its bytes as they are.
  TUnencodable ignored;
  if (!code_page.FromUtf8(title, book.Title, ignored)) book.Title = title;
  book.Title.resize(code_page.WholeCharactersWithin(book.Title, kTitleLength));
  return book;
}

}  // namespace

TMobiBook ReadMobiFile(const std::string& path) {
  return ReadMobiBytes(ReadFileBytes(path));
}

TMobiBook ReadMobiBytes(std::string_view bytes) {
  // libmobi takes a record's size from the offsets as they come and asks for that much memory,
  // gigabytes for offsets that fall back: the list is checked here first.
  if (!RecordListSound(bytes)) Refuse("its record list is corrupt");
  const TMobiLibrary& mobi = MobiLibrary();
  TMobiData m(mobi.Init());
  if (!m) Refuse("out of memory");
  // fmemopen takes a writable buffer, so the stream reads from a copy, which must outlive it. The
  // stream is closed before the load's status is examined, so that a refusal cannot leak it; the
  // book itself is freed by its owner.
  std::string copy(bytes);
  FILE* stream = fmemopen(copy.data(), copy.size(), "rb");
  if (!stream) Refuse("out of memory");
  const MOBI_RET loaded = mobi.LoadFile(m.get(), stream);
  std::fclose(stream);
  return ReadLoaded(mobi, m.get(), loaded);
}

}  // namespace qm
