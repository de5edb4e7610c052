// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/Look.h"

// The colours of the results window, its graph and its prints: the program's
// named colours, and what two of them stand for here.
namespace SeisekiColor {
using namespace Colour;
// A rate below the pass line.
inline constexpr QColor BelowPassLine = clOrangeRed;
// The graph's pass line and its words.
inline constexpr QColor PassLine = clGreen;
// The header row of the table.
inline constexpr QColor HeaderFill = clLightYellow;
} // namespace SeisekiColor
