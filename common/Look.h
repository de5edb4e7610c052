#pragma once
#include <QColor>

// The window system's named colours, in one place for every window, the
// graph and the prints. Window text is black on every colour scheme, so a
// dark scheme never shows text in the colour of the background it was
// chosen for.
namespace Colour {
inline constexpr QColor clWhite{255, 255, 255};
inline constexpr QColor clAqua{0, 255, 255};
inline constexpr QColor clLime{0, 255, 0};
inline constexpr QColor clGreen{0, 128, 0};
inline constexpr QColor clRed{255, 0, 0};
inline constexpr QColor clMaroon{128, 0, 0};
inline constexpr QColor clBlue{0, 0, 255};
inline constexpr QColor clNavy{0, 0, 128};
inline constexpr QColor clOlive{128, 128, 0};
inline constexpr QColor clPurple{128, 0, 128};
inline constexpr QColor clTeal{0, 128, 128};
inline constexpr QColor clWindowText{0, 0, 0};
// 17919: a failed set, a rate below the pass line.
inline constexpr QColor clOrangeRed{255, 69, 0};
// 14745599: the logon dialog's background, the results table's header row.
inline constexpr QColor clLightYellow{255, 255, 224};
} // namespace Colour
