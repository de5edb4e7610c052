// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuSeiseki.h"
#include <QList>
#include <QStringList>
#include <QTimeZone>

// How the statistics show a moment: the date alone, or the date and time,
// in `zone` (the program passes the system's).
QString DateText(qint64 when, const QTimeZone& zone);
QString DateTimeText(qint64 when, const QTimeZone& zone);

// The radical table as the CSV file holds it: a title row, then the rows
// as given (number, first name, counts, the three shares in whole percent,
// the date last asked); the row outside the data set has no number.
QList<QStringList> BusyuCsvRows(const std::vector<TBusyuRow>& rows, const QTimeZone& zone);

// Every answer of the history, oldest first: when, level, kanji, the right
// radical (number and name), the radical picked (number and name, empty when
// none), and ○ or × for the radical and for its name.
QList<QStringList> HistoryCsvRows(const THistoryAnswers& answers, const QTimeZone& zone);
