#pragma once
#include <QColor>

// The window system's named colours the results window uses.
namespace SeisekiColor {
inline const QColor clWhite{255, 255, 255};
inline const QColor clWindowText{0, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clPurple{128, 0, 128};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clOlive{128, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clTeal{0, 128, 128};
// 17919: a rate below the pass line.
inline const QColor BelowPassLine{255, 69, 0};
// 14745599: the header row of the table.
inline const QColor HeaderFill{255, 255, 224};
} // namespace SeisekiColor
