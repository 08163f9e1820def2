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

constexpr char16_t kParagraphSeparator = 0x2029;

// Program bytes to the editor's text: every CR LF, lone CR and lone LF becomes one '\n'.
QString ToEditorText(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r') {
      *out++ = u'\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      *out++ = QChar(qm::AnsiToUnicode(byte));
    }
  }
  text.truncate(out - text.constData());
  return text;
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
}

const std::string& TTextArea::Text() const {
  if (!text_cache_) text_cache_ = ToProgramBytes(document()->toRawText());
  return *text_cache_;
}

void TTextArea::SetText(std::string_view bytes) {
  setPlainText(ToEditorText(bytes));
  document()->setModified(false);
}

int TTextArea::TextLength() const {
  const QTextDocument* doc = document();
  return (doc->characterCount() - 1) + (doc->blockCount() - 1);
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
  SetText(qm::ReadFileBytes(path));
}

void TTextArea::SaveToFile(const std::string& path) const {
  qm::WriteFileAtomically(path, Text());
}

int TTextArea::ToDocumentPosition(int position) const {
  // A paragraph's first text position is its document position plus one for each CR before
  // it, which grows with the paragraph number; find the last paragraph starting at or before
  // `position` by halving over paragraph numbers.
  const QTextDocument* doc = document();
  position = std::clamp(position, 0, TextLength());
  auto text_start = [doc](int number) {
    return doc->findBlockByNumber(number).position() + number;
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
  const int offset = std::min(position - text_start(low), block.length() - 1);
  return block.position() + offset;
}

int TTextArea::FromDocumentPosition(int document_position) const {
  const QTextDocument* doc = document();
  const int clamped = std::clamp(document_position, 0, doc->characterCount() - 1);
  return clamped + doc->findBlock(clamped).blockNumber();
}

void TTextArea::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  insertPlainText(ToEditorText(ToProgramBytes(source->text())));
  ensureCursorVisible();
}
