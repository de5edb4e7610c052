// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassTable.h"
#include "classroom/ClassroomTexts.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"

namespace {

// Turns finished statistics into text: single cells for the learners' table, and whole CSV tables
// whose first row holds the titles. The same TLearnerRow is written in two ways: the table joins a
// level's two rates and the weakest radicals into one cell each, while the CSV gives each value
// its own. Titles and cells are built separately, so a change to the columns must be made in both,
// and for the table in LearnerColumnKind too.
QString number(int n)
{
    return QString::number(n);
}

// Empty means no record at that level in the period, which differs from a rate of 0.
QString rateText(const std::optional<int>& rate)
{
    return rate ? number(*rate) : QString();
}

// A radical without a name is shown by its number, so its place is not left blank.
QStringList weakestNames(const TLearnerRow& row)
{
    QStringList names;
    for (const TBusyuRow& r : row.Weakest)
        names.append(r.Name.isEmpty() ? number(r.Busyu) : r.Name);
    return names;
}

QStringList nameCells(const TLearner& learner)
{
    return {learner.UserName, learner.FullName};
}

// For the table only: the CSV rows call DayText directly and leave the cell empty for a learner
// who never practised.
QString lastPracticeText(const TLearnerRow& row)
{
    return row.LastPractice ? DayText(row.LastPractice) : ClassText::NeverPractised;
}

} // namespace

QString DayText(const std::optional<QDate>& day)
{
    return day && day->isValid() ? day->toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// Asked 8 times and missed 2 times gives 6 of 8, that is 75.
int KanziRate(const TKanziMisses& k)
{
    return PercentOf(k.Asked - k.Missed, k.Asked);
}

// Must follow the order of LearnerColumnKind: 6 fixed titles, 6 levels and 1 for the weakest make
// the 13 of LearnerColumnCount.
QStringList LearnerColumnTitles()
{
    QStringList titles{ClassText::ColName,  ClassText::ColFullName, ClassText::ColLastPractice,
                       ClassText::ColSets,  ClassText::ColAnswers,  ClassText::ColPassed};
    for (int i = 0; i < ClassLevelCount; ++i)
        titles.append(ClassText::ColLevel.arg(ClassLevelCaption(i)));
    titles.append(ClassText::ColWeakest);
    return titles;
}

QString LearnerCellText(const TLearnerRow& row, int column)
{
    switch (LearnerColumnKind(column)) {
    case TLearnerColumn::Name: return row.Learner->UserName;
    case TLearnerColumn::FullName: return row.Learner->FullName;
    case TLearnerColumn::LastPractice: return lastPracticeText(row);
    case TLearnerColumn::Sets: return number(row.Sets);
    case TLearnerColumn::Answers: return number(row.Answers);
    case TLearnerColumn::Passed: return number(row.Passed);
    case TLearnerColumn::Level: {
        const TLevelRates& r = row.Rates[size_t(LearnerColumnLevel(column))];
        // MakeLearnerRow sets Best and Latest together, so a rate that is shown has a real latest
        // value and the 0 does not stand in for one.
        return r.Best ? ClassText::LevelRates.arg(*r.Best).arg(r.Latest.value_or(0)) : QString();
    }
    case TLearnerColumn::Weakest: return weakestNames(row).join(ClassText::WeakestSeparator);
    }
    return QString();
}

// Each row has 21 cells: 6 fixed, 2 for each of the 6 levels, and 3 radicals. The titles are built
// in the same three steps.
QList<QStringList> LearnerCsvRows(const std::vector<TLearnerRow>& rows)
{
    QStringList titles{ClassText::ColName,  ClassText::ColFullName, ClassText::ColLastPractice,
                       ClassText::ColSets,  ClassText::ColAnswers,  ClassText::ColPassed};
    for (int i = 0; i < ClassLevelCount; ++i)
        titles << ClassText::CsvLevelBest.arg(ClassLevelCaption(i)) << ClassText::CsvLevelLatest.arg(ClassLevelCaption(i));
    for (int i = 1; i <= 3; ++i)
        titles << ClassText::CsvWeakest.arg(i);
    QList<QStringList> csv{titles};
    for (const TLearnerRow& row : rows) {
        QStringList cells = nameCells(*row.Learner);
        cells << DayText(row.LastPractice) << number(row.Sets) << number(row.Answers) << number(row.Passed);
        for (const TLevelRates& r : row.Rates)
            cells << rateText(r.Best) << rateText(r.Latest);
        QStringList weak = weakestNames(row);
        // Pads with empty cells: a learner with one weak radical gets its name and two blanks, so
        // the row stays as long as the titles.
        weak.resize(3);
        cells << weak;
        csv.append(cells);
    }
    return csv;
}

QList<QStringList> ClassBusyuCsvRows(const TBusyuSeiseki& busyu, const QTimeZone& zone)
{
    return BusyuCsvRows(busyu.Rows, zone);
}

QList<QStringList> LearnerBusyuCsvRows(const TClassSeiseki& cls, TClassPeriod period)
{
    // The titles are the first row of any learner's table, an empty one's too.
    QList<QStringList> csv{ClassText::LearnerBusyuNameColumns.split(u',') + BusyuCsvRows({}, cls.Zone).first()};
    for (const TLearner& learner : cls.Learners) {
        const QList<QStringList> rows = BusyuCsvRows(learner.Periods[size_t(period)].Busyu.Rows, cls.Zone);
        // Starts at 1 because row 0 repeats the titles. A learner without rows for the period adds
        // nothing.
        for (qsizetype i = 1; i < rows.size(); ++i)
            csv.append(nameCells(learner) + rows.at(i));
    }
    return csv;
}

QList<QStringList> MissedKanziCsvRows(const std::vector<TKanziMisses>& kanzi)
{
    // The titles are one text split at its commas, so a title cannot contain a comma, and their
    // number must match the five cells below.
    QList<QStringList> csv{ClassText::KanziColumns.split(u',')};
    for (const TKanziMisses& k : kanzi)
        csv.append({k.Kanzi, number(k.Asked), number(k.Missed), number(k.Learners), number(KanziRate(k))});
    return csv;
}

QList<QStringList> NotPractisedCsvRows(const std::vector<TLearnerRow>& rows)
{
    QList<QStringList> csv{ClassText::NotPractisedColumns.split(u',')};
    // The date is from the whole time, so it may lie before the period; it is empty for a learner
    // who never practised.
    for (const TLearnerRow& row : rows)
        csv.append(nameCells(*row.Learner) << DayText(row.LastPractice));
    return csv;
}

QList<QStringList> ProblemCsvRows(const std::vector<TFileProblem>& problems)
{
    QList<QStringList> csv{ClassText::ProblemColumns.split(u',')};
    for (const TFileProblem& p : problems)
        csv.append({p.FileName, p.Why});
    return csv;
}
