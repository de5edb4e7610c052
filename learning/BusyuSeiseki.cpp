// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/BusyuSeiseki.h"
#include "common/RoundOff.h"
#include "common/StrictInt.h"
#include "learning/KanziMemory.h"
#include "learning/LearningTexts.h"
#include "quiz/BusyuTable.h"
#include "quiz/QuizJudge.h"
#include <QHash>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// Adds a count to a counter, which stops at the largest int rather than
// overflow (however many answers a damaged summary claims).
void addCount(int& counter, qint64 count)
{
    counter = int(std::min<qint64>(qint64(counter) + count, std::numeric_limits<int>::max()));
}

} // namespace

void TSeisekiCounts::add(const THistoryAnswer& answer, qint64 count)
{
    addCount(Asked, count);
    addCount(AllRight, answer.allRight() ? count : 0);
    addCount(BusyuRight, answer.busyuRight() ? count : 0);
    addCount(NameRight, answer.NameRight ? count : 0);
    LastAsked = std::max(LastAsked, answer.When);
}

int PercentOf(int part, int whole)
{
    return whole > 0 ? RoundOff(part * 100.0 / whole) : 0;
}

bool OftenFirst(const TConfusion& x, const TConfusion& y)
{
    if (x.Count != y.Count)
        return x.Count > y.Count;
    if (x.LastAsked != y.LastAsked)
        return x.LastAsked > y.LastAsked;
    return std::pair(x.Seikai, x.Picked) < std::pair(y.Seikai, y.Picked);
}

namespace {

QString shownName(int busyu)
{
    return FirstAlternative(BusyuName(busyu));
}

// The position a question of the kanji shows for its radical: 1 .. 11, or 0
// when it shows none (or one that the position table does not hold).
int itiOf(const QString& kanzi, int busyu)
{
    const int p = TryStrToInt(BusyuItiOf(kanzi, busyu)).value_or(0);
    return p >= 1 && p <= BusyuItiCount ? p : 0;
}

class Counting {
public:
    explicit Counting(const QSet<QString>& dataKanzi) : FDataKanzi(dataKanzi)
    {
        FNotInData.Name = LearningText::NotInData;
    }

    void add(const THistoryAnswer& a, qint64 count)
    {
        if (a.Review) {
            addCount(FResult.Reviews, count);
            return;
        }
        addCount(FResult.Answers, count);
        if (!inData(a)) {
            FNotInData.Counts.add(a, count);
            return;
        }
        busyuRow(a.Seikai).Counts.add(a, count);
        itiRow(itiOf(a.Kanzi, a.Seikai)).Counts.add(a, count);
        if (a.Picked && !a.busyuRight())
            addConfusion(*a.Picked, a, count);
    }

    void add(const std::vector<TAnswerGroup>& groups, const QString& level)
    {
        for (const TAnswerGroup& g : groups)
            if (level.isEmpty() || g.Answer.Level == level)
                add(g.Answer, g.Count);
    }

    TBusyuSeiseki result()
    {
        for (TBusyuRow& row : FBusyu)
            FResult.Rows.push_back(std::move(row));
        std::sort(FResult.Rows.begin(), FResult.Rows.end(),
                  [](const TBusyuRow& x, const TBusyuRow& y) { return x.Busyu < y.Busyu; });
        if (FNotInData.Counts.Asked > 0)
            FResult.Rows.push_back(FNotInData);
        for (TConfusion& c : FConfusions)
            FResult.Confusions.push_back(std::move(c));
        std::sort(FResult.Confusions.begin(), FResult.Confusions.end(), OftenFirst);
        for (int p = 1; p <= BusyuItiCount; ++p)
            if (FIti[p].Counts.Asked > 0)
                FResult.Iti.push_back(FIti[p]);
        if (FIti[0].Counts.Asked > 0)
            FResult.Iti.push_back(FIti[0]);
        return std::move(FResult);
    }

private:
    bool inData(const THistoryAnswer& a) const
    {
        return !BusyuName(a.Seikai).isEmpty() && (FDataKanzi.isEmpty() || FDataKanzi.contains(a.Kanzi));
    }

    TBusyuRow& busyuRow(int busyu)
    {
        auto it = FBusyu.find(busyu);
        if (it == FBusyu.end())
            it = FBusyu.insert(busyu, TBusyuRow{busyu, shownName(busyu), {}});
        return *it;
    }

    TItiRow& itiRow(int p)
    {
        TItiRow& row = FIti[p];
        if (row.Counts.Asked == 0) {
            row.Iti = p;
            row.Word = p == 0 ? LearningText::NoIti : BusyuItiWord(p);
        }
        return row;
    }

    void addConfusion(int picked, const THistoryAnswer& a, qint64 count)
    {
        const QPair<int, int> key(picked, a.Seikai);
        auto it = FConfusions.find(key);
        if (it == FConfusions.end())
            it = FConfusions.insert(key, TConfusion{picked, shownName(picked), a.Seikai, shownName(a.Seikai), 0, 0});
        addCount(it->Count, count);
        it->LastAsked = std::max(it->LastAsked, a.When);
    }

    const QSet<QString>& FDataKanzi;
    QHash<int, TBusyuRow> FBusyu;
    TBusyuRow FNotInData;
    QHash<QPair<int, int>, TConfusion> FConfusions;
    std::array<TItiRow, BusyuItiCount + 1> FIti;
    TBusyuSeiseki FResult;
};

} // namespace

TBusyuSeiseki MakeBusyuSeiseki(const THistoryAnswers& answers, const QSet<QString>& dataKanzi,
                               const QString& level, const THistorySummary& summary)
{
    Counting counting(dataKanzi);
    counting.add(summary.Groups, level);
    for (const THistoryAnswer& a : answers)
        if (level.isEmpty() || a.Level == level)
            counting.add(a, 1);
    return counting.result();
}

TBusyuSeiseki MakeBusyuSeiseki(const std::vector<TAnswerGroup>& groups, const QSet<QString>& dataKanzi,
                               const QString& level)
{
    Counting counting(dataKanzi);
    counting.add(groups, level);
    return counting.result();
}

std::vector<TBusyuRow> WeakestBusyu(const std::vector<TBusyuRow>& rows, int count, int minAsked)
{
    std::vector<TBusyuRow> weak;
    for (const TBusyuRow& r : rows)
        if (!r.notInData() && r.Counts.AllRight < r.Counts.Asked && r.Counts.Asked >= minAsked)
            weak.push_back(r);
    std::sort(weak.begin(), weak.end(), [](const TBusyuRow& x, const TBusyuRow& y) {
        const double a = SmoothedShare(x.Counts.AllRight, x.Counts.Asked);
        const double b = SmoothedShare(y.Counts.AllRight, y.Counts.Asked);
        if (a != b)
            return a < b;
        if (x.Counts.Asked != y.Counts.Asked)
            return x.Counts.Asked > y.Counts.Asked;
        return x.Busyu < y.Busyu;
    });
    if (int(weak.size()) > count)
        weak.resize(count);
    return weak;
}
