/*
 * Puts each question to the user in a modal Qt dialog and turns the outcome into a plain value,
 * where a dismissed dialog becomes an empty optional, false or Cancel. The messages and Confirm go
 * through one message box helper, and opening and saving through one file dialog helper, which
 * maps the chosen filter back to its index and completes a typed name. Every call blocks until its
 * dialog closes and looks up the parent window afresh.
 */
#include "app/QtPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>

namespace {

int ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, text, buttons, owner);
  // Left to itself Qt guesses the format, and a text that holds something like "<b>" could be
  // shown as markup.
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}

// The dialog names its selected choice without the patterns it hides.
int ChoiceIndex(const QStringList& filters, const QString& selected) {
  for (qsizetype i = 0; i < filters.size(); ++i) {
    // For the entry "Text file (*.TXT) (*.txt *.TXT)" the dialog may report "Text file (*.TXT)",
    // which matches as a prefix. The added " (" keeps a shorter name such as "Text" from matching
    // it.
    if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" ("))) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

// The extension of a choice's first pattern: "*.txt" in "Text file (*.TXT) (*.txt *.TXT)".
QString FirstExtension(const QString& filter) {
  // The patterns stand in the last pair of parentheses, as the description may have a pair of its
  // own. "(*)" and "(*.*)" both give an empty result: one has no "*.", the other no letter or
  // digit after it.
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  const qsizetype star = filter.indexOf(QStringLiteral("*."), open);
  if (open < 0 || star < 0) return {};
  qsizetype end = star + 2;
  while (end < filter.size() && filter[end].isLetterOrNumber()) ++end;
  return filter.mid(star + 2, end - star - 2).toLower();
}

std::optional<TFileDialogResult> RunFileDialog(QWidget* owner, const TFileDialogRequest& request,
                                               QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner, request.Caption, request.InitialDir);
  dialog.setAcceptMode(mode);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (mode == QFileDialog::AcceptOpen) {
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    // Choosing an existing file replaces it without a further question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  // Empty choices are dropped, so the filter index, both asked for and returned, counts only the
  // others.
  const QStringList filters = request.Filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  dialog.setNameFilters(filters);
  // An index outside the list leaves the dialog's own selection.
  if (request.FilterIndex >= 0 && request.FilterIndex < filters.size()) {
    dialog.selectNameFilter(filters[request.FilterIndex]);
  }
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  TFileDialogResult result;
  result.Path = dialog.selectedFiles().constFirst();
  result.FilterIndex = ChoiceIndex(filters, dialog.selectedNameFilter());
  // A name typed without an extension takes the one of the kind the user left selected.
  if (mode == QFileDialog::AcceptSave && !request.DefaultSuffix.isEmpty() &&
      QFileInfo(result.Path).suffix().isEmpty()) {
    // With that text filter selected, "notes" becomes "notes.txt", while "notes.bak" stays as
    // typed. The default suffix steps in when the filter names no single extension, and also when
    // there are no filters, since value() then gives an empty string.
    QString extension = FirstExtension(filters.value(result.FilterIndex));
    if (extension.isEmpty()) extension = request.DefaultSuffix;
    result.Path += QLatin1Char('.') + extension;
  }
  return result;
}

}  // namespace

TQtPrompter::TQtPrompter(QString title) : title_(std::move(title)) {}

QWidget* TQtPrompter::Owner() const {
  // The guarded pointer turns null when its window is destroyed, so a late question falls back to
  // the active window instead of a dangling one.
  return owner_ ? owner_.data() : QApplication::activeWindow();
}

void TQtPrompter::ShowMessage(const QString& text) {
  ShowBox(Owner(), QMessageBox::NoIcon, title_, text, QMessageBox::Ok);
}

void TQtPrompter::Warning(const QString& text) {
  ShowBox(Owner(), QMessageBox::Warning, QCoreApplication::translate("TQtPrompter", "Warning"),
          text, QMessageBox::Ok);
}

void TQtPrompter::Error(const QString& caption, const QString& text) {
  ShowBox(Owner(), QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

TConfirmAnswer TQtPrompter::Confirm(const QString& text) {
  switch (ShowBox(Owner(), QMessageBox::Question,
                  QCoreApplication::translate("TQtPrompter", "Confirm"), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return TConfirmAnswer::Yes;
    case QMessageBox::No:
      return TConfirmAnswer::No;
    default:  // Cancel, Escape and the close box
      return TConfirmAnswer::Cancel;
  }
}

std::optional<QString> TQtPrompter::Input(const QString& caption, const QString& prompt,
                                          const QString& initial) {
  bool ok = false;
  QString value = QInputDialog::getText(Owner(), caption, prompt, QLineEdit::Normal, initial, &ok);
  // The flag tells a cancelled dialog from an empty text that was accepted, which is returned as
  // an answer.
  if (!ok) return std::nullopt;
  return value;
}

std::optional<TFileDialogResult> TQtPrompter::OpenFile(const TFileDialogRequest& request) {
  return RunFileDialog(Owner(), request, QFileDialog::AcceptOpen);
}

std::optional<TFileDialogResult> TQtPrompter::SaveFile(const TFileDialogRequest& request) {
  return RunFileDialog(Owner(), request, QFileDialog::AcceptSave);
}

std::optional<TFontChoice> TQtPrompter::ChooseFont(const TFontChoice& current) {
  // Qt's font dialog has no colour of its own: a button beside OK and Cancel picks it.
  QFontDialog dialog(current.Font, Owner());
  // The button box searched for below is a child widget of Qt's own dialog; a native one would
  // offer none to add to.
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  QColor color = current.Color;
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    // The action role neither accepts nor rejects, so the font dialog stays open after a colour is
    // picked.
    QPushButton* color_button = buttons->addButton(
        QCoreApplication::translate("TQtPrompter", "C&olor..."), QDialogButtonBox::ActionRole);
    // The colour is held by reference, so the swatch shows its latest value; clicks arrive only
    // while exec runs, when the local is still alive.
    auto show_color = [color_button, &color] {
      QPixmap swatch(16, 16);
      swatch.fill(color);
      color_button->setIcon(QIcon(swatch));
    };
    show_color();
    QObject::connect(color_button, &QPushButton::clicked, &dialog, [&dialog, &color, show_color] {
      const QColor chosen = QColorDialog::getColor(color, &dialog);
      // A cancelled colour dialog returns an invalid colour, and the earlier pick stays.
      if (chosen.isValid()) color = chosen;
      show_color();
    });
  }
  // Cancelling here discards a colour picked meanwhile, too.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return TFontChoice{dialog.selectedFont(), color};
}

std::optional<QColor> TQtPrompter::ChooseColor(const QColor& current) {
  const QColor color = QColorDialog::getColor(current, Owner());
  if (!color.isValid()) return std::nullopt;
  return color;
}

std::optional<QString> TQtPrompter::ChooseFolder(const QString& caption, const QString& start) {
  const QString folder = QFileDialog::getExistingDirectory(Owner(), caption, start);
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

// The dialog writes its settings into the caller's printer, where the page range, order and copies
// are read afterwards.
bool TQtPrompter::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, Owner());
  // The page the caret is on can be printed alone.
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
  return dialog.exec() == QDialog::Accepted;
}
