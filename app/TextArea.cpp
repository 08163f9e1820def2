/*
 * Translates between two ways of counting one text: Qt's document, where a paragraph break is one
 * unit and a character beyond U+FFFF two, and the callers' positions, where they count two and
 * one. Whole texts come in through ShowText, edits through a QTextCursor. The document's change
 * signals look after the shared state: they drop the cached text and its position table and reset
 * the pair counts of edited blocks, which are worked out again when next needed.
 */
#include "app/TextArea.h"

#include <QMimeData>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>

#include "util/Exception.h"
#include "util/SafeFile.h"
#include "util/Utf8.h"

namespace {

using qm::kParagraphSeparator;

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}

bool HoldsPairs(QStringView text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return IsHighSurrogate(c.unicode()); });
}

// A book's bytes to the editor's text: every CR LF, lone CR and lone LF becomes one '\n'. No
// code page has a character beyond U+FFFF.
QString DecodeForEditor(std::string_view bytes, const qm::TCodePage& code_page) {
  // One unit per byte is room enough, since folding line ends only shrinks the text.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
  char16_t* out = begin;
  if (const char16_t* decode = code_page.SingleByteTable()) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (byte == '\r') {
        *out++ = u'\n';
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      } else {
        *out++ = decode[byte];
      }
    }
  } else {
    // A CR or LF is never a trail byte, so line ends are found after decoding.
    const size_t units = code_page.Decode(bytes, begin);
    // Folds line ends in place: `out` never gets ahead of `i`, so no unit is overwritten before it
    // is read. "a", CR, LF, "b" shrinks from four units to three.
    for (size_t i = 0; i < units; ++i) {
      const char16_t unit = begin[i];
      if (unit == u'\r') {
        *out++ = u'\n';
        if (i + 1 < units && begin[i + 1] == u'\n') ++i;
      } else {
        *out++ = unit;
      }
    }
  }
  text.truncate(out - begin);
  return text;
}

// UTF-8 with any line ends to the editor's text.
QString Utf8ForEditor(std::string_view utf8) {
  if (utf8.find('\r') == std::string_view::npos)
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  std::string lf;
  lf.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '\r') {
      lf += utf8[i];
    } else {
      lf += '\n';
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    }
  }
  return QString::fromStdString(lf);
}

// The document's raw text (paragraphs split by U+2029) as UTF-8 with CR LF.
std::string ToUtf8WithCRLF(QStringView text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()) + static_cast<size_t>(text.size()) / 8);
  const char16_t* in = text.utf16();
  const size_t size = static_cast<size_t>(text.size());
  size_t run = 0;  // start of the units not yet written
  // Runs one step past the last unit so that the final run is written too: "ab", U+2029, "c" gives
  // "ab", CR LF, "c".
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && in[i] != kParagraphSeparator) continue;
    qm::AppendUtf8(std::u16string_view(in + run, i - run), out);
    if (i < size) out += "\r\n";
    run = i + 1;
  }
  return out;
}

QTextCursor SelectBetween(QTextDocument* document, int anchor, int position) {
  QTextCursor cursor(document);
  cursor.setPosition(anchor);
  cursor.setPosition(position, QTextCursor::KeepAnchor);
  return cursor;
}

void ReplaceAsOneEdit(QTextCursor& cursor, const QString& text) {
  cursor.beginEditBlock();
  cursor.insertText(text);
  cursor.endEditBlock();
}

// Characters in the first `units` of a block's text.
int CharactersIn(const QString& text, int units) {
  int pairs = 0;
  // The bound leaves out a pair cut in half. For "a", a pair, "b", four units give 3 characters;
  // two units, ending inside the pair, give 2.
  for (int i = 0; i + 1 < units; ++i) {
    if (IsHighSurrogate(text[i].unicode())) {
      ++pairs;
      ++i;
    }
  }
  return units - pairs;
}

// The units of the first `characters` characters of a block's text.
int UnitsOf(const QString& text, int characters) {
  // In "a", a pair, "b", two characters take 3 units. Asking for more characters than there are
  // gives the whole length.
  int i = 0;
  for (int counted = 0; counted < characters && i < text.size(); ++counted)
    i += IsHighSurrogate(text[i].unicode()) && i + 1 < text.size() ? 2 : 1;
  return i;
}

}  // namespace

TTextArea::TTextArea(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetWordWrap(true);
  // The selection keeps its colours when the focus goes elsewhere, so a found piece stays
  // visible while the user works in a panel or dialog.
  QPalette colours = palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setBrush(QPalette::Inactive, role, colours.brush(QPalette::Active, role));
  }
  setPalette(colours);
  // Searches take the whole text at every step; it is built again only after a change.
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    text_cache_.reset();
    positions_.reset();
  });
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { NotePairsFrom(position, added); });
}

// Marks every block as uncounted; PairsOf and PairsBefore do the counting later, on demand. Only
// ShowText turns counting off again, so deleting the last pair leaves it on.
void TTextArea::StartCountingPairs() {
  may_hold_pairs_ = true;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    block.setUserState(-1);
  pairs_before_.assign(1, 0);
}

void TTextArea::NotePairsFrom(int position, int added) {
  if (!may_hold_pairs_) {
    // A deletion cannot bring in a first pair, and ShowText and SetSelText look at their text
    // themselves.
    if (added == 0 || inserting_checked_) return;
    // Typed, pasted or brought back by Undo: look at what came in.
    const QTextCursor cursor = SelectBetween(document(), position, position + added);
    if (HoldsPairs(cursor.selectedText())) StartCountingPairs();
    return;
  }
  const QTextDocument* doc = document();
  QTextBlock block = doc->findBlock(position);
  if (!block.isValid()) block = doc->lastBlock();
  QTextBlock last = doc->findBlock(position + added);
  if (!last.isValid()) last = doc->lastBlock();
  // Entry n sums the blocks before n, so the edited block's own entry still holds and later ones
  // go: an edit in block 5 keeps entries 0 to 5 at most.
  pairs_before_.resize(
      std::min(pairs_before_.size(), static_cast<size_t>(block.blockNumber()) + 1));
  for (;; block = block.next()) {
    block.setUserState(-1);
    if (block == last || !block.isValid()) break;
  }
}

// Counts a block on first request and stores the result in the block itself. Each pair makes the
// text one unit longer than its number of characters, so the difference is the count.
int TTextArea::PairsOf(QTextBlock block) const {
  int pairs = block.userState();
  if (pairs < 0) {
    const QString text = block.text();
    pairs = text.size() - CharactersIn(text, static_cast<int>(text.size()));
    block.setUserState(pairs);
  }
  return pairs;
}

// Extends the sums only as far as asked. With 1, 0 and 2 pairs in three blocks the entries become
// 0, 1, 1, 3. A block number equal to the block count gives the total, here 3, which TextLength
// relies on. Entry 0 is never dropped, so there is a sum to start from.
int TTextArea::PairsBefore(int block_number) const {
  auto counted = static_cast<int>(pairs_before_.size()) - 1;
  if (counted < block_number) {
    for (QTextBlock block = document()->findBlockByNumber(counted);
         block.isValid() && counted < block_number; block = block.next(), ++counted)
      pairs_before_.push_back(pairs_before_.back() + PairsOf(block));
  }
  return pairs_before_[static_cast<size_t>(std::min(block_number, counted))];
}

void TTextArea::ShowText(const QString& text, bool may_hold_pairs) {
  // Both flags are set before setPlainText, so its change signal costs no extra look at the text.
  // Pairs are searched for afterwards, and only if the caller says there may be some.
  may_hold_pairs_ = false;
  inserting_checked_ = true;
  setPlainText(text);
  inserting_checked_ = false;
  if (may_hold_pairs && HoldsPairs(text)) StartCountingPairs();
  document()->setModified(false);
}

const std::string& TTextArea::Text() const {
  if (!text_cache_) text_cache_ = ToUtf8WithCRLF(document()->toRawText());
  return *text_cache_;
}

// The table is built from Text() and dropped by the same signal as the cached text, so the two
// match.
const qm::TTextPositions& TTextArea::Positions() const {
  if (!positions_) positions_.emplace(Text());
  return *positions_;
}

void TTextArea::SetText(std::string_view utf8) {
  ShowText(Utf8ForEditor(utf8), true);
}

void TTextArea::SetTextInCodePage(std::string_view bytes, const qm::TCodePage& code_page) {
  ShowText(DecodeForEditor(bytes, code_page), false);
}

int TTextArea::TextLength() const {
  const QTextDocument* doc = document();
  // characterCount includes Qt's final paragraph mark, hence the first minus one; each break
  // counts one there and needs a second for CR LF. "ab", break, "cd" gives (6 - 1) + (2 - 1) = 6.
  const int length = (doc->characterCount() - 1) + (doc->blockCount() - 1);
  return may_hold_pairs_ ? length - PairsBefore(doc->blockCount()) : length;
}

int TTextArea::Utf8OffsetOf(int position) const {
  return static_cast<int>(Positions().OffsetOf(Text(), static_cast<size_t>(std::max(position, 0))));
}

int TTextArea::PositionOfUtf8(int offset) const {
  return static_cast<int>(Positions().PositionOf(Text(), static_cast<size_t>(std::max(offset, 0))));
}

int TTextArea::CodePageOffsetOf(int position, const qm::TCodePage& code_page) const {
  position = std::clamp(position, 0, TextLength());
  // In a single-byte code page every character, CR and LF included, is one byte, so position and
  // offset are equal.
  if (!code_page.DoubleByte()) return position;
  const std::string_view text = Text();
  return static_cast<int>(
      code_page.EncodedSizeOfUtf8(text.substr(0, static_cast<size_t>(Utf8OffsetOf(position)))));
}

int TTextArea::PositionOfCodePageOffset(int offset, const qm::TCodePage& code_page) const {
  offset = std::max(offset, 0);
  if (!code_page.DoubleByte()) return std::min(offset, TextLength());
  return PositionOfUtf8(
      static_cast<int>(code_page.Utf8PrefixWithin(Text(), static_cast<size_t>(offset))));
}

int TTextArea::SelStart() const {
  return FromDocumentPosition(textCursor().selectionStart());
}

int TTextArea::SelLength() const {
  const QTextCursor cursor = textCursor();
  // Both ends are converted, as a break inside the selection is one unit in the document and two
  // characters here.
  return FromDocumentPosition(cursor.selectionEnd()) -
         FromDocumentPosition(cursor.selectionStart());
}

void TTextArea::SetSelStart(int position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(ToDocumentPosition(position));
  setTextCursor(cursor);
  ensureCursorVisible();
}

void TTextArea::SetSelLength(int length) {
  const int start = SelStart();
  const int end = start + std::clamp(length, 0, TextLength() - start);
  setTextCursor(SelectBetween(document(), ToDocumentPosition(start), ToDocumentPosition(end)));
  ensureCursorVisible();
}

void TTextArea::Select(int start, int length) {
  // The start is clamped first; otherwise the upper bound for the length could fall below 0, which
  // std::clamp does not allow.
  start = std::clamp(start, 0, TextLength());
  const int end = start + std::clamp(length, 0, TextLength() - start);
  setTextCursor(SelectBetween(document(), ToDocumentPosition(start), ToDocumentPosition(end)));
  ensureCursorVisible();
}

std::string TTextArea::SelText() const {
  return ToUtf8WithCRLF(textCursor().selectedText());
}

void TTextArea::SetSelText(std::string_view utf8) {
  QTextCursor cursor = textCursor();
  const QString text = Utf8ForEditor(utf8);
  // A large insertion (Replace All) is looked at here, once, rather than read back.
  if (!may_hold_pairs_ && HoldsPairs(text)) StartCountingPairs();
  // While counting is off, this keeps NotePairsFrom from reading the insertion back; while it is
  // on, the changed blocks are marked uncounted as usual.
  inserting_checked_ = true;
  ReplaceAsOneEdit(cursor, text);
  inserting_checked_ = false;
  setTextCursor(cursor);
  ensureCursorVisible();
}

bool TTextArea::Modified() const {
  return document()->isModified();
}

void TTextArea::SetModified(bool modified) {
  document()->setModified(modified);
}

void TTextArea::SetReadOnly(bool read_only) {
  setReadOnly(read_only);
  // setReadOnly sets the interaction flags itself, so the keyboard flag has to be added after it
  // or it would be lost.
  if (read_only) {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
}

QColor TTextArea::TextColor() const {
  return palette().color(QPalette::Text);
}

void TTextArea::SetTextColor(const QColor& color) {
  QPalette colours = palette();
  colours.setColor(QPalette::Text, color);
  setPalette(colours);
}

QColor TTextArea::BackgroundColor() const {
  return palette().color(QPalette::Base);
}

void TTextArea::SetBackgroundColor(const QColor& color) {
  QPalette colours = palette();
  colours.setColor(QPalette::Base, color);
  setPalette(colours);
}

void TTextArea::SetWordWrap(bool on) {
  setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

bool TTextArea::WordWrap() const {
  return lineWrapMode() != QPlainTextEdit::NoWrap;
}

int TTextArea::LineCount() const {
  // The empty paragraph after a final line end is no line of its own.
  const QTextDocument* doc = document();
  // A block's length includes its break, so 1 means empty. "a" with a line end is two blocks and
  // one line; an empty text has no lines.
  return doc->blockCount() - (doc->lastBlock().length() <= 1 ? 1 : 0);
}

QTextBlock TTextArea::LineBlock(int index) const {
  if (index < 0 || index >= LineCount()) qm::ThrowListIndexError(index);
  return document()->findBlockByNumber(index);
}

std::string TTextArea::Line(int index) const {
  return LineBlock(index).text().toStdString();
}

void TTextArea::SetLine(int index, std::string_view utf8) {
  const QTextBlock block = LineBlock(index);
  const int start = block.position();
  // The last unit of the block's length is its break, which stays. Line ends inside `utf8` split
  // the line into several.
  QTextCursor cursor = SelectBetween(document(), start, start + block.length() - 1);
  ReplaceAsOneEdit(cursor, Utf8ForEditor(utf8));
}

void TTextArea::DeleteLine(int index) {
  // The line end after the line goes with it; the last line has none, so the one before it
  // stays and the text still ends with a line end.
  const QTextBlock block = LineBlock(index);
  const QTextBlock next = block.next();
  const int end = next.isValid() ? next.position() : block.position() + block.length() - 1;
  QTextCursor cursor = SelectBetween(document(), block.position(), end);
  cursor.removeSelectedText();
}

qm::TTextFileFormat TTextArea::LoadFromFile(const std::string& path,
                                            const qm::TCodePage& code_page) {
  const std::string bytes = qm::ReadFileBytes(path);
  const qm::TTextFileFormat format = qm::DetectTextFileFormat(bytes);
  const std::u16string text = qm::DecodeTextFile(bytes, format, code_page);
  ShowText(
      QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())),
      format.Encoding == qm::TTextEncoding::Utf8);
  return format;
}

void TTextArea::SaveToFile(const std::string& path, const qm::TTextFileFormat& format,
                           const qm::TCodePage& code_page) const {
  // `text` has to outlive the call below, which gets a view of its units. The modified flag is not
  // touched here.
  const QString text = document()->toRawText();
  qm::WriteFileAtomically(path, qm::EncodeTextFile({reinterpret_cast<const char16_t*>(text.utf16()),
                                                    static_cast<size_t>(text.size())},
                                                   format, code_page));
}

qm::TUnencodable TTextArea::FindUnencodable(const qm::TCodePage& code_page) const {
  qm::TUnencodable found = code_page.FindUnencodableUtf8(Text());
  if (found.Count > 0)
    found.FirstAt = static_cast<size_t>(PositionOfUtf8(static_cast<int>(found.FirstAt)));
  return found;
}

int TTextArea::ToDocumentPosition(int position) const {
  // A paragraph's first text position is its document position plus one for each CR before
  // it, which grows with the paragraph number; find the last paragraph starting at or before
  // `position` by halving over paragraph numbers.
  const QTextDocument* doc = document();
  position = std::clamp(position, 0, TextLength());
  // Gives a paragraph's start as a text position: in "ab", break, "cd", paragraph 1 starts at
  // document position 3 and text position 3 + 1 = 4.
  auto text_start = [&](int number) {
    return doc->findBlockByNumber(number).position() + number -
           (may_hold_pairs_ ? PairsBefore(number) : 0);
  };
  int low = 0;
  // Without pairs a text position is never less than its document position.
  int high = may_hold_pairs_
                 ? doc->blockCount() - 1
                 : doc->findBlock(std::min(position, doc->characterCount() - 1)).blockNumber();
  while (low < high) {
    // Rounding up keeps middle above low, so `low = middle` makes progress; rounding down would
    // loop forever at low 0, high 1.
    const int middle = low + (high - low + 1) / 2;
    if (text_start(middle) <= position) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  const QTextBlock block = doc->findBlockByNumber(low);
  int offset = position - text_start(low);
  if (may_hold_pairs_ && PairsOf(block) > 0) offset = UnitsOf(block.text(), offset);
  // In "ab", break, "cd", position 3 lies between CR and LF: paragraph 0, offset 3, cut to 2, the
  // end of "ab".
  return block.position() + std::min(offset, block.length() - 1);
}

// Adds one for each break before the position, then takes off the pairs in earlier blocks and
// those before it in its own. In a pair, "a", break, "b", the "b" is at document position 4, and 4
// + 1 - 1 = 4.
int TTextArea::FromDocumentPosition(int document_position) const {
  const QTextDocument* doc = document();
  const int clamped = std::clamp(document_position, 0, doc->characterCount() - 1);
  const QTextBlock block = doc->findBlock(clamped);
  const int position = clamped + block.blockNumber();
  if (!may_hold_pairs_) return position;
  int inside = clamped - block.position();
  const int pairs_inside = PairsOf(block) > 0 ? inside - CharactersIn(block.text(), inside) : 0;
  return position - PairsBefore(block.blockNumber()) - pairs_inside;
}

void TTextArea::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  // CR LF goes first; replacing single CRs first would turn each CR LF into two line ends.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  insertPlainText(text);
  ensureCursorVisible();
}
