// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/Answer.h"
#include "common/StrictInt.h"
#include "learning/HistoryFields.h"
#include "quiz/QuizJudge.h"
#include <QStringList>
#include <array>

using namespace HistoryFields;

namespace {

const QString kLineFormat = QStringLiteral("1");
constexpr int kReadFieldCount = 10; // the fields this program reads, the assignment's included
constexpr int kMaxKadai = 1000000000;

} // namespace

QString THistoryTexts::Kanzi(const char32_t* codes, int count)
{
    if (count == 1) {
        constexpr size_t recentSlots = 4096;
        if (FRecent.empty())
            FRecent.resize(recentSlots);
        TRecent& recent = FRecent[codes[0] % recentSlots];
        if (recent.Code == codes[0])
            return recent.Text;
        auto it = FSingleKanzi.constFind(codes[0]);
        if (it == FSingleKanzi.cend())
            it = FSingleKanzi.insert(codes[0], QString::fromUcs4(codes, 1));
        recent = {codes[0], *it};
        return *it;
    }
    const QString text = QString::fromUcs4(codes, count);
    const auto it = FOtherKanzi.constFind(text);
    if (it != FOtherKanzi.cend())
        return *it;
    FOtherKanzi.insert(text);
    return text;
}

QString THistoryTexts::Level(QByteArrayView code)
{
    quint64 key = 0;
    for (const char c : code)
        key = key << 8 | uchar(c);
    auto it = FLevels.constFind(key);
    if (it == FLevels.cend())
        it = FLevels.insert(key, QString::fromLatin1(code));
    return *it;
}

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
    QStringList fields{kLineFormat,
                       QString::number(answer.When),
                       answer.Level,
                       KanziCodes(answer.Kanzi),
                       QString::number(answer.Seikai),
                       answer.Picked ? QString::number(*answer.Picked) : QString(),
                       answer.NameRight ? QStringLiteral("1") : QStringLiteral("0")};
    if (answer.Review || answer.Kadai > 0)
        fields.append(answer.Review ? QStringLiteral("1") : QStringLiteral("0"));
    if (answer.Kadai > 0)
        fields << QString::number(answer.Kadai) << (answer.KadaiSetEnd ? QStringLiteral("1") : QStringLiteral("0"));
    return WithCheck(fields.join(u','));
}

std::optional<THistoryAnswer> ParseHistoryLine(QByteArrayView line, THistoryTexts& texts)
{
    const auto body = CheckedBody(line);
    if (!body)
        return std::nullopt;
    // The fields this program reads; later ones and the check are not needed.
    std::array<QByteArrayView, kReadFieldCount> f;
    const qsizetype n = Split(*body, f);
    if (n < 7 || f[0] != "1" || !IsLevelCode(f[2]) || (f[6] != "0" && f[6] != "1"))
        return std::nullopt;
    const auto when = Time(f[1]);
    const auto kanzi = KanziFromCodes(f[3]);
    const auto seikai = Radical(f[4]);
    if (!when || !kanzi || !seikai)
        return std::nullopt;
    THistoryAnswer a;
    if (!f[5].isEmpty()) {
        a.Picked = Radical(f[5]);
        if (!a.Picked)
            return std::nullopt;
    }
    a.When = *when;
    a.Level = texts.Level(f[2]);
    a.Kanzi = texts.Kanzi(kanzi->Codes, kanzi->Count);
    a.Seikai = *seikai;
    a.NameRight = f[6] == "1";
    a.Review = n >= 8 && f[7] == "1";
    // An assignment's mark that cannot be read costs the mark, not the answer.
    if (n >= 10 && (f[9] == "0" || f[9] == "1")) {
        if (const auto kadai = Digits(f[8], kMaxKadai); kadai && *kadai > 0) {
            a.Kadai = int(*kadai);
            a.KadaiSetEnd = f[9] == "1";
        }
    }
    return a;
}

std::optional<THistoryAnswer> ParseHistoryLine(QStringView line)
{
    // The scrambler gives characters of 8 bits; anything wider is no history line.
    QByteArray bytes(line.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i].unicode() > 0xFF)
            return std::nullopt;
        bytes[i] = char(line[i].unicode());
    }
    THistoryTexts texts;
    return ParseHistoryLine(QByteArrayView(bytes), texts);
}
