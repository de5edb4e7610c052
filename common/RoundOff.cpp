// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RoundOff.h"
#include <cmath>

std::int32_t RoundOff(double x)
{
    // The half is added in extended precision so that values just below a
    // half are not pushed over it.
    const long double v = static_cast<long double>(x);
    const long double shifted = v >= 0 ? v + 0.5L : v - 0.5L;
    return static_cast<std::int32_t>(std::trunc(shifted));
}
