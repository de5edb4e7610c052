// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "RadicalTable.h"

#include <QFont>
#include <QImage>
#include <QString>

constexpr int PictureSize = 46;

// The radical's form, black on white, at the size the font gives it within
// the square, centred.
QImage DrawRadicalPicture(const Radical& radical, const QFont& font);

// A square standing for a kanji with the part that the radical takes at
// position `position` (1 … 11) filled in.
QImage DrawPositionPicture(int position);

// Writes a JPEG of quality 95 (or a PNG when the path ends in .png).
// Throws std::runtime_error.
void SavePicture(const QImage& image, const QString& path);
