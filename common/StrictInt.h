// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// Strict text-to-integer conversion: decimal with an optional sign, or
// hexadecimal after "$" or "0x" (also signed). No blanks, no other text.
// Values outside the 32-bit signed range fail too.
std::optional<int> TryStrToInt(QStringView text);

// As TryStrToInt, but throws AppError with a Japanese message on failure.
int StrToInt(const QString& text);
