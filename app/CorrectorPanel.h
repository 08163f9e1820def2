#pragma once
// The corrector panel below the text area: its Hyphenation page finds words with a hyphen left
// inside them and removes the hyphen on request; its Regular expression page finds text that
// matches an expression (by default a page number between paragraphs) and replaces it by a
// space or a line end. Every change waits for the user's click.
#include <QTabWidget>
#include <optional>

#include "tools/Corrector.h"

class IPrompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TTextArea;

class TCorrectorPanel : public QTabWidget {
  Q_OBJECT
 public:
  TCorrectorPanel(TTextArea& text, IPrompter& prompter, QWidget* parent = nullptr);

  // Each searches a fresh copy of the whole text; an expression that does not compile, or a
  // search that meets the engine's limits, shows the engine's message in the error box and
  // changes nothing.
  void btnHFindClick();
  void btnHNextClick();
  void btnRFindClick();
  void btnRNextClick();

  QWidget* TabSheet1 = nullptr;
  QLabel* lblHSkip = nullptr;
  QComboBox* edtHSkip = nullptr;
  QPushButton* btnHFind = nullptr;
  QPushButton* btnHNext = nullptr;
  QWidget* TabSheet2 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cmbRegEx = nullptr;
  QCheckBox* chbRSpace = nullptr;
  QPushButton* btnRFind = nullptr;
  QPushButton* btnRNext = nullptr;

 private:
  void RunGuarded(void (TCorrectorPanel::*handler)());
  // Selects what was found, or says that nothing was.
  void ShowFound(const std::optional<qm::TTextRange>& found);

  TTextArea& text_;
  IPrompter& prompter_;
};
