// Commands on the text area's view and the clipboard. Font and colour changes last until
// the program ends; only the Settings dialog changes what the next start shows.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabWidget>

#include "app/CodePage.h"
#include "app/QuillmereUnit.h"
#include "app/SystemColors.h"
#include "app/TextArea.h"

namespace {

constexpr int kSmallestFontSize = 8;
constexpr int kLargestFontSize = 64;

QFont ToQFont(const qm::Font& font) {
  QFont result(qm::AnsiToQString(font.Name), font.Size);
  result.setBold(font.Style.Bold);
  result.setItalic(font.Style.Italic);
  result.setUnderline(font.Style.Underline);
  result.setStrikeOut(font.Style.StrikeOut);
  return result;
}

}  // namespace

void TfrmQuillmere::ApplySettingsView() {
  // System colours come from the desktop's palette, not from the text area's own, which
  // Inverse colors may have changed.
  const QPalette desktop = QGuiApplication::palette();
  reText->setFont(ToQFont(AppSettings->Font));
  SetTextColors(ToQColor(AppSettings->Font.Color, desktop),
                ToQColor(AppSettings->BackgroundColor, desktop));
}

void TfrmQuillmere::SetTextColors(const QColor& text, const QColor& background) {
  reText->SetTextColor(text);
  reText->SetBackgroundColor(background);
}

void TfrmQuillmere::SetFontPointSize(int points) {
  QFont font = reText->font();
  font.setPointSize(points);
  reText->setFont(font);
}

void TfrmQuillmere::Cut1Click() {
  reText->cut();
}

void TfrmQuillmere::Copy1Click() {
  reText->copy();
}

void TfrmQuillmere::Paste1Click() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  // Plain text only, in the code page of the book: what is shown is what a save writes.
  reText->SetSelText(qm::QStringToAnsi(data->text()));
}

void TfrmQuillmere::SelectAll1Click() {
  reText->selectAll();
}

void TfrmQuillmere::Font1Click() {
  const auto choice = prompter_.ChooseFont({reText->font(), reText->TextColor()});
  if (!choice) return;
  reText->setFont(choice->Font);
  SetTextColors(choice->Color, reText->BackgroundColor());
}

void TfrmQuillmere::Settings1Click() {
  if (Dialogs.ShowSettings && Dialogs.ShowSettings(*AppSettings)) ApplySettingsView();
}

void TfrmQuillmere::mnuIncClick() {
  const int size = reText->font().pointSize();
  if (size < kLargestFontSize) SetFontPointSize(size + 1);
}

void TfrmQuillmere::mnuDecClick() {
  const int size = reText->font().pointSize();
  if (size > kSmallestFontSize) SetFontPointSize(size - 1);
}

void TfrmQuillmere::mnuInverseClick() {
  SetTextColors(reText->BackgroundColor(), reText->TextColor());
}

void TfrmQuillmere::JvSpeedItem7Click() {
  JvPCEdit->setVisible(JvPCEdit->isHidden());
}

void TfrmQuillmere::About1Click() {
  if (Dialogs.ShowAbout) Dialogs.ShowAbout();
}
