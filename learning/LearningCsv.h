// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuSeiseki.h"
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimeZone>
#include <functional>

// How the statistics show a moment: the date alone, or the date and time,
// in `zone` (the program passes the system's).
QString DateText(qint64 when, const QTimeZone& zone);
QString DateTimeText(qint64 when, const QTimeZone& zone);

// The radical table as the CSV file holds it: a title row, then the rows
// as given (SeisekiColumns.h).
QList<QStringList> BusyuCsvRows(const std::vector<TBusyuRow>& rows, const QTimeZone& zone);

// The rows of the CSV file of the whole history: when, level (as the
// windows name it: 準２級, not its code "2-"), kanji, the
// right radical (number and name), the radical picked (number and name,
// empty when none), ○ or × for the radical and for its name, and ○ for an
// answer of 「間違えた問題をもう一度」. Made one by one for many answers:
// the radical names and the hours' offsets from UTC are looked up once.
class THistoryCsvRows {
public:
    explicit THistoryCsvRows(const QTimeZone& zone) : FZone(zone) {}
    static QStringList Titles();
    QStringList Row(const THistoryAnswer& answer);

private:
    QString BusyuNameOf(int busyu);
    QString WhenText(qint64 when);

    QTimeZone FZone;
    QHash<int, QString> FNames;
    qint64 FHour = -1;        // the UTC hour whose offset is known
    std::optional<int> FOffset; // none: the offset changes within that hour
};

// Every answer of the history, oldest first, title row first.
QList<QStringList> HistoryCsvRows(const THistoryAnswers& answers, const QTimeZone& zone);

// Writes the history's answers to the CSV file at `path` row by row, in
// constant memory. `progress` is told how many answers are written and may
// stop the writing by returning false: then nothing is written and false
// is returned. Throws AppError when the file cannot be written.
bool SaveHistoryCsv(const QString& path, const THistoryAnswers& answers, const QTimeZone& zone,
                    const std::function<bool(qint64 written, qint64 total)>& progress);
