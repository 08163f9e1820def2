#pragma once
// The open document: the Doc file object (or none), how its text becomes bytes, the window's
// edit mode and word wrap, and whether anything of it is unsaved.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "ebook/DocFile.h"
#include "util/CodePage.h"
#include "util/TextFileFormat.h"

class IPrompter;
class TTextArea;

class TOpenDocument {
 public:
  explicit TOpenDocument(TTextArea& text) : text_(text) {}

  bool IsOpen() const { return doc_ != nullptr; }
  qm::TDocFile& Doc() { return *doc_; }
  const qm::TDocFile* Get() const { return doc_.get(); }
  void Open(std::unique_ptr<qm::TDocFile> doc);
  void Forget();

  // The code page of the book's text and names, and of an e-book the text is saved as; a new
  // document takes it from the settings. ECodePageError for a number not supported.
  const qm::TCodePage& CodePage() const { return *code_page_; }
  void SetCodePage(int number) { code_page_ = &qm::TCodePage::Get(number); }
  // The text came from bytes in the code page (an e-book, a text file that is not UTF-8), so
  // another code page reads those bytes again.
  bool TextInCodePage = true;
  // A text file saved as text keeps the encoding and line ends it was read with.
  qm::TTextFileFormat FileFormat;
  // The title a text file's name gives, until a save makes it a book's or Properties renames
  // it: shown as it is, and the database name is made from it in whichever code page is chosen.
  QString TitleFromFileName;
  // The database name from TitleFromFileName in the code page, cut between characters; what
  // the code page cannot hold is '?' until a save asks about it.
  void NameFromTitle();
  // The file the document was read from or last saved to, and whether it holds text. Saved to
  // again, it keeps its kind whatever its name; any other name is text when it ends in ".txt".
  // A text file's document has no FileName until it is saved, but its Save proposes this file.
  std::string OwnFile;
  bool OwnFileIsText = false;
  bool SavesAsText(const std::string& file_name) const;
  void SavedTo(const std::string& file_name, bool as_text);
  // A file the document must not write back (the installed user guide): Save asks for a name.
  bool SaveAsOnly = false;

  // Unsaved changes: anything a save would write that differs from the last load or save:
  // the text, the bookmarks, the database header.
  bool Modified() const;
  void MarkSaved();
  void MarkChanged() { changed_ = true; }

  // The save question of every path that closes the document. Yes saves through `save`;
  // false when the document must stay open (Cancel, or a save that did not happen).
  bool ConfirmClose(IPrompter& prompter, const std::function<void()>& save);

  // Properties of the window, kept across documents.
  bool EditModeOn = false;
  bool WordWrapOn = true;

 private:
  void ForgetFileFacts();

  TTextArea& text_;
  std::unique_ptr<qm::TDocFile> doc_;
  const qm::TCodePage* code_page_ = &qm::TCodePage::Get(qm::kDefaultCodePage);
  bool changed_ = false;
};
