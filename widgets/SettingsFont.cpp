#include "widgets/SettingsFont.h"

#include <cmath>

#include "widgets/CodePage.h"
#include "widgets/SystemColors.h"

QFont ToQFont(const qm::TFont& font) {
  // Names were written in Windows-1252 once; UTF-8 now.
  QFont result(qm::MessageToQString(font.Name), font.Size);
  result.setBold(font.Style.Bold);
  result.setItalic(font.Style.Italic);
  result.setUnderline(font.Style.Underline);
  result.setStrikeOut(font.Style.StrikeOut);
  return result;
}

qm::TFont ToSettingsFont(const QFont& font, const QColor& color) {
  qm::TFont result;
  result.Name = font.family().toStdString();
  // A font given in pixels has no point size; the settings hold whole points.
  result.Size = font.pointSize() > 0 ? font.pointSize()
                                     : static_cast<int32_t>(std::lround(font.pointSizeF()));
  if (result.Size <= 0) result.Size = 8;
  result.Color = ToTColor(color);
  result.Style = {font.bold(), font.italic(), font.underline(), font.strikeOut()};
  return result;
}
