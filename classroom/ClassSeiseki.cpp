// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassSeiseki.h"
#include "quiz/MondaiSet.h"
#include "quiz/QuizJudge.h"
#include <QDateTime>
#include <algorithm>
#include <limits>
#include <map>

// Turns the period and level a teacher picks into a span of days, then counts learners' answers
// and result records within it, up to rows per learner and sums for the class. Answers and records
// take separate paths: CountLearner cuts the sorted answer groups by moments, while MakeLearnerRow
// filters records by date and joins them to those counts. ClassBusyuSeiseki and MostMissedKanzi
// work from the finished counts alone. Groups hold kanji and levels as numbers from the shared
// TClassTexts, whose mutex guards the handing out of numbers but not the lookups, so counting must
// wait until reading has ended.
TClassChoice MakeClassChoice(TClassPeriod period, const QDate& today, const QDate& termFrom, const QDate& termTo,
                             int level)
{
    TClassChoice choice;
    choice.Level = level;
    switch (period) {
    case TClassPeriod::Week:
        // Both ends count, so seven days means going back six: with today the 10th, the span runs
        // from the 4th to the 10th. The month below goes back 29 days for the same reason.
        choice.From = today.addDays(-6);
        choice.To = today;
        break;
    case TClassPeriod::Month:
        choice.From = today.addDays(-29);
        choice.To = today;
        break;
    case TClassPeriod::Term:
        choice.From = std::min(termFrom, termTo);
        choice.To = std::max(termFrom, termTo);
        break;
    // Both days stay unset, which answerSpan widens to the limits of qint64 and inChoice takes as
    // leave to count undated records.
    case TClassPeriod::All:
        break;
    }
    return choice;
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
    // The language initialises a local static once even when several threads arrive together,
    // which matters because readRecords calls this from the workers that read learners.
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

bool LearnerBefore(const TLearner& a, const TLearner& b)
{
    // Names that differ only in letter case tie in the first comparison; the exact comparison then
    // settles them, so their order does not depend on how the folder was listed.
    const int c = a.UserName.compare(b.UserName, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.UserName < b.UserName;
}

// ---- Texts -----------------------------------------------------------------------

quint32 TClassTexts::KanziId(const QString& kanzi)
{
    // The lock covers both the search and the insertion. Were it released between them, two
    // workers meeting the same new kanji could each give it a number, and its counts would be
    // split.
    const QMutexLocker lock(&FMutex);
    const auto it = FKanziIds.constFind(kanzi);
    if (it != FKanziIds.cend())
        return *it;
    // The number is the text's index in FKanzi, so it must be taken before the push and no text
    // may ever be removed or moved.
    const auto id = quint32(FKanzi.size());
    FKanzi.push_back(kanzi);
    FKanziIds.insert(kanzi, id);
    return id;
}

// A damaged history could name more level codes than a number holds: the
// last number then stands for all the others, none of which is a level.
quint16 TClassTexts::LevelId(const QString& level)
{
    constexpr quint16 last = std::numeric_limits<quint16>::max();
    const QMutexLocker lock(&FMutex);
    const auto it = FLevelIds.constFind(level);
    if (it != FLevelIds.cend())
        return *it;
    // Numbers 0 to 65534 go to the first 65535 different texts. The next new one puts "?" at index
    // 65535, and later ones share that entry; they are not added to FLevelIds, so neither
    // container grows further.
    if (FLevels.size() >= last) {
        if (FLevels.size() == last)
            FLevels.push_back(QStringLiteral("?"));
        return last;
    }
    const auto id = quint16(FLevels.size());
    FLevels.push_back(level);
    FLevelIds.insert(level, id);
    return id;
}

// ---- Counting ----------------------------------------------------------------------

namespace {

qint64 startOfDay(const QDate& day, const QTimeZone& zone)
{
    return QDateTime(day, QTime(0, 0), zone).toSecsSinceEpoch();
}

// The answers of the choice's days, as moments: [from, to).
std::pair<qint64, qint64> answerSpan(const TClassChoice& choice, const QTimeZone& zone)
{
    const qint64 from = choice.From ? startOfDay(*choice.From, zone) : std::numeric_limits<qint64>::min();
    // The end is the first moment of the day after the last one, found through the calendar rather
    // than by adding 86400 seconds, so a day of 23 or 25 hours at a clock change is still covered
    // exactly.
    const qint64 to = choice.To ? startOfDay(choice.To->addDays(1), zone) : std::numeric_limits<qint64>::max();
    return {from, to};
}

bool inChoice(const TClassRecord& r, const TClassChoice& choice)
{
    // A record whose level code was not recognised has Level -1, so it counts only when every
    // level is chosen.
    if (choice.Level >= 0 && r.Level != choice.Level)
        return false;
    if (!choice.From && !choice.To)
        return true; // a record whose date could not be read still counts in all of the time
    return r.Date.isValid() && (!choice.From || r.Date >= *choice.From) && (!choice.To || r.Date <= *choice.To);
}

// A group as the statistics count answers: the radical picked is only
// known to be right or not (the class keeps no confused pairs).
TAnswerGroup answerGroup(const TClassAnswerGroup& g, const TClassTexts& texts)
{
    TAnswerGroup a;
    a.Answer.When = g.When;
    a.Answer.Level = texts.Level(g.Level);
    a.Answer.Kanzi = texts.Kanzi(g.Kanzi);
    a.Answer.Seikai = g.Seikai;
    if (g.has(BusyuRightMark))
        a.Answer.Picked = g.Seikai;
    a.Answer.NameRight = g.has(NameRightMark);
    a.Answer.Review = g.has(ReviewMark);
    a.Count = g.Count;
    return a;
}

// LastAsked is a moment and not a count, so the later of the two is kept instead of their sum.
void addCounts(TSeisekiCounts& into, const TSeisekiCounts& c)
{
    into.Asked += c.Asked;
    into.AllRight += c.AllRight;
    into.BusyuRight += c.BusyuRight;
    into.NameRight += c.NameRight;
    into.LastAsked = std::max(into.LastAsked, c.LastAsked);
}

// Callers add in 64 bits before capping, since a group's quint32 count may itself exceed an int:
// 2147483000 + 1000 gives 2147483647 here instead of overflowing.
int capped(qint64 n)
{
    return int(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

} // namespace

TLearnerCounts CountLearner(const TLearner& learner, const TClassSeiseki& cls, const TClassChoice& choice)
{
    const auto [from, to] = answerSpan(choice, cls.Zone);
    const auto byWhen = [](const TClassAnswerGroup& g, qint64 t) { return g.When < t; };
    // The binary search relies on Answers being sorted by When, as AnswerGrouping::Take leaves
    // them. A group falls in or out whole by its latest answer, so a summary group covering many
    // days counts entirely on its last one.
    const auto begin = std::lower_bound(learner.Answers.begin(), learner.Answers.end(), from, byWhen);
    const auto end = std::lower_bound(begin, learner.Answers.end(), to, byWhen);
    // A group's Level is a number in the order the texts were first met, not a level column, so
    // the two can only be compared through the code's text.
    const QString level = choice.Level >= 0 ? ClassLevelCode(choice.Level) : QString();
    std::vector<TAnswerGroup> groups;
    QHash<quint32, TKanziCount> kanzi;
    qint64 answers = 0;
    for (auto it = begin; it != end; ++it) {
        if (!level.isEmpty() && cls.Texts->Level(it->Level) != level)
            continue;
        groups.push_back(answerGroup(*it, *cls.Texts));
        answers += it->Count;
        TKanziCount& k = kanzi[it->Kanzi];
        k.Kanzi = it->Kanzi;
        k.Asked = capped(qint64(k.Asked) + it->Count);
        // One missing mark is enough for a miss: a group of 4 answers with only the radical right
        // adds 4 to both Asked and Missed. ReviewMark is not looked at, so repeated questions
        // count here too.
        if (!(it->has(BusyuRightMark) && it->has(NameRightMark)))
            k.Missed = capped(qint64(k.Missed) + it->Count);
    }
    TLearnerCounts counts;
    counts.Answers = capped(answers);
    counts.Busyu = MakeBusyuSeiseki(groups, cls.DataKanzi, QString());
    counts.Kanzi.reserve(size_t(kanzi.size()));
    // The hash gives no fixed order; MostMissedKanzi merges these by number and does its own
    // sorting.
    for (const TKanziCount& k : kanzi)
        counts.Kanzi.push_back(k);
    return counts;
}

std::vector<TLearnerCounts> CountClass(const TClassSeiseki& cls, const TClassChoice& choice)
{
    std::vector<TLearnerCounts> counts;
    counts.reserve(cls.Learners.size());
    for (const TLearner& learner : cls.Learners)
        counts.push_back(CountLearner(learner, cls, choice));
    return counts;
}

// ---- Rows -------------------------------------------------------------------------

bool RecordPassed(const TClassRecord& r, int gokakuLine)
{
    // readRecords leaves 0 where the number of questions could not be read, which sends such a
    // record to the comparison by rate.
    if (r.MondaiKazu > 0)
        return IsGokaku(r.SeikaiCount, r.MondaiKazu, gokakuLine);
    return r.Rate >= gokakuLine;
}

namespace {

std::optional<QDate> lastPractice(const TLearner& learner, const QTimeZone& zone)
{
    std::optional<QDate> last;
    for (const TClassRecord& r : learner.Records)
        if (r.Date.isValid() && (!last || r.Date > *last))
            last = r.Date;
    // Zero stands for no answer at all; without this test such a learner would seem to have
    // practised in 1970.
    if (learner.LastAnswer > 0) {
        const QDate day = QDateTime::fromSecsSinceEpoch(learner.LastAnswer, zone).date();
        if (!last || day > *last)
            last = day;
    }
    return last;
}

} // namespace

TLearnerRow MakeLearnerRow(const TLearner& learner, const TLearnerCounts& counts, const TClassSeiseki& cls,
                           const TClassChoice& choice, int gokakuLine, int weakMinAnswers)
{
    TLearnerRow row;
    // The row only points at the learner, so it must not outlive the class it was made from, nor a
    // change to that class's Learners.
    row.Learner = &learner;
    row.LastPractice = lastPractice(learner, cls.Zone);
    for (const TClassRecord& r : learner.Records) {
        if (!inChoice(r, choice))
            continue;
        ++row.Sets;
        const bool passed = RecordPassed(r, gokakuLine);
        row.Passed += passed;
        // A record of unknown level still counts in Sets and Passed, but has no column: -1 must
        // not reach the array index below.
        if (r.Level < 0)
            continue;
        TLevelRates& rates = row.Rates[size_t(r.Level)];
        // The first record of a level serves as its own starting best. Rates of 60, 80 and 70 in
        // that order give Best 80 and Latest 70; latest means last in the file's order, as the
        // dates are not compared.
        rates.Best = std::max(rates.Best.value_or(r.Rate), r.Rate);
        rates.Latest = r.Rate;
        rates.LatestPassed = passed;
    }
    row.Answers = counts.Answers;
    row.Weakest = WeakestBusyu(counts.Busyu.Rows, 3, weakMinAnswers);
    return row;
}

std::vector<TLearnerRow> MakeLearnerRows(const TClassSeiseki& cls, const std::vector<TLearnerCounts>& counts,
                                         const TClassChoice& choice, int gokakuLine, int weakMinAnswers)
{
    std::vector<TLearnerRow> rows;
    rows.reserve(cls.Learners.size());
    // Learners and counts are paired by index alone, so the counts must come from CountClass on
    // the same class with its order unchanged.
    for (size_t i = 0; i < cls.Learners.size() && i < counts.size(); ++i)
        rows.push_back(MakeLearnerRow(cls.Learners[i], counts[i], cls, choice, gokakuLine, weakMinAnswers));
    return rows;
}

std::vector<TLearnerRow> NotPractised(const std::vector<TLearnerRow>& rows)
{
    std::vector<TLearnerRow> idle;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(idle),
                 [](const TLearnerRow& r) { return !r.practised(); });
    return idle;
}

TBusyuSeiseki ClassBusyuSeiseki(const std::vector<TLearnerCounts>& counts)
{
    std::map<int, TBusyuRow> busyu; // by number; 0 is the row outside the data set
    std::map<int, TItiRow> iti;
    TBusyuSeiseki sum;
    for (const TLearnerCounts& c : counts) {
        const TBusyuSeiseki& s = c.Busyu;
        sum.Answers += s.Answers;
        sum.Reviews += s.Reviews;
        for (const TBusyuRow& r : s.Rows) {
            // The first learner with this radical supplies its name and a row of zero counts; the
            // counts are then added in the same way for the first learner and for later ones.
            auto [it, fresh] = busyu.try_emplace(r.Busyu, TBusyuRow{r.Busyu, r.Name, {}});
            addCounts(it->second.Counts, r.Counts);
        }
        for (const TItiRow& r : s.Iti) {
            auto [it, fresh] = iti.try_emplace(r.Iti, TItiRow{r.Iti, r.Word, {}});
            addCounts(it->second.Counts, r.Counts);
        }
    }
    // The map runs in ascending order, which would put 0 first, so that row is held back and
    // appended afterwards: keys 0, 3 and 12 come out as 3, 12, 0. The positions below are treated
    // alike.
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

std::vector<TKanziMisses> MostMissedKanzi(const TClassSeiseki& cls, const std::vector<TLearnerCounts>& counts,
                                          int count)
{
    QHash<quint32, TKanziMisses> all;
    for (const TLearnerCounts& c : counts)
        for (const TKanziCount& k : c.Kanzi) {
            TKanziMisses& sum = all[k.Kanzi];
            sum.Asked = capped(qint64(sum.Asked) + k.Asked);
            sum.Missed = capped(qint64(sum.Missed) + k.Missed);
            // CountLearner gives one entry per kanji, so a learner adds at most 1 here however
            // often the kanji was missed.
            sum.Learners += k.Missed > 0;
        }
    std::vector<TKanziMisses> missed;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->Missed > 0) {
            it->Kanzi = cls.Texts->Kanzi(it.key());
            missed.push_back(*it);
        }
    // The shares are compared by cross-multiplying in 64 bits, which avoids rounding: 6 missed of
    // 8 goes before 6 of 10, as 6 * 10 > 6 * 8. The kanji itself settles what is still equal, so
    // the hash's order never shows in the list.
    std::sort(missed.begin(), missed.end(), [](const TKanziMisses& x, const TKanziMisses& y) {
        if (x.Missed != y.Missed)
            return x.Missed > y.Missed;
        if (x.Learners != y.Learners)
            return x.Learners > y.Learners;
        // The larger share missed first: x.Missed / x.Asked > y.Missed / y.Asked.
        if (qint64(x.Missed) * y.Asked != qint64(y.Missed) * x.Asked)
            return qint64(x.Missed) * y.Asked > qint64(y.Missed) * x.Asked;
        return x.Kanzi < y.Kanzi;
    });
    if (int(missed.size()) > count)
        missed.resize(size_t(count));
    return missed;
}
