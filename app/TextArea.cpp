#include "app/TextArea.h"

#include <QMimeData>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>

#include "app/CodePage.h"
#include "util/Exception.h"
#include "util/SafeFile.h"

namespace {

using qm::kParagraphSeparator;

// The length of each line of `text` (line ends CR LF, lone CR or lone LF), without its end.
template <typename Unit>
std::vector<int> LineLengths(const Unit* text, size_t size) {
  std::vector<int> lengths;
  size_t start = 0;
  for (size_t i = 0; i < size; ++i) {
    if (text[i] != Unit('\r') && text[i] != Unit('\n')) continue;
    lengths.push_back(static_cast<int>(i - start));
    if (text[i] == Unit('\r') && i + 1 < size && text[i + 1] == Unit('\n')) ++i;
    start = i + 1;
  }
  lengths.push_back(static_cast<int>(size - start));
  return lengths;
}

// Program bytes to the editor's text: every CR LF, lone CR and lone LF becomes one '\n'. In a
// double-byte code page `line_extra`, when given, receives for each line its bytes beyond one
// a character.
QString ToEditorText(std::string_view bytes, std::vector<int>* line_extra = nullptr) {
  const qm::TCodePage& code_page = qm::ActiveCodePage();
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
    // A CR or LF is never a trail byte, so line ends are found after decoding, the same in
    // the bytes as in the characters.
    const size_t units = code_page.Decode(bytes, begin);
    if (line_extra) {
      *line_extra = LineLengths(bytes.data(), bytes.size());
      const std::vector<int> unit_lengths = LineLengths(begin, units);
      for (size_t line = 0; line < line_extra->size(); ++line)
        (*line_extra)[line] -= unit_lengths[line];
    }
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

QString FromUtf16(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The document's raw text (paragraphs split by U+2029) to program bytes with CR LF.
std::string ToProgramBytes(QStringView text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size() + text.count(QChar(kParagraphSeparator))));
  qsizetype run_start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != QChar(kParagraphSeparator)) continue;
    qm::AppendAnsi(text.mid(run_start, i - run_start), bytes);
    if (i < text.size()) bytes += "\r\n";
    run_start = i + 1;
  }
  return bytes;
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
  connect(document(), &QTextDocument::contentsChanged, this, [this] { text_cache_.reset(); });
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { ForgetExtraBytesFrom(position, added); });
}

bool TTextArea::CountsBytes() const {
  const qm::TCodePage& code_page = qm::ActiveCodePage();
  if (!code_page.DoubleByte()) return false;
  if (counted_in_ != &code_page) {
    // Counted in another code page, or never: count again.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
      block.setUserState(-1);
    extra_before_.assign(1, 0);
    counted_in_ = &code_page;
  }
  return true;
}

void TTextArea::ForgetExtraBytesFrom(int position, int added) {
  if (!counted_in_) return;
  const QTextDocument* doc = document();
  QTextBlock block = doc->findBlock(position);
  if (!block.isValid()) block = doc->lastBlock();
  QTextBlock last = doc->findBlock(position + added);
  if (!last.isValid()) last = doc->lastBlock();
  extra_before_.resize(
      std::min(extra_before_.size(), static_cast<size_t>(block.blockNumber()) + 1));
  for (;; block = block.next()) {
    block.setUserState(-1);
    if (block == last || !block.isValid()) break;
  }
}

int TTextArea::ExtraBytesOf(QTextBlock block) const {
  int extra = block.userState();
  if (extra < 0) {
    const QString text = block.text();
    extra = static_cast<int>(qm::ActiveCodePage().EncodedSize(
                qm::Utf16View(text), qm::TCodePage::kQuestionMarkPerUnit)) -
            static_cast<int>(text.size());
    block.setUserState(extra);
  }
  return extra;
}

int TTextArea::ExtraBytesBefore(int block_number) const {
  auto counted = static_cast<int>(extra_before_.size()) - 1;
  if (counted < block_number) {
    for (QTextBlock block = document()->findBlockByNumber(counted);
         block.isValid() && counted < block_number; block = block.next(), ++counted)
      extra_before_.push_back(extra_before_.back() + ExtraBytesOf(block));
  }
  return extra_before_[static_cast<size_t>(std::min(block_number, counted))];
}

const std::string& TTextArea::Text() const {
  // The same characters are other bytes in another code page.
  const qm::TCodePage* code_page = &qm::ActiveCodePage();
  if (!text_cache_ || cached_in_ != code_page) {
    text_cache_ = ToProgramBytes(document()->toRawText());
    cached_in_ = code_page;
  }
  return *text_cache_;
}

void TTextArea::SetText(std::string_view bytes) {
  std::vector<int> line_extra;
  setPlainText(ToEditorText(bytes, &line_extra));
  if (!line_extra.empty()) {
    // Counted while decoding, so no line is read again to count it.
    QTextBlock block = document()->begin();
    for (size_t line = 0; line < line_extra.size() && block.isValid(); ++line, block = block.next())
      block.setUserState(line_extra[line]);
    extra_before_.assign(1, 0);
    counted_in_ = &qm::ActiveCodePage();
  }
  document()->setModified(false);
  file_format_ = qm::TTextFileFormat();
  in_code_page_ = true;
}

int TTextArea::TextLength() const {
  const QTextDocument* doc = document();
  const int length = (doc->characterCount() - 1) + (doc->blockCount() - 1);
  return CountsBytes() ? length + ExtraBytesBefore(doc->blockCount()) : length;
}

int TTextArea::SelStart() const {
  return FromDocumentPosition(textCursor().selectionStart());
}

int TTextArea::SelLength() const {
  const QTextCursor cursor = textCursor();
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
  start = std::clamp(start, 0, TextLength());
  const int end = start + std::clamp(length, 0, TextLength() - start);
  setTextCursor(SelectBetween(document(), ToDocumentPosition(start), ToDocumentPosition(end)));
  ensureCursorVisible();
}

std::string TTextArea::SelText() const {
  return ToProgramBytes(textCursor().selectedText());
}

void TTextArea::SetSelText(std::string_view bytes) {
  QTextCursor cursor = textCursor();
  ReplaceAsOneEdit(cursor, ToEditorText(bytes));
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
  return doc->blockCount() - (doc->lastBlock().length() <= 1 ? 1 : 0);
}

QTextBlock TTextArea::LineBlock(int index) const {
  if (index < 0 || index >= LineCount()) qm::ThrowListIndexError(index);
  return document()->findBlockByNumber(index);
}

std::string TTextArea::Line(int index) const {
  return qm::QStringToAnsi(LineBlock(index).text());
}

void TTextArea::SetLine(int index, std::string_view bytes) {
  const QTextBlock block = LineBlock(index);
  const int start = block.position();
  QTextCursor cursor = SelectBetween(document(), start, start + block.length() - 1);
  ReplaceAsOneEdit(cursor, ToEditorText(bytes));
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

void TTextArea::LoadFromFile(const std::string& path) {
  const std::string bytes = qm::ReadFileBytes(path);
  const qm::TTextFileFormat format = qm::DetectTextFileFormat(bytes);
  setPlainText(FromUtf16(qm::DecodeTextFile(bytes, format, qm::ActiveCodePage())));
  document()->setModified(false);
  file_format_ = format;
  in_code_page_ = format.Encoding == qm::TTextEncoding::CodePage;
}

void TTextArea::SaveToFile(const std::string& path) const {
  const QString text = document()->toRawText();
  qm::WriteFileAtomically(
      path, qm::EncodeTextFile(qm::Utf16View(text), file_format_, qm::ActiveCodePage()));
}

qm::TUnencodable TTextArea::FindUnencodable() const {
  const QString text = document()->toRawText();
  qm::TUnencodable found = qm::ActiveCodePage().FindUnencodable(qm::Utf16View(text));
  if (found.Count > 0) found.FirstAt = FromDocumentPosition(static_cast<int>(found.FirstAt));
  return found;
}

void TTextArea::ChangeCodePage(int number) {
  if (!in_code_page_) {
    qm::SetActiveCodePage(number);
    return;
  }
  const std::string bytes = Text();
  const int caret = SelStart();
  const bool modified = Modified();
  const qm::TTextFileFormat format = file_format_;
  qm::SetActiveCodePage(number);
  SetText(bytes);
  file_format_ = format;
  in_code_page_ = true;
  SetSelStart(caret);
  SetModified(modified);
}

int TTextArea::ToDocumentPosition(int position) const {
  // A paragraph's first text position is its document position plus one for each CR before
  // it, which grows with the paragraph number; find the last paragraph starting at or before
  // `position` by halving over paragraph numbers.
  const QTextDocument* doc = document();
  position = std::clamp(position, 0, TextLength());
  const bool counts_bytes = CountsBytes();
  auto text_start = [&](int number) {
    return doc->findBlockByNumber(number).position() + number +
           (counts_bytes ? ExtraBytesBefore(number) : 0);
  };
  int low = 0;
  int high = doc->findBlock(std::min(position, doc->characterCount() - 1)).blockNumber();
  while (low < high) {
    const int middle = low + (high - low + 1) / 2;
    if (text_start(middle) <= position) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  const QTextBlock block = doc->findBlockByNumber(low);
  int offset = position - text_start(low);
  if (counts_bytes) {
    // A position inside a two-byte character means the character.
    const QString text = block.text();
    offset = static_cast<int>(qm::ActiveCodePage().UnitsWithin(
        qm::Utf16View(text), static_cast<size_t>(offset), qm::TCodePage::kQuestionMarkPerUnit));
  }
  return block.position() + std::min(offset, block.length() - 1);
}

int TTextArea::FromDocumentPosition(int document_position) const {
  const QTextDocument* doc = document();
  const int clamped = std::clamp(document_position, 0, doc->characterCount() - 1);
  const QTextBlock block = doc->findBlock(clamped);
  const int position = clamped + block.blockNumber();
  if (!CountsBytes()) return position;
  const QString before = block.text().left(clamped - block.position());
  const auto bytes = static_cast<int>(
      qm::ActiveCodePage().EncodedSize(qm::Utf16View(before), qm::TCodePage::kQuestionMarkPerUnit));
  return position + ExtraBytesBefore(block.blockNumber()) + bytes - static_cast<int>(before.size());
}

void TTextArea::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  insertPlainText(text);
  ensureCursorVisible();
}
