#pragma once
// The text area in the program's own coordinates: positions count every line end as the two
// characters CR LF, and text passes in and out as bytes of the active code page
// (app/CodePage.h). Qt's one-character paragraph breaks never reach a caller. The text may hold
// characters the code page cannot hold (from a UTF-8 text file, or pasted); they come out as '?'.
#include <QColor>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/TextFileFormat.h"

class TTextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TTextArea(QWidget* parent = nullptr);

  // The whole text, CR LF line ends, kept from one call to the next while neither the text nor
  // the active code page changes (the reference lasts as long). SetText takes CR LF, lone CR or
  // lone LF as line ends; it clears the undo history and the modified flag, and starts a text that
  // is no file's yet: FileFormat becomes UTF-8 with LF.
  const std::string& Text() const;
  void SetText(std::string_view bytes);
  void Clear() { SetText({}); }
  // Length of Text() without building it.
  int TextLength() const;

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
  void SetSelText(std::string_view bytes);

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

  // Lines are the text's paragraphs (a wrapped line is still one line).
  int LineCount() const;
  std::string Line(int index) const;
  void SetLine(int index, std::string_view bytes);
  void DeleteLine(int index);

  // Plain text files: read as UTF-8 when valid UTF-8, else in the code page, and saved back in
  // the encoding and line ends they were read in (FileFormat). A failure raises qm::EInOutError
  // and changes nothing.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;
  const qm::TTextFileFormat& FileFormat() const { return file_format_; }
  void SetFileFormat(const qm::TTextFileFormat& format) { file_format_ = format; }

  // The characters of the text the active code page cannot hold, which an e-book save (or a
  // text file in the code page) would write as '?'. FirstAt is a text position.
  qm::TUnencodable FindUnencodable() const;
  // Makes `number` the active code page and reads the text's bytes again in it, when they were
  // read in the old one (not a UTF-8 text file): what the book holds is unchanged, the
  // characters shown change. Keeps the caret and the modified flag; clears the undo history.
  // Characters the old code page cannot hold become '?'. ECodePageError for an unknown number.
  void ChangeCodePage(int number);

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

  mutable std::optional<std::string> text_cache_;
  mutable const qm::TCodePage* cached_in_ = nullptr;
  // In a double-byte code page some characters take two bytes, and text positions count
  // bytes: each block keeps its bytes beyond one a character in its user state (-1 until
  // counted), and their running sums are kept from the first block up as far as asked.
  bool CountsBytes() const;
  int ExtraBytesBefore(int block_number) const;
  int ExtraBytesOf(QTextBlock block) const;
  void ForgetExtraBytesFrom(int position, int added);

  qm::TTextFileFormat file_format_;
  bool in_code_page_ = true;  // the text was read from bytes of the active code page
  mutable std::vector<int> extra_before_{0};  // [n]: extra bytes of the blocks before block n
  mutable const qm::TCodePage* counted_in_ = nullptr;
};
