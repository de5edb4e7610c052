// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/DailyGoal.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTimeZone>

namespace {

// One local day, as seconds since 1970: [Start, End).
struct TLocalDay {
    QDate Date;
    qint64 Start = 0;
    qint64 End = 0;

    bool holds(qint64 when) const { return Date.isValid() && when >= Start && when < End; }
};

TLocalDay localDayOf(qint64 when, const QTimeZone& zone)
{
    const QDate date = QDateTime::fromSecsSinceEpoch(when, zone).date();
    return {date, date.startOfDay(zone).toSecsSinceEpoch(), date.addDays(1).startOfDay(zone).toSecsSinceEpoch()};
}

// The first tries of each local day. The answers come oldest first, so the
// day is looked up once per day, not once per answer.
QHash<QDate, int> firstTriesByDay(const THistoryAnswers& answers, const QTimeZone& zone)
{
    QHash<QDate, int> days;
    TLocalDay day;
    for (const THistoryAnswer& a : answers) {
        if (a.Review)
            continue;
        if (!day.holds(a.When))
            day = localDayOf(a.When, zone);
        ++days[day.Date];
    }
    return days;
}

} // namespace

TDailyProgress CountDailyProgress(const THistoryAnswers& answers, int setSize, int goal, qint64 now,
                                  const QTimeZone& zone)
{
    TDailyProgress progress;
    progress.Goal = goal;
    if (setSize < 1 || goal < 1)
        return progress;
    const QHash<QDate, int> days = firstTriesByDay(answers, zone);
    const QDate today = QDateTime::fromSecsSinceEpoch(now, zone).date();
    auto sets = [&](const QDate& d) { return days.value(d) / setSize; };
    progress.Sets = sets(today);
    QDate d = progress.Met() ? today : today.addDays(-1);
    // A run cannot be longer than the days that have answers.
    for (qsizetype left = days.size(); left > 0 && sets(d) >= goal; --left, d = d.addDays(-1))
        ++progress.Streak;
    return progress;
}
