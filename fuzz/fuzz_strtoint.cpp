// SPDX-License-Identifier: GPL-3.0-or-later
// The strict integer conversion that every number read from a file or typed
// into a box goes through, checked against a plain reference.
#include "FuzzCheck.h"
#include "common/StrictInt.h"
#include <optional>

namespace {

// Takes an optional sign, an optional "$" or "0x" prefix, then digits up to the very end; a blank
// or other stray character gives no value. "-$1F" gives -31.
std::optional<int> reference(const QString& s)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int base = 10;
    // At the end of the text mid() gives an empty string, so a lone sign needs no length test
    // here.
    if (s.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (s.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    // Empty text, a lone sign or a bare prefix has no digits.
    if (i >= s.size())
        return std::nullopt;
    long long value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // Stopping here keeps long input from overflowing long long, while leading zeros may run
        // on.
        if (value > 0x100000000LL)
            return std::nullopt;
    }
    // The sign comes before the range test, so "-2147483648" passes and "2147483648" does not.
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    const std::optional<int> got = TryStrToInt(text);
    const std::optional<int> want = reference(text);
    if (got != want)
        std::fprintf(stderr, "text '%s': got %s, want %s\n", qPrintable(text),
                     got ? qPrintable(QString::number(*got)) : "none",
                     want ? qPrintable(QString::number(*want)) : "none");
    FUZZ_CHECK(got == want);
    return 0;
}
