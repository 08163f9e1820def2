// Which commands are enabled, ticked or shown, whether the text area takes input, and what
// the status bar's second panel says. Refreshed all at once from a few flags.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>

#include "app/FileNames.h"
#include "app/QuillmereUnit.h"
#include "app/StatusBar.h"
#include "app/TextArea.h"

namespace {

bool ClipboardHoldsText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

}  // namespace

void TfrmQuillmere::SetEditMode(bool value) {
  EditModeOn = value;
  UpdateCommandState();
}

void TfrmQuillmere::SetWordWrap(bool value) {
  WordWrapOn = value;
  UpdateCommandState();
}

void TfrmQuillmere::UpdateCommandState() {
  const bool D = CurrentDoc != nullptr;
  const bool E = EditModeOn;
  const bool W = WordWrapOn;
  const bool M = reText->Modified();
  const bool B = D && !CurrentDoc->Bookmarks.empty();
  const bool P = AppSettings && AppSettings->DesktopInstalled;

  Close1->setEnabled(D);
  Save1->setEnabled(E && D);
  SaveAs1->setEnabled(D);
  Print1->setEnabled(D);
  Properties1->setEnabled(D);
  Install1->setEnabled(D && !M && P);
  WordWrap1->setEnabled(D);
  WordWrap1->setChecked(W);
  reText->SetWordWrap(WordWrap1->isChecked());
  EditMode1->setEnabled(D);
  EditMode1->setChecked(E && D);
  EditMode2->setEnabled(EditMode1->isEnabled());
  EditMode2->setChecked(EditMode1->isChecked());
  Add1->setEnabled(D);
  for (QAction* item : {Update1, Rename1, Delete1}) item->setEnabled(E && B);
  reText->SetReadOnly(!(E && D));
  sbStatus->SetPanelText(1, !D ? QString() : E ? QStringLiteral("Edit") : QStringLiteral("Read"));
  JvSpeedItem3->setEnabled(E && D);
  for (QAction* item : {JvSpeedItem4, JvSpeedItem5, JvSpeedItem6}) item->setEnabled(D);
  JvSpeedItem7->setEnabled(D && E);
  JvSpeedItem8->setEnabled(D);
  mnuInsert->menuAction()->setVisible(E && D);
  for (QAction* item : {mnuInc, mnuDec, mnuInverse}) item->setEnabled(D);
  JvPCEdit->setEnabled(E && D);
  CopyBookmarkMenuToPopup();
}

void TfrmQuillmere::File1Click() {
  Install1->setEnabled(CurrentDoc && IsDocFileName(CurrentDoc->FileName) && !reText->Modified() &&
                       AppSettings && AppSettings->DesktopInstalled);
}

void TfrmQuillmere::Edit1Click() {
  const bool D = CurrentDoc != nullptr;
  const bool S = reText->SelLength() != 0;
  Cut1->setEnabled(EditModeOn && S && D);
  Copy1->setEnabled(S);
  Paste1->setEnabled(EditModeOn && D && ClipboardHoldsText());
}

void TfrmQuillmere::pmPopupPopup() {
  Edit1Click();
  Cut2->setEnabled(Cut1->isEnabled());
  Copy2->setEnabled(Copy1->isEnabled());
  Paste2->setEnabled(Paste1->isEnabled());
}

void TfrmQuillmere::EditMode1Click() {
  SetEditMode(!EditModeOn);
}

void TfrmQuillmere::WordWrap1Click() {
  SetWordWrap(!WordWrapOn);
}
