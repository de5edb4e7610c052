// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/Scrambler.h"
#include "common/AppError.h"

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The key character for the k-th character of a text: the key repeats from
// its first character. The readers never hand out an empty key; should one
// come in anyway it scrambles nothing rather than divide by zero.
int keyCode(const QString& key, qsizetype k)
{
    return key.isEmpty() ? 0 : key.at(k % key.size()).unicode();
}

} // namespace

QString EncodeText(const QString& plain, const QString& key)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(plain.size() * 2);
    qsizetype k = 0;
    for (const QChar c : plain) {
        const int value = (c.unicode() ^ keyCode(key, k)) & 0xFF;
        out += QLatin1Char(digits[value >> 4]);
        out += QLatin1Char(digits[value & 0x0F]);
        ++k;
    }
    return out;
}

QString DecodeText(const QString& scrambled, const QString& key)
{
    const qsizetype pairs = scrambled.size() / 2;
    QString out;
    out.reserve(pairs);
    qsizetype k = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        const int hi = hexValue(scrambled.at(2 * i));
        const int lo = hexValue(scrambled.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            throw AppError(QStringLiteral("スクランブルされたテキストに16進数でない文字があります"));
        out += QChar(char16_t(((hi << 4) | lo) ^ (keyCode(key, k) & 0xFF)));
        ++k;
    }
    return out;
}
