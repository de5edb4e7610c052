// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassSeiseki.h"
#include "quiz/MondaiSet.h"
#include "quiz/QuizJudge.h"
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <map>

// Turns the learners' records and answer counts into what the class tables show: a row per
// learner, radical and kanji totals over the class, and a sort order for the rows. The period
// works in two ways: its first day filters the dated records, while its enum value indexes answer
// counts that were split by period beforehand. MakeLearnerRows comes first, since NotPractised and
// SortLearnerRows work on its rows. Those rows point into cls.Learners, so that vector must stay
// alive and unmoved while they are used.
std::optional<QDate> FirstDayOf(TClassPeriod period, const QDate& today)
{
    switch (period) {
    case TClassPeriod::Week: return today.addDays(-6);
    case TClassPeriod::Month: return today.addDays(-29);
    case TClassPeriod::All: break;
    }
    return std::nullopt;
}

// Level column 0 is ６級 (the level buttons' tag 6), column 5 is ２級 (tag 1).
QString ClassLevelCode(int i)
{
    return LevelCode(6 - i);
}

QString ClassLevelCaption(int i)
{
    return LevelCaption(6 - i);
}

// Asked for every record of every learner: the codes are made once.
int ClassLevelOf(const QString& code)
{
    // C++ initialises a function's static once even when several threads arrive together, so no
    // caller sees a half-filled table.
    static const std::array<QString, ClassLevelCount> codes = [] {
        std::array<QString, ClassLevelCount> c;
        for (int i = 0; i < ClassLevelCount; ++i)
            c[size_t(i)] = ClassLevelCode(i);
        return c;
    }();
    for (int i = 0; i < ClassLevelCount; ++i)
        if (codes[size_t(i)] == code)
            return i;
    return -1;
}

namespace {

// Without a first day every record counts, undated ones too; with one, an undated record falls
// outside the period. Only the first day is tested, so a date after today also passes.
bool inPeriod(const TClassRecord& r, const std::optional<QDate>& first)
{
    if (!first)
        return true;
    return r.Date.isValid() && r.Date >= *first;
}

// A record passes by its counts; one whose counts were lost passes by its rate.
bool passed(const TClassRecord& r, int gokakuLine)
{
    if (r.MondaiKazu > 0)
        return IsGokaku(r.SeikaiCount, r.MondaiKazu, gokakuLine);
    return r.Rate >= gokakuLine;
}

// Looks at the whole time, not the chosen period, so a learner idle this week still shows when
// they last practised.
std::optional<QDate> lastPractice(const TLearner& learner, const QTimeZone& zone)
{
    std::optional<QDate> last;
    for (const TClassRecord& r : learner.Records)
        if (r.Date.isValid() && (!last || r.Date > *last))
            last = r.Date;
    if (learner.LastAnswer > 0) {
        // The zone decides the day: 23:30 UTC on the 15th is already the 16th in Japan.
        const QDate day = QDateTime::fromSecsSinceEpoch(learner.LastAnswer, zone).date();
        if (!last || day > *last)
            last = day;
    }
    return last;
}

// Counts add up, but LastAsked is a moment, so the later one is kept.
void addCounts(TSeisekiCounts& into, const TSeisekiCounts& c)
{
    into.Asked += c.Asked;
    into.AllRight += c.AllRight;
    into.BusyuRight += c.BusyuRight;
    into.NameRight += c.NameRight;
    into.LastAsked = std::max(into.LastAsked, c.LastAsked);
}

} // namespace

TLearnerRow MakeLearnerRow(const TLearner& learner, const TClassSeiseki& cls, TClassPeriod period,
                           int gokakuLine)
{
    TLearnerRow row;
    row.Learner = &learner;
    row.LastPractice = lastPractice(learner, cls.Zone);
    const std::optional<QDate> first = FirstDayOf(period, cls.Today);
    for (const TClassRecord& r : learner.Records) {
        if (!inPeriod(r, first))
            continue;
        ++row.Sets;
        row.Passed += passed(r, gokakuLine);
        // Level -1 would index far outside Rates. Such a record has already counted in Sets and
        // Passed; it only gives no level rate.
        if (r.Level < 0)
            continue;
        TLevelRates& rates = row.Rates[size_t(r.Level)];
        // An empty Best starts from this record's own rate, so a first rate of 0 is stored as 0
        // and not left empty. Rates 70, 90, 80 in turn give Best 90 and Latest 80.
        rates.Best = std::max(rates.Best.value_or(r.Rate), r.Rate);
        // The last record met wins without a look at its date, so Records must run from oldest to
        // newest.
        rates.Latest = r.Rate;
    }
    const TPeriodAnswers& answers = learner.Periods[size_t(period)];
    row.Answers = answers.Answers;
    row.Weakest = WeakestBusyu(answers.Busyu.Rows, 3);
    return row;
}

std::vector<TLearnerRow> MakeLearnerRows(const TClassSeiseki& cls, TClassPeriod period, int gokakuLine)
{
    std::vector<TLearnerRow> rows;
    rows.reserve(cls.Learners.size());
    for (const TLearner& learner : cls.Learners)
        rows.push_back(MakeLearnerRow(learner, cls, period, gokakuLine));
    return rows;
}

// Copies whole rows, so LastPractice is still at hand for the list. The period is the one the rows
// were made for.
std::vector<TLearnerRow> NotPractised(const std::vector<TLearnerRow>& rows)
{
    std::vector<TLearnerRow> idle;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(idle),
                 [](const TLearnerRow& r) { return !r.practised(); });
    return idle;
}

// Collects the sums in maps ordered by number, which gives ascending rows without a sort. Number 0
// would then come first, so it is held back and appended: 0, 3, 12 come out as 3, 12, 0.
TBusyuSeiseki ClassBusyuSeiseki(const TClassSeiseki& cls, TClassPeriod period)
{
    std::map<int, TBusyuRow> busyu; // by number; 0 is the row outside the data set
    std::map<int, TItiRow> iti;
    TBusyuSeiseki sum;
    for (const TLearner& learner : cls.Learners) {
        const TBusyuSeiseki& s = learner.Periods[size_t(period)].Busyu;
        sum.Answers += s.Answers;
        for (const TBusyuRow& r : s.Rows) {
            // Only the first learner with this radical creates the row, with zero counts and that
            // learner's copy of the name; later learners just add to it.
            auto [it, fresh] = busyu.try_emplace(r.Busyu, TBusyuRow{r.Busyu, r.Name, {}});
            addCounts(it->second.Counts, r.Counts);
        }
        for (const TItiRow& r : s.Iti) {
            auto [it, fresh] = iti.try_emplace(r.Iti, TItiRow{r.Iti, r.Word, {}});
            addCounts(it->second.Counts, r.Counts);
        }
    }
    for (auto& [number, row] : busyu)
        if (number != 0)
            sum.Rows.push_back(std::move(row));
    if (const auto outside = busyu.find(0); outside != busyu.end())
        sum.Rows.push_back(std::move(outside->second));
    for (auto& [p, row] : iti)
        if (p != 0)
            sum.Iti.push_back(std::move(row));
    if (const auto none = iti.find(0); none != iti.end())
        sum.Iti.push_back(std::move(none->second));
    return sum;
}

std::vector<TKanziMisses> MostMissedKanzi(const TClassSeiseki& cls, TClassPeriod period, int count)
{
    const size_t p = size_t(period);
    QHash<QString, TKanziMisses> all;
    for (const TLearner& learner : cls.Learners)
        for (const TKanziCounts& k : learner.Kanzi) {
            // Must come before the lookup below, which would create an entry for a kanji not asked
            // in this period.
            if (k.Asked[p] == 0)
                continue;
            TKanziMisses& sum = all[k.Kanzi];
            sum.Kanzi = k.Kanzi;
            sum.Asked += k.Asked[p];
            sum.Missed += k.Missed[p];
            // Adds 1 or 0 per entry, however often this learner missed the kanji.
            sum.Learners += k.Missed[p] > 0;
        }
    std::vector<TKanziMisses> missed;
    for (const TKanziMisses& k : all)
        if (k.Missed > 0)
            missed.push_back(k);
    // With misses and learners equal, 3 of 4 against 3 of 5 compares 3 × 5 = 15 with 3 × 4 = 12,
    // so 3 of 4 comes first. Multiplying in 64 bits avoids both rounding and overflow.
    std::sort(missed.begin(), missed.end(), [](const TKanziMisses& x, const TKanziMisses& y) {
        if (x.Missed != y.Missed)
            return x.Missed > y.Missed;
        if (x.Learners != y.Learners)
            return x.Learners > y.Learners;
        // The larger share missed first: x.Missed / x.Asked > y.Missed / y.Asked.
        if (qint64(x.Missed) * y.Asked != qint64(y.Missed) * x.Asked)
            return qint64(x.Missed) * y.Asked > qint64(y.Missed) * x.Asked;
        // QHash gives its entries in no fixed order; this last tie-break makes the list the same
        // each time.
        return x.Kanzi < y.Kanzi;
    });
    // Only ever shortens: resizing a shorter list would pad it with empty kanji.
    if (int(missed.size()) > count)
        missed.resize(size_t(count));
    return missed;
}

// ---- Sorting -------------------------------------------------------------------

TLearnerColumn LearnerColumnKind(int column)
{
    // Columns 0 to 5 are read from this array, 6 to 11 are the levels and 12 is Weakest. A
    // negative column would read before the array, so callers must check the range first, as
    // SortLearnerRows does.
    static constexpr TLearnerColumn head[] = {TLearnerColumn::Name, TLearnerColumn::FullName,
                                              TLearnerColumn::LastPractice, TLearnerColumn::Sets,
                                              TLearnerColumn::Answers, TLearnerColumn::Passed};
    if (column < 6)
        return head[column];
    return column < 6 + ClassLevelCount ? TLearnerColumn::Level : TLearnerColumn::Weakest;
}

// Column 8, for example, is level 2 (４級). Meaningful only where LearnerColumnKind gives Level.
int LearnerColumnLevel(int column)
{
    return column - 6;
}

namespace {

// The value a column sorts by: a number where the column holds one, else a
// text. A row without a value sorts before every row with one.
struct SortKey {
    bool present = false;
    double number = 0;
    QString text;

    // Number columns leave the text empty and text columns leave the number 0, so one comparison
    // serves both kinds.
    bool operator<(const SortKey& o) const
    {
        if (present != o.present)
            return !present;
        if (number != o.number)
            return number < o.number;
        return text < o.text;
    }
};

SortKey sortKey(const TLearnerRow& row, int column)
{
    switch (LearnerColumnKind(column)) {
    case TLearnerColumn::Name: return {true, 0, row.Learner->UserName};
    case TLearnerColumn::FullName:
        return {!row.Learner->FullName.isEmpty(), 0, row.Learner->FullName};
    case TLearnerColumn::LastPractice:
        // The Julian day number lets dates compare as plain numbers.
        return {row.LastPractice.has_value(), row.LastPractice ? double(row.LastPractice->toJulianDay()) : 0, {}};
    case TLearnerColumn::Sets: return {true, double(row.Sets), {}};
    case TLearnerColumn::Answers: return {true, double(row.Answers), {}};
    case TLearnerColumn::Passed: return {true, double(row.Passed), {}};
    case TLearnerColumn::Level: {
        const TLevelRates& r = row.Rates[size_t(LearnerColumnLevel(column))];
        // Sorts by the best rate, then the latest: 90 and 80 give 90080, ahead of 90 and 70 with
        // 90070. This holds while rates stay below 1000.
        return {r.Best.has_value(), double(r.Best.value_or(0)) * 1000 + r.Latest.value_or(0), {}};
    }
    case TLearnerColumn::Weakest:
        return {!row.Weakest.empty(), 0, row.Weakest.empty() ? QString() : row.Weakest.front().Name};
    }
    return {};
}

} // namespace

void SortLearnerRows(std::vector<TLearnerRow>& rows, int column, Qt::SortOrder order)
{
    if (column < 0 || column >= LearnerColumnCount)
        return;
    // The direction swaps the comparison of the keys only, so ties run by ascending user name
    // either way. In descending order the rows without a value come last.
    std::stable_sort(rows.begin(), rows.end(), [column, order](const TLearnerRow& x, const TLearnerRow& y) {
        const SortKey a = sortKey(x, column);
        const SortKey b = sortKey(y, column);
        if (a < b || b < a)
            return order == Qt::AscendingOrder ? a < b : b < a;
        return x.Learner->UserName < y.Learner->UserName;
    });
}
