#pragma once
// The text area in the program's own coordinates: positions count every line end as the two
// characters CR LF, and text passes in and out as bytes of the ANSI code page. Qt's
// one-character paragraph breaks never reach a caller.
#include <QColor>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <optional>
#include <string>
#include <string_view>

class TTextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TTextArea(QWidget* parent = nullptr);

  // The whole text, CR LF line ends, kept from one call to the next while the text does not
  // change (the reference lasts as long). SetText takes CR LF, lone CR or lone LF as line ends; it
  // clears the undo history and the modified flag.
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

  // Plain text files as bytes; a failure raises qm::EInOutError.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  // Conversions between text positions and Qt's document positions through block numbers,
  // never a scan of the text: a halving search over the lines, each step a logarithmic block
  // look-up. A position inside a CR LF pair maps to the end of its line.
  int ToDocumentPosition(int position) const;
  int FromDocumentPosition(int document_position) const;

 protected:
  // Pasted and dropped text passes through the code page, so the text area holds only what a
  // save can write and its positions match Text().
  void insertFromMimeData(const QMimeData* source) override;

 private:
  QTextBlock LineBlock(int index) const;

  mutable std::optional<std::string> text_cache_;
};
