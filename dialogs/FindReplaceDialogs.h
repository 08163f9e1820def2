#pragma once
// The find and the replace dialog: modeless, searching downwards only, with the match-case and
// whole-word choices. They hold the search text and options between uses; the window runs the
// searches when they signal.
#include <QDialog>
#include <QString>

#include "tools/FindText.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What both dialogs have: "Find what", the two options, Find Next and Cancel.
class TSearchDialog : public QDialog {
  Q_OBJECT
 public:
  QString FindText() const;
  void SetFindText(const QString& text);
  qm::TFindOptions Options() const;
  void SetOptions(qm::TFindOptions options);

  // Shows the dialog, or brings it forward when it is already shown, with "Find what" ready
  // for typing. It stays open while the user works in the text.
  void Execute();

  QLabel* lbFindWhat = nullptr;
  QLineEdit* edFindWhat = nullptr;
  QCheckBox* cbWholeWord = nullptr;
  QCheckBox* cbMatchCase = nullptr;
  QPushButton* pbFindNext = nullptr;
  QPushButton* pbCancel = nullptr;

 signals:
  // Find Next was pressed (Enter in "Find what" presses it too).
  void Find();

 protected:
  TSearchDialog(const QString& caption, QWidget* parent);
  // The row below "Find what" free for the replace dialog; buttons go down the right side.
  QGridLayout* Grid() const { return grid_; }
  void AddButton(QPushButton* button);
  // The buttons that need a search text.
  virtual void EnableSearchButtons();

 private:
  QGridLayout* grid_ = nullptr;
  QVBoxLayout* buttons_ = nullptr;  // Cancel always last
};

class TFindDialog : public TSearchDialog {
  Q_OBJECT
 public:
  explicit TFindDialog(QWidget* parent = nullptr);
};

class TReplaceDialog : public TSearchDialog {
  Q_OBJECT
 public:
  explicit TReplaceDialog(QWidget* parent = nullptr);

  QString ReplaceText() const;
  void SetReplaceText(const QString& text);
  // Set by Replace All, cleared by Replace: which of the two raised Replace.
  bool ReplaceAll() const { return replace_all_; }

  QLabel* lbReplaceWith = nullptr;
  QLineEdit* edReplaceWith = nullptr;
  QPushButton* pbReplace = nullptr;
  QPushButton* pbReplaceAll = nullptr;

 signals:
  void Replace();

 protected:
  void EnableSearchButtons() override;

 private:
  bool replace_all_ = false;
};
