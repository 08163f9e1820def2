/*
 * Builds a two-page tab panel and runs its searches over the text area. A click goes through
 * RunGuarded to a handler, which takes a UTF-8 copy of the text, turns the selection into byte
 * offsets, calls a search in qm and hands the result to ShowFound. The selection is the only
 * memory between clicks: a Find leaves its match selected, and the Next button of the same page
 * takes that selection as the piece to change. The offsets found must fit the text as it stands
 * when ShowFound runs, so the Next handlers edit the text area before calling it.
 */
#include "app/CorrectorPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/FindReplace.h"
#include "app/RunCommand.h"
#include "app/TextArea.h"
#include "tools/Corrector.h"
#include "widgets/CodePage.h"
#include "widgets/Prompter.h"

namespace {

constexpr int kPanelHeight = 90;

// The hourglass over the text area while a search runs; the normal cursor comes back however
// the search ends.
class TWaitCursor {
 public:
  explicit TWaitCursor(TTextArea& text) : viewport_(text.viewport()), normal_(viewport_->cursor()) {
    viewport_->setCursor(Qt::WaitCursor);
  }
  ~TWaitCursor() { viewport_->setCursor(normal_); }

 private:
  QWidget* viewport_;
  // Must stay declared after viewport_: members are initialised in declaration order, and this one
  // is read through viewport_.
  QCursor normal_;
};

QComboBox* MakeCombo(QWidget* page, const char* name) {
  auto* combo = new QComboBox(page);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  // What the user types stays out of the list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Sized by a few characters, not by the longest preset: showing the panel must not widen
  // the window.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(6);
  return combo;
}

QPushButton* MakeButton(QWidget* page, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, page);
  button->setObjectName(QString::fromLatin1(name));
  // The found piece stays selected and visible in the text while the user clicks on.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QWidget* MakePage(QTabWidget* panel, const char* name, const QString& caption) {
  auto* page = new QWidget(panel);
  page->setObjectName(QString::fromLatin1(name));
  panel->addTab(page, caption);
  return page;
}

}  // namespace

// The widgets made here belong to their Qt parents and need no delete. The text area and the
// prompter are only referenced, so both must outlive the panel.
TCorrectorPanel::TCorrectorPanel(TTextArea& text, IPrompter& prompter, QWidget* parent)
    : QTabWidget(parent), text_(text), prompter_(prompter) {
  setObjectName(QStringLiteral("JvPCEdit"));
  setFixedHeight(kPanelHeight);
  // The window keeps its width when the panel shows; a narrow one cuts the row short.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  TabSheet1 = MakePage(this, "TabSheet1", tr("Hyphenation"));
  lblHSkip = new QLabel(tr("Skip endings:"), TabSheet1);
  lblHSkip->setObjectName(QStringLiteral("lblHSkip"));
  edtHSkip = MakeCombo(TabSheet1, "edtHSkip");
  edtHSkip->addItem(QString::fromLatin1(qm::kSkipEndingsPreset.data(),
                                        static_cast<qsizetype>(qm::kSkipEndingsPreset.size())));
  // Adding the first item to an empty combo box makes it current, so the preset is deselected
  // afterwards: it is offered in the list, but no endings are skipped until the user picks or
  // types some.
  edtHSkip->setCurrentIndex(-1);
  edtHSkip->setEditText(QString());
  lblHSkip->setBuddy(edtHSkip);
  btnHFind = MakeButton(TabSheet1, "btnHFind", tr("&Find"));
  btnHNext = MakeButton(TabSheet1, "btnHNext", tr("Remove and &Next"));
  auto* hyphenation = new QHBoxLayout(TabSheet1);
  hyphenation->addWidget(lblHSkip);
  hyphenation->addWidget(edtHSkip, 1);
  hyphenation->addWidget(btnHFind);
  hyphenation->addWidget(btnHNext);

  TabSheet2 = MakePage(this, "TabSheet2", tr("Regular expression"));
  Label1 = new QLabel(tr("E&xpression:"), TabSheet2);
  Label1->setObjectName(QStringLiteral("Label1"));
  cmbRegEx = MakeCombo(TabSheet2, "cmbRegEx");
  for (std::string_view preset : qm::kExpressionPresets)
    cmbRegEx->addItem(QString::fromLatin1(preset.data(), static_cast<qsizetype>(preset.size())));
  // Here a preset is active from the start, unlike the skip endings, so Find works without typing.
  cmbRegEx->setCurrentIndex(0);
  Label1->setBuddy(cmbRegEx);
  chbRSpace = new QCheckBox(tr("Replace with &space char"), TabSheet2);
  chbRSpace->setObjectName(QStringLiteral("chbRSpace"));
  chbRSpace->setChecked(true);
  chbRSpace->setFocusPolicy(Qt::NoFocus);
  btnRFind = MakeButton(TabSheet2, "btnRFind", tr("&Find"));
  btnRNext = MakeButton(TabSheet2, "btnRNext", tr("Remove and &Next"));
  auto* expression = new QHBoxLayout(TabSheet2);
  expression->addWidget(Label1);
  expression->addWidget(cmbRegEx, 1);
  expression->addWidget(chbRSpace);
  expression->addWidget(btnRFind);
  expression->addWidget(btnRNext);

  setCurrentWidget(TabSheet1);
  connect(btnHFind, &QPushButton::clicked, this,
          [this] { RunGuarded(&TCorrectorPanel::btnHFindClick); });
  connect(btnHNext, &QPushButton::clicked, this,
          [this] { RunGuarded(&TCorrectorPanel::btnHNextClick); });
  connect(btnRFind, &QPushButton::clicked, this,
          [this] { RunGuarded(&TCorrectorPanel::btnRFindClick); });
  connect(btnRNext, &QPushButton::clicked, this,
          [this] { RunGuarded(&TCorrectorPanel::btnRNextClick); });
}

// An exception from a handler unwinds through its TWaitCursor first, so the cursor is back before
// RunCommand sees the error. Calling a handler directly bypasses RunCommand.
void TCorrectorPanel::RunGuarded(void (TCorrectorPanel::*handler)()) {
  RunCommand(prompter_, [this, handler] { (this->*handler)(); });
}

void TCorrectorPanel::ShowFound(const std::optional<qm::TTextRange>& found) {
  if (!found) {
    prompter_.ShowMessage(SearchMessage(kEndOfTextReached));
    return;
  }
  // The tools' places are UTF-8 offsets.
  const int start = text_.PositionOfUtf8(found->Start);
  // The end is converted on its own, because a byte length is not a length in the text area: "é-"
  // is 3 bytes but 2 positions.
  text_.Select(start, text_.PositionOfUtf8(found->Start + found->Length) - start);
}

void TCorrectorPanel::btnHFindClick() {
  const TWaitCursor wait(text_);
  ShowFound(qm::FindHyphen(text_.Text(), text_.Utf8OffsetOf(text_.SelStart()),
                           edtHSkip->currentText().toStdString()));
}

// Remove and Next searches the text as the removal leaves it before removing anything, so a
// pattern that fails leaves the text as it was.
void TCorrectorPanel::btnHNextClick() {
  const TWaitCursor wait(text_);
  std::string text = text_.Text();
  const int start = text_.Utf8OffsetOf(text_.SelStart());
  // Only a selection that is exactly one hyphen is removed; with any other selection the button
  // just searches from its start.
  const bool remove = text_.SelLength() == 1 && qm::IsLoneHyphen(text_.SelText());
  if (remove) text.erase(static_cast<size_t>(start), 1);
  // These offsets belong to the shortened copy: with the hyphen at byte 2 removed, one at byte 10
  // is found at 9. They fit the text area only once SetSelText has made the same removal.
  const auto found = qm::FindHyphen(text, start, edtHSkip->currentText().toStdString());
  if (remove) text_.SetSelText({});
  ShowFound(found);
}

void TCorrectorPanel::btnRFindClick() {
  const TWaitCursor wait(text_);
  ShowFound(qm::FindExpression(text_.Text(),
                               text_.Utf8OffsetOf(text_.SelStart() + text_.SelLength()),
                               cmbRegEx->currentText().toStdString()));
}

void TCorrectorPanel::btnRNextClick() {
  const TWaitCursor wait(text_);
  std::string text = text_.Text();
  const int start = text_.Utf8OffsetOf(text_.SelStart());
  // Counted in bytes by converting both ends, since the selection's own length is in text area
  // positions.
  const int length = text_.Utf8OffsetOf(text_.SelStart() + text_.SelLength()) - start;
  // Whatever is selected counts as the piece to replace. With no selection nothing is inserted,
  // and the click is a plain search from the caret.
  const std::string_view replacement =
      length > 0 ? qm::ExpressionReplacement(chbRSpace->isChecked()) : std::string_view();
  text.replace(static_cast<size_t>(start), static_cast<size_t>(length), replacement);
  // Continues behind the replacement, so the inserted text is not searched again: 7 bytes at 100
  // replaced by 1 byte put the start at 101.
  const auto found = qm::FindExpression(text, start + static_cast<int>(replacement.size()),
                                        cmbRegEx->currentText().toStdString());
  // Runs even when no further match was found, so the last piece is still replaced before the
  // end-of-text message.
  if (length > 0) text_.SetSelText(replacement);
  ShowFound(found);
}
