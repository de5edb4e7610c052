// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/StrictInt.h"
#include "common/AppError.h"
#include <limits>

namespace {

// Converts text to an int in one pass: an optional sign, an optional hexadecimal prefix, then
// digits to the very end. The throwing form is built on the optional one.
int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9') v = u - '0';
    else if (u >= 'a' && u <= 'f') v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F') v = u - 'A' + 10;
    return v < base ? v : -1;
}

} // namespace

std::optional<int> TryStrToInt(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A lone sign or a bare "$" or "0x" has no digit and fails here, as does empty text.
    if (i >= text.size())
        return std::nullopt;
    long long value = 0;
    // "-2147483648" passes while "2147483648" fails. Testing after each digit also keeps the long
    // long from overflowing on long input.
    const long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

int StrToInt(const QString& text)
{
    if (const auto v = TryStrToInt(text))
        return *v;
    throw AppError(QStringLiteral("'%1' は整数ではありません").arg(text));
}
