// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstring>
#include <optional>

// The fields of the plain lines of the answer history and its summary:
// ASCII, comma separated, with a CRC-16 check last. Shared by their readers
// and writers.
namespace HistoryFields {

// Longer plain lines are no lines of these files (their check is not even
// computed).
constexpr qsizetype MaxLineLength = 512;
constexpr int MaxKanziCodePoints = 16;

// The check of a line's text: the CRC-16 of ISO 3309, as qChecksum gives it.
quint16 LineCheck(QByteArrayView text);
// `body` followed by a comma and its check: the CRC-16 (ISO 3309) of its
// characters, each one byte, in decimal.
QString WithCheck(const QString& body);
// The text before the check, when the check is right; none when the line
// has none, is too long or fails it.
std::optional<QByteArrayView> CheckedBody(QByteArrayView line);

// The line cut at its commas; at most N fields are kept. Gives the number
// of fields kept. (The lines are short: a plain loop beats memchr.)
template <size_t N>
qsizetype Split(QByteArrayView line, std::array<QByteArrayView, N>& fields)
{
    const char* p = line.data();
    const qsizetype size = line.size();
    qsizetype n = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < size && n < qsizetype(N) - 1; ++i) {
        if (p[i] == ',') {
            fields[size_t(n++)] = QByteArrayView(p + start, i - start);
            start = i + 1;
        }
    }
    if (n < qsizetype(N)) {
        const char* comma = static_cast<const char*>(std::memchr(p + start, ',', size_t(size - start)));
        fields[size_t(n++)] = QByteArrayView(p + start, (comma ? comma - p : size) - start);
    }
    return n;
}

// A text of decimal digits only, as a number no greater than `max`.
inline std::optional<quint64> Digits(QByteArrayView text, quint64 max)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        const unsigned d = unsigned(uchar(c)) - '0';
        if (d > 9)
            return std::nullopt;
        value = value * 10 + d;
        if (value > max)
            return std::nullopt;
    }
    return value;
}
// A time: seconds since 1970, decimal digits only.
std::optional<qint64> Time(QByteArrayView text);
// A radical number as QString::number writes it, or anything else the
// strict integer reader takes.
std::optional<int> Radical(QByteArrayView text);
// A level code: short, printable ASCII, without blanks or commas.
bool IsLevelCode(QByteArrayView text);

// A kanji text as its code points in decimal, joined by "+"; a text longer
// than any kanji is cut.
QString KanziCodes(const QString& kanzi);
struct TKanziCodes {
    char32_t Codes[MaxKanziCodePoints];
    int Count = 0;
};
// The code points of a kanji field; none when it is no such field.
std::optional<TKanziCodes> KanziFromCodes(QByteArrayView field);

} // namespace HistoryFields
