// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/LevelMap.h"
#include <QColor>
#include <QString>

// How a tile of 「級の地図」 shows its state, on the screen and on paper:
// each state has a colour of its own (from a palette that people with the
// common colour blindnesses tell apart), a lightness of its own, from the
// white of an unseen kanji to the dark blue of a known one, and a mark
// (○ △ ×) beside the kanji; a weak kanji's tile is hatched too. Without
// colour, in a print in black and white, the lightness, the hatch and the
// marks still tell the states apart.
struct TMapStateLook {
    QColor Fill;
    QColor Ink;                      // the kanji and its mark
    QColor Border;
    Qt::PenStyle BorderStyle = Qt::SolidLine;
    bool Hatched = false;            // diagonal lines across the tile
    QColor HatchColour;
    QString Mark;
    QString Name;
};

const TMapStateLook& MapStateLook(TMapState state);

// The radical's cell at the head of its group.
namespace MapLook {
inline constexpr QColor BusyuFill{232, 232, 232};
inline constexpr QColor Focus{0, 0, 0};
inline constexpr QColor FocusInner{255, 255, 255};
} // namespace MapLook
