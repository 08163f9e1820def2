#include "app/FindReplace.h"

#include <QKeyEvent>
#include <optional>
#include <string>

#include "app/CodePage.h"
#include "app/Prompter.h"
#include "app/TextArea.h"
#include "dialogs/FindReplaceDialogs.h"

namespace {

// The search text in the code page; nothing when it holds a character the code page lacks,
// which the text cannot hold either (it is not looked for as '?').
std::optional<std::string> SearchBytes(const QString& what) {
  std::string bytes = qm::QStringToAnsi(what);
  if (qm::AnsiToQString(bytes) != what) return std::nullopt;
  return bytes;
}

}  // namespace

QString OccurrencesReplaced(int count) {
  return QString::number(count) + QStringLiteral(" occurrences replaced.");
}

TFindReplace::TFindReplace(TTextArea& text, IPrompter& prompter, QWidget* owner)
    : dlgFind(new TFindDialog(owner)),
      dlgReplace(new TReplaceDialog(owner)),
      text_(text),
      prompter_(prompter) {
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
  if (dlgFind->FindText().isEmpty()) {
    dlgFind->Execute();
    return;
  }
  dlgReplace->SetFindText(dlgFind->FindText());
  dlgReplace->SetOptions(dlgFind->Options());

  const std::optional<std::string> what = SearchBytes(dlgFind->FindText());
  const int start = qm::SearchStart(text_.SelStart(), text_.SelLength());
  const int found = what ? qm::FindText(text_.Text(), *what, start, dlgFind->Options()).Start : -1;
  if (found < 0) {
    prompter_.ShowMessage(kEndOfTextReached);
    return;
  }
  text_.setFocus();
  text_.Select(found, static_cast<int>(what->size()));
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
    prompter_.ShowMessage(kReplaceInReadMode);
    return;
  }
  const std::string what = SearchBytes(dlgReplace->FindText()).value_or(std::string());
  const std::string with = qm::QStringToAnsi(dlgReplace->ReplaceText());
  const int start = qm::SearchStart(text_.SelStart(), text_.SelLength());
  if (dlgReplace->ReplaceAll()) {
    const qm::TReplaceAllResult edit =
        qm::ReplaceAll(text_.Text(), what, with, start, dlgReplace->Options());
    if (edit.Count > 0) {
      // One edit, so one Undo takes the whole Replace All back.
      text_.setFocus();
      text_.SetSelStart(edit.Start);
      text_.SetSelLength(edit.Length);
      text_.SetSelText(edit.Text);
    }
    prompter_.ShowMessage(OccurrencesReplaced(edit.Count));
    return;
  }
  const int found = qm::FindText(text_.Text(), what, start, dlgReplace->Options()).Start;
  if (found < 0) {
    prompter_.ShowMessage(kEndOfTextReached);
    return;
  }
  text_.setFocus();
  text_.Select(found, static_cast<int>(what.size()));
  text_.SetSelText(with);
}

void TFindReplace::reTextKeyDown(const QKeyEvent& key) {
  if (key.key() == Qt::Key_F3) dlgFindFind();
}
