// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FontNames.h"
#include <QFont>
#include <QString>

// The windows' fonts.

namespace Font {
// A font of the given family, its size given as a character height in pixels.
QFont Pixel(int pixels, std::u16string_view family = FontName::PGothic);
QFont Pixel(int pixels, const QString& family);
// The font of the main window, the logon dialog, the settings dialog and
// the results window.
QFont Window();
// The font of the help window.
QFont Help();
} // namespace Font

// Shows the font families the settings and the windows name in the
// installed Japanese faces (ＭＳ 明朝 and the others where Windows has
// them), else in the IPA fonts, the program folder's own where it has them.
void InstallFontSubstitutions();
