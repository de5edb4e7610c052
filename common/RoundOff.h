// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// Rounds half away from zero: 0.5 -> 1, 2.5 -> 3, -2.5 -> -3, -0.4 -> 0.
// Halves never go to the even neighbour.
std::int32_t RoundOff(double x);
