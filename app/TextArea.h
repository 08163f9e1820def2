#pragma once
// The text area in the program's own coordinates: a position counts the characters shown, every
// line end being the two characters CR LF. Text passes in and out as UTF-8 with CR LF line ends;
// no code page is involved except where a caller hands one over (a book's bytes, a text file).
// Qt's one-character paragraph breaks never reach a caller.
#include <QColor>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/CodePage.h"
#include "util/TextFileFormat.h"
#include "util/TextPositions.h"

class TTextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TTextArea(QWidget* parent = nullptr);

  // The whole text as UTF-8 with CR LF line ends, kept from one call to the next while the text
  // does not change (the reference lasts as long). The Set functions take CR LF, lone CR or lone
  // LF as line ends, clear the undo history and the modified flag.
  const std::string& Text() const;
  void SetText(std::string_view utf8);
  // A book's display text in its code page, decoded straight into the widget.
  void SetTextInCodePage(std::string_view bytes, const qm::TCodePage& code_page);
  void Clear() { SetText({}); }
  // Length of Text() in characters, without building it.
  int TextLength() const;

  // Between text positions and byte offsets into Text(); a position past the end means the end.
  int Utf8OffsetOf(int position) const;
  int PositionOfUtf8(int offset) const;
  // Between text positions and offsets in the text's bytes in `code_page` (CR LF two bytes, a
  // character the code page cannot hold one): how positions are kept in a book and the ini file.
  int CodePageOffsetOf(int position, const qm::TCodePage& code_page) const;
  int PositionOfCodePageOffset(int offset, const qm::TCodePage& code_page) const;

  // Selection in text positions. SetSelStart places the caret with nothing selected and
  // scrolls it into view; SetSelLength extends from SelStart.
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int position);
  void SetSelLength(int length);
  // SetSelStart then SetSelLength, scrolled into view once.
  void Select(int start, int length);
  std::string SelText() const;
  // Replaces the selection as one undoable edit; sets the modified flag.
  void SetSelText(std::string_view utf8);

  bool Modified() const;
  void SetModified(bool modified);

  // Read-only still lets the keys move the caret and select, so the reading position follows
  // the reader as in the editable text.
  void SetReadOnly(bool read_only);

  // The text and background colours of the whole text.
  QColor TextColor() const;
  void SetTextColor(const QColor& color);
  QColor BackgroundColor() const;
  void SetBackgroundColor(const QColor& color);

  // Word wrap on: vertical scroll bar only; off: both scroll bars.
  void SetWordWrap(bool on);
  bool WordWrap() const;

  // Lines are the text's paragraphs (a wrapped line is still one line); UTF-8.
  int LineCount() const;
  std::string Line(int index) const;
  void SetLine(int index, std::string_view utf8);
  void DeleteLine(int index);

  // Plain text files: read as UTF-8 when valid UTF-8, else in `code_page`; the format found is
  // returned, and a save writes the text back in a format. A failure raises qm::EInOutError and
  // changes nothing.
  qm::TTextFileFormat LoadFromFile(const std::string& path, const qm::TCodePage& code_page);
  void SaveToFile(const std::string& path, const qm::TTextFileFormat& format,
                  const qm::TCodePage& code_page) const;

  // The characters of the text `code_page` cannot hold, which it would write as '?'. FirstAt
  // is a text position.
  qm::TUnencodable FindUnencodable(const qm::TCodePage& code_page) const;

  // Conversions between text positions and Qt's document positions through block numbers,
  // never a scan of the text: a halving search over the lines, each step a logarithmic block
  // look-up. A position inside a CR LF pair maps to the end of its line.
  int ToDocumentPosition(int position) const;
  int FromDocumentPosition(int document_position) const;

 protected:
  // Pasted and dropped text keeps its characters; only its line ends become the text area's.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  QTextBlock LineBlock(int index) const;
  void ShowText(const QString& text, bool may_hold_pairs);
  const qm::TTextPositions& Positions() const;

  mutable std::optional<std::string> text_cache_;
  mutable std::optional<qm::TTextPositions> positions_;
  // A character beyond U+FFFF takes two of Qt's units and counts one: once the text may hold
  // one, each block keeps its surrogate pairs in its user state (-1 until counted), and their
  // running sums are kept from the first block up as far as asked.
  void StartCountingPairs();
  void NotePairsFrom(int position, int added);
  int PairsBefore(int block_number) const;
  int PairsOf(QTextBlock block) const;
  bool may_hold_pairs_ = false;
  bool inserting_checked_ = false;  // the text being inserted was checked for pairs already
  mutable std::vector<int> pairs_before_{0};  // [n]: pairs in the blocks before block n
};
