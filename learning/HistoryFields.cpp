#include "learning/HistoryFields.h"
#include "common/StrictInt.h"
#include <QStringList>
#include <limits>

namespace HistoryFields {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

QString WithCheck(const QString& body)
{
    // The characters are ASCII; should one not be, its low 8 bits count, as
    // the scrambler keeps them.
    QByteArray bytes(body.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        bytes[i] = char(body[i].unicode());
    return body + u',' + QString::number(bytes.size() > MaxLineLength ? 0 : qChecksum(bytes));
}

std::optional<QByteArrayView> CheckedBody(QByteArrayView line)
{
    const qsizetype lastComma = line.lastIndexOf(',');
    if (lastComma < 0 || lastComma > MaxLineLength)
        return std::nullopt;
    const QByteArrayView body = line.first(lastComma);
    const auto check = Digits(line.sliced(lastComma + 1), 0xFFFF);
    if (!check || *check != qChecksum(body))
        return std::nullopt;
    return body;
}

std::optional<quint64> Digits(QByteArrayView text, quint64 max)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + quint64(c - '0');
        if (value > max)
            return std::nullopt;
    }
    return value;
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
