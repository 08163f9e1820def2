/*
 * Lets the user pick a Palm Desktop user and queues one file for that user. The user list is
 * loaded once during construction, and a failure there is kept as text instead of being thrown.
 * Each display refills the combo box from that list, and OK passes the matching index to
 * InstallFile. The file name has to be set before OK.
 */
#include "dialogs/frmUserUnit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "util/PathNames.h"
#include "widgets/CodePage.h"

TfrmUser::TfrmUser(TErrorBox error_box, QWidget* parent)
    : QDialog(parent), error_box_(std::move(error_box)) {
  setObjectName(QStringLiteral("frmUser"));
  setWindowTitle(tr("Install Doc"));

  Label1 = new QLabel(tr("Select user:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  cbUsers = new QComboBox(this);
  cbUsers->setObjectName(QStringLiteral("cbUsers"));
  cbUsers->setEditable(true);
  // The box can be typed in, but typed text must not become an entry: entry i has to remain user i
  // of the list.
  cbUsers->setInsertPolicy(QComboBox::NoInsert);
  cbUsers->setMinimumContentsLength(24);
  Label1->setBuddy(cbUsers);
  pbOK = new QPushButton(tr("OK"), this);
  pbOK->setObjectName(QStringLiteral("pbOK"));
  pbOK->setDefault(true);
  pbCancel = new QPushButton(tr("Cancel"), this);
  pbCancel->setObjectName(QStringLiteral("pbCancel"));
  connect(pbOK, &QPushButton::clicked, this, &TfrmUser::pbOKClick);
  connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(pbOK);
  buttons->addWidget(pbCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(cbUsers);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  FormCreate();
}

TfrmUser::~TfrmUser() {
  FormDestroy();
}

// On failure users_ stays null and the reason waits in users_error_ until Refusal adds it to its
// message.
void TfrmUser::FormCreate() {
  try {
    users_ = std::make_unique<qm::TUserData>();
  } catch (const qm::EPalmDesktopError& error) {
    users_error_ = error.what();
  } catch (const qm::Exception& error) {
    // A damaged users.dat must not stop the program from starting.
    users_error_ = error.what();
  }
}

void TfrmUser::FormDestroy() {
  users_.reset();
}

void TfrmUser::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TfrmUser::FormShow() {
  cbUsers->clear();
  if (!users_ || users_->UserCount() == 0) {
    cbUsers->setEnabled(false);
    return;
  }
  cbUsers->setEnabled(true);
  // Entries are added in list order, so a combo box index serves directly as a user index.
  for (int i = 0; i < users_->UserCount(); ++i)
    cbUsers->addItem(QString::fromStdString(users_->UserNameUtf8At(i)));
  cbUsers->setCurrentIndex(users_->LastUserIndex());
}

int TfrmUser::ChosenIndex() const {
  const QString text = cbUsers->currentText();
  // Typing can leave the current index on an entry the text no longer names, so both are compared.
  // Preferring the index also matters for equal names: with "Ann", "Bob", "Ann" and the third
  // chosen, this gives 2, where findText would give 0.
  if (cbUsers->currentIndex() >= 0 && cbUsers->itemText(cbUsers->currentIndex()) == text)
    return cbUsers->currentIndex();
  return cbUsers->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

std::string TfrmUser::Refusal() const {
  QString refusal = tr("%1 was not queued: there is no Palm Desktop user")
                        .arg(qm::MessageToQString(qm::FileNameOf(file_name_)));
  if (!users_error_.empty())
    refusal += QStringLiteral(" (%1)").arg(qm::MessageToQString(users_error_));
  return refusal.toStdString();
}

void TfrmUser::pbOKClick() {
  try {
    if (!users_ || users_->UserCount() == 0) {
      error_box_(Refusal());
    } else {
      const qm::TInstallResult result = users_->InstallFile(ChosenIndex(), file_name_);
      if (!result.Queued()) error_box_(result.Message(qm::FileNameOf(file_name_)));
    }
  } catch (const std::exception& error) {
    // The Palm Desktop's registry key gone since start-up; the copy may be in place.
    error_box_(error.what());
  }
  // The dialog closes in every case handled above, so a refusal or an error is reported once and
  // not retried here.
  accept();
}
