/*
 * Builds the find and replace dialogs on a shared base that turns button presses into signals and
 * does no searching itself. The base leaves grid row 1 free; the replace dialog puts its own field
 * there and adds its buttons through AddButton. EnableSearchButtons runs whenever the search text
 * changes or a button is added. Replace and Replace All raise the same signal, and the receiver
 * asks ReplaceAll which it was.
 */
#include "dialogs/FindReplaceDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take Enter
  // away from Find Next.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TSearchDialog::TSearchDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  setModal(false);
  auto* outer = new QGridLayout(this);
  grid_ = new QGridLayout;
  outer->addLayout(grid_, 0, 0, Qt::AlignTop);
  buttons_ = new QVBoxLayout;
  outer->addLayout(buttons_, 0, 1, Qt::AlignTop);

  lbFindWhat = new QLabel(tr("Fi&nd what:"), this);
  lbFindWhat->setObjectName(QStringLiteral("lbFindWhat"));
  edFindWhat = new QLineEdit(this);
  edFindWhat->setObjectName(QStringLiteral("edFindWhat"));
  edFindWhat->setMinimumWidth(220);
  lbFindWhat->setBuddy(edFindWhat);
  grid_->addWidget(lbFindWhat, 0, 0);
  grid_->addWidget(edFindWhat, 0, 1);

  cbWholeWord = new QCheckBox(tr("Match &whole word only"), this);
  cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
  cbMatchCase = new QCheckBox(tr("Match &case"), this);
  cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
  // Row 1 is skipped for the replace dialog's field; in the find dialog the empty row takes no
  // room.
  grid_->addWidget(cbWholeWord, 2, 0, 1, 2);
  grid_->addWidget(cbMatchCase, 3, 0, 1, 2);

  pbFindNext = MakeButton(this, "pbFindNext", tr("&Find Next"));
  pbFindNext->setDefault(true);
  pbCancel = MakeButton(this, "pbCancel", tr("Cancel"));
  // pbCancel must exist by now, as AddButton puts it into the layout too.
  AddButton(pbFindNext);

  connect(pbFindNext, &QPushButton::clicked, this, [this] {
    if (!FindText().isEmpty()) emit Find();
  });
  connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The call is virtual, so typing updates the replace dialog's own buttons as well.
  connect(edFindWhat, &QLineEdit::textChanged, this, [this] { EnableSearchButtons(); });
}

void TSearchDialog::AddButton(QPushButton* button) {
  // The first button goes in at 0 and Cancel is appended after it. With those two in place the
  // next goes in at 2 - 1 = 1, between them, so buttons keep the order of the calls.
  buttons_->insertWidget(buttons_->count() - (buttons_->indexOf(pbCancel) >= 0 ? 1 : 0), button);
  if (buttons_->indexOf(pbCancel) < 0) buttons_->addWidget(pbCancel);
  // During the base's constructor this reaches only the base's version, as virtual calls do not go
  // to a class not yet constructed.
  EnableSearchButtons();
}

void TSearchDialog::EnableSearchButtons() {
  pbFindNext->setEnabled(!FindText().isEmpty());
}

QString TSearchDialog::FindText() const {
  return edFindWhat->text();
}

void TSearchDialog::SetFindText(const QString& text) {
  // Each find step hands its text over; an unchanged one costs nothing.
  if (edFindWhat->text() != text) edFindWhat->setText(text);
}

qm::TFindOptions TSearchDialog::Options() const {
  // Filled by position: both fields are flags, so a swapped order would still compile.
  return {cbMatchCase->isChecked(), cbWholeWord->isChecked()};
}

void TSearchDialog::SetOptions(qm::TFindOptions options) {
  cbMatchCase->setChecked(options.MatchCase);
  cbWholeWord->setChecked(options.WholeWord);
}

// On a dialog already open, show does nothing and the next two calls bring it forward. Selecting
// the old text lets typing replace it.
void TSearchDialog::Execute() {
  show();
  raise();
  activateWindow();
  edFindWhat->setFocus();
  edFindWhat->selectAll();
}

TFindDialog::TFindDialog(QWidget* parent) : TSearchDialog(tr("Find"), parent) {
  setObjectName(QStringLiteral("dlgFind"));
}

TReplaceDialog::TReplaceDialog(QWidget* parent) : TSearchDialog(tr("Replace"), parent) {
  setObjectName(QStringLiteral("dlgReplace"));
  lbReplaceWith = new QLabel(tr("Re&place with:"), this);
  lbReplaceWith->setObjectName(QStringLiteral("lbReplaceWith"));
  edReplaceWith = new QLineEdit(this);
  edReplaceWith->setObjectName(QStringLiteral("edReplaceWith"));
  lbReplaceWith->setBuddy(edReplaceWith);
  Grid()->addWidget(lbReplaceWith, 1, 0);
  Grid()->addWidget(edReplaceWith, 1, 1);

  pbReplace = MakeButton(this, "pbReplace", tr("&Replace"));
  pbReplaceAll = MakeButton(this, "pbReplaceAll", tr("Replace &All"));
  AddButton(pbReplace);
  AddButton(pbReplaceAll);
  // The flag is set before the signal, because a directly connected slot runs inside emit and
  // reads ReplaceAll there.
  const auto replace = [this](bool all) {
    if (FindText().isEmpty()) return;
    replace_all_ = all;
    emit Replace();
  };
  connect(pbReplace, &QPushButton::clicked, this, [replace] { replace(false); });
  connect(pbReplaceAll, &QPushButton::clicked, this, [replace] { replace(true); });
}

QString TReplaceDialog::ReplaceText() const {
  return edReplaceWith->text();
}

void TReplaceDialog::SetReplaceText(const QString& text) {
  edReplaceWith->setText(text);
}

void TReplaceDialog::EnableSearchButtons() {
  TSearchDialog::EnableSearchButtons();
  // Called from the base's constructor, before these exist.
  if (pbReplace) pbReplace->setEnabled(!FindText().isEmpty());
  if (pbReplaceAll) pbReplaceAll->setEnabled(!FindText().isEmpty());
}
