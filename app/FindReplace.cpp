/*
 * Runs the searches that the menu, the two dialogs and F3 ask for. Find requests all end in
 * dlgFindFind, which reads the find dialog, so the replace dialog copies its fields there first. A
 * match comes back as UTF-8 offsets, is turned into text positions and becomes the selection, from
 * which the next search sets out. Replacing selects the found piece in the same way and then
 * overwrites it.
 */
#include "app/FindReplace.h"

#include <QKeyEvent>
#include <optional>
#include <string>

#include "app/TextArea.h"
#include "dialogs/FindReplaceDialogs.h"
#include "widgets/Prompter.h"

namespace {

// Selects a piece of the text that the tools found at UTF-8 offsets.
void SelectFound(TTextArea& text, int offset, int length) {
  // Both ends are converted, since the length counts UTF-8 bytes: a match on "é" is two bytes long
  // but one position.
  const int start = text.PositionOfUtf8(offset);
  text.Select(start, text.PositionOfUtf8(offset + length) - start);
}

// Where a search starts, as an offset in the text's UTF-8.
int SearchStartOffset(const TTextArea& text) {
  return text.Utf8OffsetOf(qm::SearchStart(text.SelStart(), text.SelLength()));
}

}  // namespace

QString SearchMessage(const char* message) {
  return QCoreApplication::translate("TFindReplace", message);
}

QString OccurrencesReplaced(int count) {
  // The count also picks the plural form in a translation.
  return QCoreApplication::translate("TFindReplace", "%n occurrences replaced.", nullptr, count);
}

TFindReplace::TFindReplace(TTextArea& text, IPrompter& prompter, QWidget* owner)
    : dlgFind(new TFindDialog(owner)),
      dlgReplace(new TReplaceDialog(owner)),
      text_(text),
      prompter_(prompter) {
  // Each dialog is the context of its own connections, which end with it; the lambdas hold this,
  // so this object must outlast the dialogs' signals.
  QObject::connect(dlgFind, &TFindDialog::Find, dlgFind, [this] { dlgFindFind(); });
  QObject::connect(dlgReplace, &TReplaceDialog::Find, dlgReplace, [this] { dlgReplaceFind(); });
  QObject::connect(dlgReplace, &TReplaceDialog::Replace, dlgReplace,
                   [this] { dlgReplaceReplace(); });
}

void TFindReplace::Find1Click() {
  dlgFind->Execute();
}

void TFindReplace::Findnext1Click() {
  dlgFindFind();
}

void TFindReplace::Replace1Click() {
  dlgReplace->Execute();
}

void TFindReplace::dlgFindFind() {
  // With nothing to look for yet, Find next and F3 open the dialog instead.
  if (dlgFind->FindText().isEmpty()) {
    dlgFind->Execute();
    return;
  }
  dlgReplace->SetFindText(dlgFind->FindText());
  dlgReplace->SetOptions(dlgFind->Options());

  const std::string what = dlgFind->FindText().toStdString();
  const qm::TFoundText found =
      qm::FindText(text_.Text(), what, SearchStartOffset(text_), dlgFind->Options());
  if (found.Start < 0) {
    prompter_.ShowMessage(SearchMessage(kEndOfTextReached));
    return;
  }
  text_.setFocus();
  SelectFound(text_, found.Start, found.Length);
  // After Find next or F3 the dialog may not be open.
  if (dlgFind->isVisible()) dlgFind->close();
}

void TFindReplace::dlgReplaceFind() {
  dlgFind->SetFindText(dlgReplace->FindText());
  dlgFind->SetOptions(dlgReplace->Options());
  dlgFindFind();
}

void TFindReplace::dlgReplaceReplace() {
  // Read mode keeps the text as it is; saying so beats a count of changes that did not happen.
  if (text_.isReadOnly()) {
    prompter_.ShowMessage(SearchMessage(kReplaceInReadMode));
    return;
  }
  const std::string what = dlgReplace->FindText().toStdString();
  const std::string with = dlgReplace->ReplaceText().toStdString();
  const int start = SearchStartOffset(text_);
  if (dlgReplace->ReplaceAll()) {
    const qm::TReplaceAllResult edit =
        qm::ReplaceAll(text_.Text(), what, with, start, dlgReplace->Options());
    // With no match the text, the selection and the undo history stay untouched, though the count
    // of 0 is still reported.
    if (edit.Count > 0) {
      // One edit, so one Undo takes the whole Replace All back.
      text_.setFocus();
      SelectFound(text_, edit.Start, edit.Length);
      text_.SetSelText(edit.Text);
    }
    prompter_.ShowMessage(OccurrencesReplaced(edit.Count));
    return;
  }
  const qm::TFoundText found = qm::FindText(text_.Text(), what, start, dlgReplace->Options());
  if (found.Start < 0) {
    prompter_.ShowMessage(SearchMessage(kEndOfTextReached));
    return;
  }
  text_.setFocus();
  SelectFound(text_, found.Start, found.Length);
  text_.SetSelText(with);
}

void TFindReplace::reTextKeyDown(const QKeyEvent& key) {
  if (key.key() == Qt::Key_F3) dlgFindFind();
}
