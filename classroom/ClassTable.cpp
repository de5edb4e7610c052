// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassTable.h"
#include "classroom/ClassroomTexts.h"
#include "common/Drill.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"
#include <utility>

namespace {

// Defines the class tables as arrays of columns, so that a change to one column reaches every
// reader of its table. Each column carries a title, its CSV titles, a width, a sort direction and
// small functions that turn a row into a screen cell, into CSV fields and into a sort key. The
// make functions assemble the columns, and the public accessors build each table once and then
// hand out the same object. The CSV functions further down put the line of the choice above the
// titles and rows. Learner rows reach their learner through a pointer, which must be set and must
// outlive the row.
QString number(int n)
{
    return QString::number(n);
}

QString rateText(const std::optional<int>& rate)
{
    // No rate gives an empty field, which keeps it apart from a real rate of zero: nothing becomes
    // "" and 0 becomes "0".
    return rate ? number(*rate) : QString();
}

TCell textCell(const QString& text)
{
    return TCell{text, 0, Qt::AlignLeft, QColor()};
}

// The screen cell and the CSV fields both take their names from here, so they list the same
// radicals in the same order.
QStringList weakestNames(const TLearnerRow& row)
{
    QStringList names;
    // A radical without a name appears as its number, so its entry is never blank.
    for (const TBusyuRow& r : row.Weakest)
        names.append(r.Name.isEmpty() ? number(r.Busyu) : r.Name);
    return names;
}

QString lastPracticeText(const TLearnerRow& row)
{
    // Only the screen says in words that nobody practised; the CSV field of the same column calls
    // DayText directly and stays empty.
    return row.LastPractice ? DayText(row.LastPractice) : ClassText::NeverPractised;
}

bool nameBefore(const TLearnerRow& x, const TLearnerRow& y)
{
    // Compares the learners behind the rows, not their figures. Both pointers are followed without
    // a test, so a row needs its learner before it is compared.
    return LearnerBefore(*x.Learner, *y.Learner);
}

using LearnerColumn = TSeisekiColumn<TLearnerRow>;

LearnerColumn nameColumn()
{
    // The last two places are the sort keys, a number or a text. A text column passes nullptr for
    // the number; a numeric column gives the number and leaves the text out.
    return {ClassText::ColName, {ClassText::ColName}, 90, Qt::AscendingOrder,
            [](const TLearnerRow& r, const TCellLook&) { return textCell(r.Learner->UserName); },
            [](const TLearnerRow& r, const TCellLook&) { return QStringList{r.Learner->UserName}; },
            nullptr, [](const TLearnerRow& r) { return r.Learner->UserName; }};
}

LearnerColumn fullNameColumn(int width)
{
    // The width is a parameter because the learners' table gives this column 100 and the table of
    // those who did not practise gives it 140.
    return {ClassText::ColFullName, {ClassText::ColFullName}, width, Qt::AscendingOrder,
            [](const TLearnerRow& r, const TCellLook&) { return textCell(r.Learner->FullName); },
            [](const TLearnerRow& r, const TCellLook&) { return QStringList{r.Learner->FullName}; },
            nullptr, [](const TLearnerRow& r) { return r.Learner->FullName; }};
}

// A day never practised sorts before every day.
LearnerColumn lastPracticeColumn(int width)
{
    // The key is the Julian day, so days compare as plain numbers: 2026/12/16 is 2461391, far
    // above the -1 of a learner without a day.
    return {ClassText::ColLastPractice, {ClassText::ColLastPractice}, width, Qt::DescendingOrder,
            [](const TLearnerRow& r, const TCellLook&) { return textCell(lastPracticeText(r)); },
            [](const TLearnerRow& r, const TCellLook&) { return QStringList{DayText(r.LastPractice)}; },
            [](const TLearnerRow& r) { return r.LastPractice ? double(r.LastPractice->toJulianDay()) : -1.0; }};
}

// The member to read is a template argument, so the lambdas capture nothing, and the cell, the CSV
// field and the sort key cannot read different counts.
template <int TLearnerRow::*Count>
LearnerColumn countColumn(const QString& title, int width)
{
    return {title, {title}, width, Qt::DescendingOrder,
            [](const TLearnerRow& r, const TCellLook&) { return NumberCell(r.*Count); },
            [](const TLearnerRow& r, const TCellLook&) { return QStringList{number(r.*Count)}; },
            [](const TLearnerRow& r) { return double(r.*Count); }};
}

// A level's best and latest rate, coloured by whether the latest set passed.
template <int L>
LearnerColumn levelColumn()
{
    // L picks both the caption and the entry of Rates, so the two must number the levels alike.
    const QString caption = ClassLevelCaption(L);
    // One column on the screen, two in the file: the number of CSV titles must equal the number of
    // fields the second lambda returns.
    return {ClassText::ColLevel.arg(caption),
            {ClassText::CsvLevelBest.arg(caption), ClassText::CsvLevelLatest.arg(caption)},
            60, Qt::DescendingOrder,
            [](const TLearnerRow& r, const TCellLook&) {
                const TLevelRates& rates = r.Rates[L];
                // Without a best rate the cell stays blank and takes no pass colour, rather than
                // showing "0/0" like a failed level.
                if (!rates.Best)
                    return TCell{QString(), 0, Qt::AlignRight, QColor()};
                // A best of 85 and a latest of 70 read "85/70". Should only the latest be missing,
                // 0 stands in for it.
                return TCell{ClassText::LevelRates.arg(*rates.Best).arg(rates.Latest.value_or(0)), 0, Qt::AlignRight,
                             PassColour(rates.LatestPassed)};
            },
            [](const TLearnerRow& r, const TCellLook&) {
                // Unlike the screen, the file leaves a missing latest rate empty instead of
                // writing 0.
                return QStringList{rateText(r.Rates[L].Best), rateText(r.Rates[L].Latest)};
            },
            // Levels never practised first; then by the best rate, then the latest.
            [](const TLearnerRow& r) {
                const TLevelRates& rates = r.Rates[L];
                // The factor keeps the best rate dominant as long as the latest stays below 1000:
                // 85/70 gives 85070 and 85/60 gives 85060, both above the 84100 of 84/100.
                return rates.Best ? double(*rates.Best) * 1000 + rates.Latest.value_or(0) : -1.0;
            }};
}

LearnerColumn weakestColumn()
{
    QStringList csvTitles;
    // Three titles here belong with the resize to three fields below; change both together, or the
    // rows no longer fit their headings.
    for (int i = 1; i <= 3; ++i)
        csvTitles << ClassText::CsvWeakest.arg(i);
    // Sorting looks at the name of the first radical alone; a row without weak radicals sorts as
    // an empty text.
    return {ClassText::ColWeakest, csvTitles, 160, Qt::AscendingOrder,
            [](const TLearnerRow& r, const TCellLook&) {
                return textCell(weakestNames(r).join(ClassText::WeakestSeparator));
            },
            [](const TLearnerRow& r, const TCellLook&) {
                QStringList weak = weakestNames(r);
                // Cuts or pads the list so that every row has three fields: a single weak radical
                // gives its name and two empty fields.
                weak.resize(3);
                return weak;
            },
            nullptr, [](const TLearnerRow& r) { return r.Weakest.empty() ? QString() : r.Weakest.front().Name; }};
}

template <size_t... L>
std::vector<LearnerColumn> levelColumns(std::index_sequence<L...>)
{
    // A level is a template argument, so a run-time loop cannot supply it; the pack expands to
    // levelColumn<0>, levelColumn<1> and so on, in that order.
    return {levelColumn<int(L)>()...};
}

TSeisekiTable<TLearnerRow> makeLearnerTable()
{
    std::vector<LearnerColumn> columns{nameColumn(), fullNameColumn(100), lastPracticeColumn(80),
                                       countColumn<&TLearnerRow::Sets>(ClassText::ColSets, 40),
                                       countColumn<&TLearnerRow::Answers>(ClassText::ColAnswers, 52),
                                       countColumn<&TLearnerRow::Passed>(ClassText::ColPassed, 40)};
    // The loop keeps the returned vector alive until it ends, so its columns may be moved from.
    for (LearnerColumn& c : levelColumns(std::make_index_sequence<ClassLevelCount>()))
        columns.push_back(std::move(c));
    columns.push_back(weakestColumn());
    return {std::move(columns), nameBefore};
}

TSeisekiTable<TLearnerRow> makeNotPractisedTable()
{
    // nameColumn returns a fresh column, so the wider setting stays in this table and the
    // learners' table keeps 90.
    LearnerColumn name = nameColumn();
    name.Width = 110;
    return {{name, fullNameColumn(140), lastPracticeColumn(110)}, nameBefore};
}

TSeisekiTable<TKanziMisses> makeMissedKanziTable()
{
    // Titles are taken by position, so the text must split into at least five parts; at() does not
    // allow an index past the end.
    const QStringList titles = ClassText::KanziColumns.split(u',');
    using K = TKanziMisses;
    // The rate comes from the answers that were not missed: 20 asked and 5 missed count as 15 of
    // 20, or 75 percent. The screen also needs the pass line from the look, while the file and the
    // sort use the bare rate.
    return {
        {
            {titles.at(0), {titles.at(0)}, 50, Qt::AscendingOrder,
             [](const K& k, const TCellLook&) { return textCell(k.Kanzi); },
             [](const K& k, const TCellLook&) { return QStringList{k.Kanzi}; }, nullptr,
             [](const K& k) { return k.Kanzi; }},
            {titles.at(1), {titles.at(1)}, 56, Qt::DescendingOrder,
             [](const K& k, const TCellLook&) { return NumberCell(k.Asked); },
             [](const K& k, const TCellLook&) { return QStringList{number(k.Asked)}; },
             [](const K& k) { return double(k.Asked); }},
            {titles.at(2), {titles.at(2)}, 96, Qt::DescendingOrder,
             [](const K& k, const TCellLook&) { return NumberCell(k.Missed); },
             [](const K& k, const TCellLook&) { return QStringList{number(k.Missed)}; },
             [](const K& k) { return double(k.Missed); }},
            {titles.at(3), {titles.at(3)}, 96, Qt::DescendingOrder,
             [](const K& k, const TCellLook&) { return NumberCell(k.Learners); },
             [](const K& k, const TCellLook&) { return QStringList{number(k.Learners)}; },
             [](const K& k) { return double(k.Learners); }},
            {titles.at(4), {titles.at(4)}, 60, Qt::AscendingOrder,
             [](const K& k, const TCellLook& l) { return RateCell(k.Asked - k.Missed, k.Asked, l.GokakuLine); },
             [](const K& k, const TCellLook&) { return QStringList{number(KanziRate(k))}; },
             [](const K& k) { return double(KanziRate(k)); }},
        },
        [](const K& x, const K& y) { return x.Kanzi < y.Kanzi; },
    };
}

TSeisekiTable<TFileProblem> makeProblemTable()
{
    const QStringList titles = ClassText::ProblemColumns.split(u',');
    using P = TFileProblem;
    return {
        {
            {titles.at(0), {titles.at(0)}, 380, Qt::AscendingOrder,
             [](const P& p, const TCellLook&) { return textCell(p.FileName); },
             [](const P& p, const TCellLook&) { return QStringList{p.FileName}; }, nullptr,
             [](const P& p) { return p.FileName; }},
            {titles.at(1), {titles.at(1)}, 420, Qt::AscendingOrder,
             [](const P& p, const TCellLook&) { return textCell(p.Why); },
             [](const P& p, const TCellLook&) { return QStringList{p.Why}; }, nullptr,
             [](const P& p) { return p.Why; }},
        },
        [](const P& x, const P& y) { return x.FileName < y.FileName; },
    };
}

QString dayText(const QDate& day)
{
    // Wrapping the day sends it through the same validity test as the optional days, so an invalid
    // date becomes an empty text.
    return DayText(std::optional<QDate>(day));
}

TSeisekiTable<TKadaiRow> makeKadaiTable()
{
    const QStringList titles = ClassText::KadaiColumns.split(u',');
    // Two screen columns take two CSV titles each, at 1 and 2 and at 5 and 6, which shifts the
    // later indexes against those of titles.
    const QStringList csv = ClassText::KadaiCsvColumns.split(u',');
    using R = TKadaiRow;
    // The level sorts by the number from KadaiTag instead of its caption, and the order beside the
    // columns is the assignment's Number.
    return {
        {
            {titles.at(0), {csv.at(0)}, 70, Qt::AscendingOrder,
             [](const R& r, const TCellLook&) { return textCell(LevelCaptionOfCode(r.Kadai.Level)); },
             [](const R& r, const TCellLook&) { return QStringList{LevelCaptionOfCode(r.Kadai.Level)}; },
             [](const R& r) { return double(KadaiTag(r.Kadai)); }},
            {titles.at(1), {csv.at(1), csv.at(2)}, 300, Qt::AscendingOrder,
             [](const R& r, const TCellLook&) {
                 // An empty list of radicals means all of them. The screen says so in words; in
                 // the file the field of numbers is then empty.
                 return textCell(r.Kadai.Busyu.empty() ? ClassText::KadaiAllBusyu : KadaiBusyuText(r.Kadai));
             },
             [](const R& r, const TCellLook&) {
                 QStringList numbers;
                 for (int b : r.Kadai.Busyu)
                     numbers.append(number(b));
                 // Radicals 3 and 12 become "3+12", one field without a comma in it.
                 return QStringList{numbers.join(u'+'), KadaiBusyuText(r.Kadai)};
             },
             nullptr, [](const R& r) { return KadaiBusyuText(r.Kadai); }},
            {titles.at(2), {csv.at(3)}, 50, Qt::DescendingOrder,
             [](const R& r, const TCellLook&) { return NumberCell(r.Kadai.Sets); },
             [](const R& r, const TCellLook&) { return QStringList{number(r.Kadai.Sets)}; },
             [](const R& r) { return double(r.Kadai.Sets); }},
            {titles.at(3), {csv.at(4)}, 100, Qt::DescendingOrder,
             [](const R& r, const TCellLook&) { return textCell(dayText(r.Kadai.Due)); },
             [](const R& r, const TCellLook&) { return QStringList{dayText(r.Kadai.Due)}; },
             [](const R& r) { return double(r.Kadai.Due.toJulianDay()); }},
            {titles.at(4), {csv.at(5), csv.at(6)}, 100, Qt::DescendingOrder,
             [](const R& r, const TCellLook&) {
                 // 12 finished of 30 learners read "12 / 30 人". The sort compares the 12 alone,
                 // not the share.
                 return TCell{ClassText::KadaiFinishedOf.arg(r.Finished).arg(r.Learners), 0, Qt::AlignRight, QColor()};
             },
             [](const R& r, const TCellLook&) { return QStringList{number(r.Finished), number(r.Learners)}; },
             [](const R& r) { return double(r.Finished); }},
        },
        [](const R& x, const R& y) { return x.Kadai.Number < y.Kadai.Number; },
    };
}

TSeisekiTable<TKadaiLearnerRow> makeKadaiLearnerTable()
{
    const QStringList titles = ClassText::KadaiLearnerColumns.split(u',');
    using R = TKadaiLearnerRow;
    return {
        {
            {titles.at(0), {titles.at(0)}, 110, Qt::AscendingOrder,
             [](const R& r, const TCellLook&) { return textCell(r.Learner->UserName); },
             [](const R& r, const TCellLook&) { return QStringList{r.Learner->UserName}; }, nullptr,
             [](const R& r) { return r.Learner->UserName; }},
            {titles.at(1), {titles.at(1)}, 140, Qt::AscendingOrder,
             [](const R& r, const TCellLook&) { return textCell(r.Learner->FullName); },
             [](const R& r, const TCellLook&) { return QStringList{r.Learner->FullName}; }, nullptr,
             [](const R& r) { return r.Learner->FullName; }},
            {titles.at(2), {titles.at(2), ClassText::ColSets}, 90, Qt::DescendingOrder,
             [](const R& r, const TCellLook&) {
                 // Two sets done of three asked read "2 / 3", while the colour follows finished()
                 // rather than a comparison made here.
                 return TCell{ClassText::KadaiSetsOf.arg(r.Done.Sets).arg(r.Kadai.Sets), 0, Qt::AlignRight,
                              PassColour(r.finished())};
             },
             [](const R& r, const TCellLook&) { return QStringList{number(r.Done.Sets), number(r.Kadai.Sets)}; },
             [](const R& r) { return double(r.Done.Sets); }},
            {titles.at(3), {titles.at(3)}, 70, Qt::DescendingOrder,
             [](const R& r, const TCellLook&) { return NumberCell(r.Done.Answers); },
             [](const R& r, const TCellLook&) { return QStringList{number(r.Done.Answers)}; },
             [](const R& r) { return double(r.Done.Answers); }},
            {titles.at(4), {titles.at(4)}, 100, Qt::DescendingOrder,
             [](const R& r, const TCellLook& l) {
                 // Only a Last above zero becomes a date, in the time zone of the look; otherwise
                 // the field is empty. The sort compares Last itself, so rows without one come
                 // lowest.
                 return textCell(r.Done.Last > 0 ? DateText(r.Done.Last, l.Zone) : QString());
             },
             [](const R& r, const TCellLook& l) {
                 return QStringList{r.Done.Last > 0 ? DateText(r.Done.Last, l.Zone) : QString()};
             },
             [](const R& r) { return double(r.Done.Last); }},
            {titles.at(5), {titles.at(5)}, 60, Qt::DescendingOrder,
             [](const R& r, const TCellLook&) {
                 return TCell{r.finished() ? ClassText::KadaiFinishedMark : QString(), 0, Qt::AlignHCenter, QColor()};
             },
             [](const R& r, const TCellLook&) { return QStringList{r.finished() ? ClassText::KadaiFinishedMark : QString()}; },
             [](const R& r) { return r.finished() ? 1.0 : 0.0; }},
        },
        [](const R& x, const R& y) { return LearnerBefore(*x.Learner, *y.Learner); },
    };
}

QString levelText(int level)
{
    // A negative level stands for all levels. Zero is a real level, so the test must include it.
    return level >= 0 ? ClassLevelCaption(level) : LearningText::AllLevels;
}

QString daysText(const TClassChoice& choice)
{
    // Only a choice open at both ends is called "all". With one end missing, that side of the mark
    // stays blank, as in "2026/11/17～".
    if (!choice.From && !choice.To)
        return ClassText::PeriodAll;
    return ClassText::Days.arg(DayText(choice.From), DayText(choice.To));
}

} // namespace

QString DayText(const std::optional<QDate>& day)
{
    // Both an absent day and an invalid one give an empty text. Months and days are padded to two
    // digits, as in "2026/01/05".
    return day && day->isValid() ? day->toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

int KanziRate(const TKanziMisses& k)
{
    // A row stores only the asked and the missed, so the right answers are their difference.
    return PercentOf(k.Asked - k.Missed, k.Asked);
}

const TSeisekiTable<TLearnerRow>& LearnerTable()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // The columns copy strings from ClassText, which are themselves set up at program start, so
    // the first call has to come after that.
    static const TSeisekiTable<TLearnerRow> table = makeLearnerTable();
    return table;
}

const TSeisekiTable<TLearnerRow>& NotPractisedTable()
{
    static const TSeisekiTable<TLearnerRow> table = makeNotPractisedTable();
    return table;
}

const TSeisekiTable<TKanziMisses>& MissedKanziTable()
{
    static const TSeisekiTable<TKanziMisses> table = makeMissedKanziTable();
    return table;
}

const TSeisekiTable<TFileProblem>& ProblemTable()
{
    static const TSeisekiTable<TFileProblem> table = makeProblemTable();
    return table;
}

const TSeisekiTable<TKadaiRow>& KadaiTable()
{
    static const TSeisekiTable<TKadaiRow> table = makeKadaiTable();
    return table;
}

const TSeisekiTable<TKadaiLearnerRow>& KadaiLearnerTable()
{
    static const TSeisekiTable<TKadaiLearnerRow> table = makeKadaiLearnerTable();
    return table;
}

QStringList ChoiceCsvLine(const TClassChoice& choice)
{
    return {ClassText::CsvPeriod, daysText(choice), ClassText::CsvLevel, levelText(choice.Level)};
}

QString ChoiceText(const TClassChoice& choice)
{
    // Shares its two parts with ChoiceCsvLine, so a printed title and a CSV file describe one
    // choice in the same words.
    return ClassText::ChoiceText.arg(daysText(choice), levelText(choice.Level));
}

QList<QStringList> LearnerBusyuCsvRows(const TClassSeiseki& cls, const std::vector<TLearnerCounts>& counts,
                                       const TClassChoice& choice)
{
    // The titles are the first row of any learner's table, an empty one's too.
    QList<QStringList> csv{ChoiceCsvLine(choice),
                           ClassText::LearnerBusyuNameColumns.split(u',') + BusyuCsvRows({}, cls.Zone).first()};
    // Learners and counts are paired by index alone: a different order would put figures under the
    // wrong name. Stops at the shorter of the two.
    for (size_t l = 0; l < cls.Learners.size() && l < counts.size(); ++l) {
        const TLearner& learner = cls.Learners[l];
        const QList<QStringList> rows = BusyuCsvRows(counts[l].Busyu.Rows, cls.Zone);
        // Row 0 repeats the titles, which are already in the list, so copying starts at 1. A
        // learner whose table holds nothing but titles adds no line.
        for (qsizetype i = 1; i < rows.size(); ++i)
            csv.append(QStringList{learner.UserName, learner.FullName} + rows.at(i));
    }
    // A class without learners still gives two lines, the choice and the titles.
    return csv;
}
