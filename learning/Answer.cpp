// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/Answer.h"
#include "common/StrictInt.h"
#include "quiz/QuizJudge.h"
#include <QStringList>
#include <QStringTokenizer>
#include <array>

namespace {

const QString kLineFormat = QStringLiteral("1");
constexpr int kFieldCount = 8;
constexpr int kMaxKanziCodePoints = 16;
constexpr int kMaxLevelLength = 8;
// Longer plain lines are no history lines (their check is not even computed).
constexpr qsizetype kMaxLineLength = 512;

// The check of a plain line's text: its characters are ASCII, one byte each.
std::optional<quint16> checkOf(QStringView text)
{
    if (text.size() > kMaxLineLength)
        return std::nullopt;
    char bytes[kMaxLineLength];
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text[i].unicode());
    return qChecksum(QByteArrayView(bytes, text.size()));
}

bool isDigitsOnly(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The kanji's code points in decimal, joined by "+"; a text longer than
// any kanji is cut.
QString kanziCodes(const QString& kanzi)
{
    QStringList codes;
    for (const char32_t c : kanzi.toUcs4().mid(0, kMaxKanziCodePoints))
        codes.append(QString::number(c));
    return codes.join(u'+');
}

std::optional<QString> kanziFromCodes(QStringView field)
{
    QString kanzi;
    int count = 0;
    for (const QStringView code : QStringTokenizer(field, u'+')) {
        bool ok = false;
        const uint c = isDigitsOnly(code) ? code.toUInt(&ok) : 0;
        if (!ok || c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || ++count > kMaxKanziCodePoints)
            return std::nullopt;
        const char32_t u = c;
        kanzi += QStringView(QString::fromUcs4(&u, 1));
    }
    return kanzi;
}

// A level code is short, printable ASCII, without blanks or commas.
bool isLevelCode(QStringView text)
{
    if (text.isEmpty() || text.size() > kMaxLevelLength)
        return false;
    for (const QChar c : text)
        if (c.unicode() <= 32 || c.unicode() >= 127 || c == u',')
            return false;
    return true;
}

// The line cut at its commas; at most `max` fields are kept, and false is
// given when the line has fewer than `min`.
template <size_t N>
qsizetype splitFields(QStringView line, std::array<QStringView, N>& fields)
{
    qsizetype n = 0;
    for (const QStringView f : QStringTokenizer(line, u',')) {
        if (n == qsizetype(N))
            break;
        fields[size_t(n++)] = f;
    }
    return n;
}

} // namespace

THistoryAnswer MakeAnswer(const TJudgement& judgement, const QString& level, qint64 when)
{
    THistoryAnswer a;
    a.When = when;
    a.Level = level;
    a.Kanzi = judgement.Kanzi;
    a.Seikai = StrToInt(judgement.SeikaiBusyu);
    if (judgement.PickedSlot != 0)
        a.Picked = TryStrToInt(judgement.PickedBusyu);
    // A choice written otherwise than the right field ("07" beside "7") is
    // judged wrong by its text; its number alone must not turn it right.
    if (a.busyuRight() != judgement.BusyuRight)
        a.Picked.reset();
    a.NameRight = judgement.NameRight;
    return a;
}

QString HistoryLine(const THistoryAnswer& answer)
{
    const QString body = QStringList{kLineFormat,
                                     QString::number(answer.When),
                                     answer.Level,
                                     kanziCodes(answer.Kanzi),
                                     QString::number(answer.Seikai),
                                     answer.Picked ? QString::number(*answer.Picked) : QString(),
                                     answer.NameRight ? QStringLiteral("1") : QStringLiteral("0")}
                             .join(u',');
    return body + u',' + QString::number(checkOf(body).value_or(0));
}

std::optional<THistoryAnswer> ParseHistoryLine(QStringView line)
{
    const qsizetype lastComma = line.lastIndexOf(u',');
    if (lastComma < 0)
        return std::nullopt;
    const QStringView body = line.left(lastComma);
    const QStringView check = line.mid(lastComma + 1);
    bool ok = false;
    if (!isDigitsOnly(check) || check.toUInt(&ok) != checkOf(body) || !ok)
        return std::nullopt;
    // The fields this program reads; later ones and the check are not needed.
    std::array<QStringView, kFieldCount - 1> f;
    if (splitFields(body, f) < kFieldCount - 1 || f[0] != kLineFormat || !isDigitsOnly(f[1]) || !isLevelCode(f[2]))
        return std::nullopt;
    THistoryAnswer a;
    a.When = f[1].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    a.Level = f[2].toString();
    const auto kanzi = kanziFromCodes(f[3]);
    const auto seikai = TryStrToInt(f[4]);
    if (!kanzi || !seikai || (f[6] != u'0' && f[6] != u'1'))
        return std::nullopt;
    a.Kanzi = *kanzi;
    a.Seikai = *seikai;
    if (!f[5].isEmpty()) {
        a.Picked = TryStrToInt(f[5]);
        if (!a.Picked)
            return std::nullopt;
    }
    a.NameRight = f[6] == u'1';
    return a;
}
