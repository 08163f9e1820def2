#pragma once
// The Install dialog: picks one of the Palm Desktop users and queues the open book's file for
// that user's next HotSync. A book that was not queued is reported with the reason.
#include <QDialog>
#include <memory>
#include <string>

#include "desktop/DesktopIntegrate.h"
#include "dialogs/DialogErrors.h"

class QComboBox;
class QLabel;
class QPushButton;

class TfrmUser : public QDialog {
  Q_OBJECT
 public:
  // Reads the Palm Desktop user list of the current Wine prefix once, now.
  explicit TfrmUser(TErrorBox error_box, QWidget* parent = nullptr);
  ~TfrmUser() override;

  // The full path of the book the next OK queues.
  void SetFileName(const std::string& file_name) { file_name_ = file_name; }

  void FormCreate();
  void FormShow();
  void FormDestroy();
  void pbOKClick();

  QLabel* Label1 = nullptr;
  QComboBox* cbUsers = nullptr;
  QPushButton* pbOK = nullptr;
  QPushButton* pbCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The entry of the list the combo box names; -1 for a typed text that names none.
  int ChosenIndex() const;
  std::string Refusal() const;

  TErrorBox error_box_;
  std::unique_ptr<qm::TUserData> users_;
  std::string users_error_;  // why there is no list, when reading it failed
  std::string file_name_;
};
