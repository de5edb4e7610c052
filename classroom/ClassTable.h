// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassKadai.h"
#include "classroom/ClassSeiseki.h"
#include "learning/SeisekiColumns.h"
#include <QList>
#include <QStringList>

// The class window's tables, each one array of columns (SeisekiColumns.h)
// that the screen, the sort, the paper and the CSV file all read; the
// class's statistics per radical are 「部首別の成績」's own table. Every CSV
// file the window writes starts with a line that names the days and the
// level it counts, and every row of a learner starts with the learner's name.

// A day as the tables show it ("2026/12/16"); empty for none.
QString DayText(const std::optional<QDate>& day);

// The learners: name and full name, last practice, sets, answers, passed
// sets, each level's best and latest rate (coloured by whether the latest
// set passed; two columns in the CSV file) and the three weakest radicals
// (three columns in the CSV file).
const TSeisekiTable<TLearnerRow>& LearnerTable();
// The learners who did not practise: name, full name, last practice.
const TSeisekiTable<TLearnerRow>& NotPractisedTable();
// The kanji the class misses most.
const TSeisekiTable<TKanziMisses>& MissedKanziTable();
// The files that could not be read.
const TSeisekiTable<TFileProblem>& ProblemTable();
// The assignments: level, radicals, sets, last day, who did it of the class.
const TSeisekiTable<TKadaiRow>& KadaiTable();
// One assignment's learners: name, full name, sets done of those asked,
// answers, the last day, done or not.
const TSeisekiTable<TKadaiLearnerRow>& KadaiLearnerTable();

// The line that heads every CSV file of the choice: 期間, its days, 級, its level.
QStringList ChoiceCsvLine(const TClassChoice& choice);
// The choice in words, for a printed title: 「2026/11/17～2026/12/16、すべての級」.
QString ChoiceText(const TClassChoice& choice);

// A table of the choice as its CSV file holds it: the choice's line, the
// titles, the rows.
template <typename Row>
QList<QStringList> ClassCsvRows(const TSeisekiTable<Row>& table, const std::vector<Row>& rows,
                                const TClassChoice& choice, const TCellLook& look)
{
    QList<QStringList> csv{ChoiceCsvLine(choice)};
    csv += CsvRows(table, rows, look);
    return csv;
}

// Every learner's statistics per radical, the learner's name and full name
// before each row (`counts` in the class's order).
QList<QStringList> LearnerBusyuCsvRows(const TClassSeiseki& cls, const std::vector<TLearnerCounts>& counts,
                                       const TClassChoice& choice);

// The share of a kanji's answers that were fully right, in whole percent.
int KanziRate(const TKanziMisses& k);
