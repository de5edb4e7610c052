// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "RadicalTable.h"

#include <QFont>
#include <QImage>
#include <QString>

// The side of a picture in logical pixels. Every picture is also drawn at
// twice that many device pixels (<name>@2x.jpg) for screens scaled past 1.
constexpr int PictureSize = 46;

// The radical's form, black on white, as its drawing says (at the size the
// font gives it within the square, centred, unless tables/pictures.tsv says
// otherwise), `scale` device pixels to the logical pixel.
QImage DrawRadicalPicture(const Radical& radical, const QFont& font, int scale);

// A square standing for a kanji with the part that the radical takes at
// position `position` (1 … 11) filled in, `scale` device pixels to the
// logical pixel.
QImage DrawPositionPicture(int position, int scale);

// Writes a JPEG of quality 95 (or a PNG when the path ends in .png).
// Throws std::runtime_error.
void SavePicture(const QImage& image, const QString& path);
