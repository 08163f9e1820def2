#pragma once
// Colours as the settings hold them (0x00BBGGRR, or 0x80000000 + a Windows system-colour
// index) turned into the colours of this desktop's palette.
#include <QColor>
#include <QPalette>

#include "settings/Settings.h"

// A direct colour as it is; a system colour from `palette` (black for an unknown index, as
// Windows answers for one).
QColor ToQColor(qm::TColor color, const QPalette& palette);
// The direct colour (0x00BBGGRR) a colour dialog's answer is stored as.
qm::TColor ToTColor(const QColor& color);
