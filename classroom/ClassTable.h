// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassSeiseki.h"
#include <QList>
#include <QStringList>

// The class window's tables as text: what the screen and the paper show in
// each cell, and the rows of each CSV file. Every CSV row of a learner
// starts with the learner's name.

// A day as the tables show it ("2026/12/16"); empty for none.
QString DayText(const std::optional<QDate>& day);

// The learners' table: its column titles and the text of a cell.
QStringList LearnerColumnTitles();
QString LearnerCellText(const TLearnerRow& row, int column);

// The learners' table: one row per learner, each level as two columns (the
// best and the latest rate) and the three weakest radicals as three.
QList<QStringList> LearnerCsvRows(const std::vector<TLearnerRow>& rows);

// The class's statistics per radical (the statistics window's columns).
QList<QStringList> ClassBusyuCsvRows(const TBusyuSeiseki& busyu, const QTimeZone& zone);

// Every learner's statistics per radical for the period, the learner's name
// and full name before each row.
QList<QStringList> LearnerBusyuCsvRows(const TClassSeiseki& cls, TClassPeriod period);

// The kanji the class misses most.
QList<QStringList> MissedKanziCsvRows(const std::vector<TKanziMisses>& kanzi);

// The learners who did not practise in the period.
QList<QStringList> NotPractisedCsvRows(const std::vector<TLearnerRow>& rows);

// The files that could not be read.
QList<QStringList> ProblemCsvRows(const std::vector<TFileProblem>& problems);

// The share of a kanji's answers that were fully right, in whole percent.
int KanziRate(const TKanziMisses& k);
