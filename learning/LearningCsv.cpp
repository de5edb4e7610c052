// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/LearningCsv.h"
#include "common/CsvFile.h"
#include "common/Drill.h"
#include "learning/LearningTexts.h"
#include "learning/SeisekiColumns.h"
#include "quiz/BusyuTable.h"
#include "quiz/QuizJudge.h"
#include <QDateTime>
#include <cstdio>

namespace {

constexpr qint64 kHour = 60 * 60;
constexpr qint64 kDay = 24 * kHour;
// Progress is told after this many rows.
constexpr qint64 kProgressRows = 4096;

QString number(int n)
{
    return QString::number(n);
}

QString mark(bool right)
{
    return right ? LearningText::Right : LearningText::Wrong;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The local time as DateTimeText writes it, from seconds since 1970 in
// local time; none outside the years of four digits.
std::optional<QString> localText(qint64 local)
{
    const qint64 days = floorDiv(local, kDay);
    const qint64 seconds = local - days * kDay;
    const QDate date = QDate::fromJulianDay(2440588 + days);
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return std::nullopt;
    char text[24];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", date.year(), date.month(), date.day(),
                  int(seconds / kHour), int(seconds / 60 % 60), int(seconds % 60));
    return QString::fromLatin1(text);
}

// Stops SaveHistoryCsv when its progress says so.
struct Stopped {};

} // namespace

QString DateText(qint64 when, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(when, zone).toString(QStringLiteral("yyyy/MM/dd"));
}

QString DateTimeText(qint64 when, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(when, zone).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QList<QStringList> BusyuCsvRows(const std::vector<TBusyuRow>& rows, const QTimeZone& zone)
{
    return CsvRows(BusyuSeisekiTable(), rows, TCellLook{zone, 0});
}

QStringList THistoryCsvRows::Titles()
{
    return LearningText::HistoryCsvColumns.split(u',');
}

QString THistoryCsvRows::BusyuNameOf(int busyu)
{
    auto it = FNames.constFind(busyu);
    if (it == FNames.cend())
        it = FNames.insert(busyu, FirstAlternative(BusyuName(busyu)));
    return *it;
}

// The offset from UTC is looked up once an hour of answers: zones change it
// at whole hours or half hours, and an hour whose ends differ is written
// answer by answer.
QString THistoryCsvRows::WhenText(qint64 when)
{
    const qint64 hour = floorDiv(when, kHour);
    if (hour != FHour) {
        FHour = hour;
        const QDateTime start = QDateTime::fromSecsSinceEpoch(hour * kHour, QTimeZone::utc());
        const int first = FZone.offsetFromUtc(start);
        const int last = FZone.offsetFromUtc(start.addSecs(kHour - 1));
        FOffset = first == last && start.isValid() ? std::optional<int>(first) : std::nullopt;
    }
    if (FOffset) {
        if (const auto text = localText(when + *FOffset))
            return *text;
    }
    return DateTimeText(when, FZone);
}

QStringList THistoryCsvRows::Row(const THistoryAnswer& a)
{
    return {WhenText(a.When),
            LevelCaptionOfCode(a.Level),
            a.Kanzi,
            number(a.Seikai),
            BusyuNameOf(a.Seikai),
            a.Picked ? number(*a.Picked) : QString(),
            a.Picked ? BusyuNameOf(*a.Picked) : QString(),
            mark(a.busyuRight()),
            mark(a.NameRight),
            a.Review ? LearningText::Right : QString()};
}

QList<QStringList> HistoryCsvRows(const THistoryAnswers& answers, const QTimeZone& zone)
{
    THistoryCsvRows rows(zone);
    QList<QStringList> csv{THistoryCsvRows::Titles()};
    csv.reserve(qsizetype(answers.size()) + 1);
    for (const THistoryAnswer& a : answers)
        csv.append(rows.Row(a));
    return csv;
}

bool SaveHistoryCsv(const QString& path, const THistoryAnswers& answers, const QTimeZone& zone,
                    const std::function<bool(qint64 written, qint64 total)>& progress)
{
    const qint64 total = qint64(answers.size());
    try {
        SaveCsvFileRowByRow(path, [&](const TCsvRowSink& addRow) {
            THistoryCsvRows rows(zone);
            addRow(THistoryCsvRows::Titles());
            for (qint64 i = 0; i < total; ++i) {
                if (i % kProgressRows == 0 && progress && !progress(i, total))
                    throw Stopped();
                addRow(rows.Row(answers[size_t(i)]));
            }
        });
    } catch (const Stopped&) {
        return false;
    }
    if (progress)
        progress(total, total);
    return true;
}
