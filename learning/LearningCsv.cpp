// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"
#include "quiz/BusyuTable.h"
#include "quiz/QuizJudge.h"
#include <QDateTime>

namespace {

QString number(int n)
{
    return QString::number(n);
}

QString mark(bool right)
{
    return right ? LearningText::Right : LearningText::Wrong;
}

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
    QList<QStringList> csv{LearningText::BusyuCsvColumns.split(u',')};
    for (const TBusyuRow& r : rows) {
        const TSeisekiCounts& c = r.Counts;
        csv.append({r.notInData() ? QString() : number(r.Busyu), r.Name, number(c.Asked),
                    number(PercentOf(c.AllRight, c.Asked)), number(PercentOf(c.BusyuRight, c.Asked)),
                    number(PercentOf(c.NameRight, c.Asked)), DateText(c.LastAsked, zone)});
    }
    return csv;
}

QList<QStringList> HistoryCsvRows(const THistoryAnswers& answers, const QTimeZone& zone)
{
    QList<QStringList> csv{LearningText::HistoryCsvColumns.split(u',')};
    csv.reserve(qsizetype(answers.size()) + 1);
    for (const THistoryAnswer& a : answers) {
        const QString picked = a.Picked ? number(*a.Picked) : QString();
        const QString pickedName = a.Picked ? FirstAlternative(BusyuName(*a.Picked)) : QString();
        csv.append({DateTimeText(a.When, zone), a.Level, a.Kanzi, number(a.Seikai),
                    FirstAlternative(BusyuName(a.Seikai)), picked, pickedName, mark(a.busyuRight()),
                    mark(a.NameRight)});
    }
    return csv;
}
