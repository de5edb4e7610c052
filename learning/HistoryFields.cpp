// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/HistoryFields.h"
#include "common/StrictInt.h"
#include <QStringList>
#include <limits>

namespace HistoryFields {

namespace {

// CRC-16 of ISO 3309 (as Qt's qChecksum: reflected polynomial 0x8408,
// starting at and ended by an XOR with 0xFFFF), four bytes at a time: the
// tables give what each of the four does to the check (slicing by four).
using CrcTables = std::array<std::array<quint16, 256>, 4>;

constexpr CrcTables crcTables()
{
    CrcTables t{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned crc = b;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0x8408 : crc >> 1;
        t[0][b] = quint16(crc);
    }
    for (unsigned b = 0; b < 256; ++b)
        for (size_t k = 1; k < 4; ++k)
            t[k][b] = quint16((t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF]);
    return t;
}
constexpr CrcTables kCrc = crcTables();

} // namespace

quint16 LineCheck(QByteArrayView text)
{
    unsigned crc = 0xFFFF;
    const uchar* p = reinterpret_cast<const uchar*>(text.data());
    qsizetype n = text.size();
    for (; n >= 4; n -= 4, p += 4) {
        const unsigned a = (crc ^ p[0]) & 0xFF;
        const unsigned b = ((crc >> 8) ^ p[1]) & 0xFF;
        crc = kCrc[3][a] ^ kCrc[2][b] ^ kCrc[1][p[2]] ^ kCrc[0][p[3]];
    }
    for (; n > 0; --n, ++p)
        crc = (crc >> 8) ^ kCrc[0][(crc ^ *p) & 0xFF];
    return quint16(~crc);
}

QString WithCheck(const QString& body)
{
    // The characters are ASCII; should one not be, its low 8 bits count, as
    // the scrambler keeps them.
    QByteArray bytes(body.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        bytes[i] = char(body[i].unicode());
    return body + u',' + QString::number(bytes.size() > MaxLineLength ? 0 : LineCheck(bytes));
}

std::optional<QByteArrayView> CheckedBody(QByteArrayView line)
{
    const qsizetype lastComma = line.lastIndexOf(',');
    if (lastComma < 0 || lastComma > MaxLineLength)
        return std::nullopt;
    const QByteArrayView body = line.first(lastComma);
    const auto check = Digits(line.sliced(lastComma + 1), 0xFFFF);
    if (!check || *check != LineCheck(body))
        return std::nullopt;
    return body;
}

std::optional<qint64> Time(QByteArrayView text)
{
    const auto v = Digits(text, quint64(std::numeric_limits<qint64>::max()));
    return v ? std::optional<qint64>(qint64(*v)) : std::nullopt;
}

std::optional<int> Radical(QByteArrayView text)
{
    if (!text.isEmpty() && text.size() <= 9) {
        if (const auto v = Digits(text, 999999999))
            return int(*v);
    }
    return TryStrToInt(QString::fromLatin1(text));
}

bool IsLevelCode(QByteArrayView text)
{
    constexpr qsizetype maxLevelLength = 8;
    if (text.isEmpty() || text.size() > maxLevelLength)
        return false;
    for (const char c : text)
        if (uchar(c) <= 32 || uchar(c) >= 127 || c == ',')
            return false;
    return true;
}

QString KanziCodes(const QString& kanzi)
{
    QStringList codes;
    for (const char32_t c : kanzi.toUcs4().mid(0, MaxKanziCodePoints))
        codes.append(QString::number(c));
    return codes.join(u'+');
}

std::optional<TKanziCodes> KanziFromCodes(QByteArrayView field)
{
    TKanziCodes k;
    qsizetype start = 0;
    for (;;) {
        const qsizetype plus = field.indexOf('+', start);
        const auto c = Digits(field.sliced(start, (plus < 0 ? field.size() : plus) - start), 0x10FFFF);
        if (!c || *c == 0 || (*c >= 0xD800 && *c <= 0xDFFF) || k.Count == MaxKanziCodePoints)
            return std::nullopt;
        k.Codes[k.Count++] = char32_t(*c);
        if (plus < 0)
            return k;
        start = plus + 1;
    }
}

} // namespace HistoryFields
