#pragma once
// The settings' font (face name in the code page, whole points, a stored colour) and Qt's.
#include <QColor>
#include <QFont>

#include "settings/Settings.h"

QFont ToQFont(const qm::TFont& font);

// The font a font dialog answered with, in `color`; the character set is the default one.
qm::TFont ToSettingsFont(const QFont& font, const QColor& color);
