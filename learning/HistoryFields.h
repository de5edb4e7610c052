#pragma once
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

// The fields of the plain lines of the answer history and its summary:
// ASCII, comma separated, with a CRC-16 check last. Shared by their readers
// and writers.
namespace HistoryFields {

// Longer plain lines are no lines of these files (their check is not even
// computed).
constexpr qsizetype MaxLineLength = 512;
constexpr int MaxKanziCodePoints = 16;

// `body` followed by a comma and its check: the CRC-16 (ISO 3309) of its
// characters, each one byte, in decimal.
QString WithCheck(const QString& body);
// The text before the check, when the check is right; none when the line
// has none, is too long or fails it.
std::optional<QByteArrayView> CheckedBody(QByteArrayView line);

// The line cut at its commas; at most N fields are kept. Gives the number
// of fields kept.
template <size_t N>
qsizetype Split(QByteArrayView line, std::array<QByteArrayView, N>& fields)
{
    qsizetype n = 0;
    qsizetype start = 0;
    while (n < qsizetype(N)) {
        const qsizetype comma = line.indexOf(',', start);
        fields[size_t(n++)] = line.sliced(start, (comma < 0 ? line.size() : comma) - start);
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return n;
}

// A text of decimal digits only, as a number no greater than `max`.
std::optional<quint64> Digits(QByteArrayView text, quint64 max);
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
