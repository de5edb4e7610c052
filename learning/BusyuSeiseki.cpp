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

void TSeisekiCounts::add(const THistoryAnswer& answer)
{
    ++Asked;
    AllRight += answer.allRight();
    BusyuRight += answer.busyuRight();
    NameRight += answer.NameRight;
    LastAsked = std::max(LastAsked, answer.When);
}

int PercentOf(int part, int whole)
{
    return whole > 0 ? RoundOff(part * 100.0 / whole) : 0;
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

    void add(const THistoryAnswer& a)
    {
        ++FResult.Answers;
        if (!inData(a)) {
            FNotInData.Counts.add(a);
            return;
        }
        busyuRow(a.Seikai).Counts.add(a);
        itiRow(itiOf(a.Kanzi, a.Seikai)).Counts.add(a);
        if (a.Picked && !a.busyuRight())
            addConfusion(*a.Picked, a);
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
        std::sort(FResult.Confusions.begin(), FResult.Confusions.end(), oftenFirst);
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

    void addConfusion(int picked, const THistoryAnswer& a)
    {
        const QPair<int, int> key(picked, a.Seikai);
        auto it = FConfusions.find(key);
        if (it == FConfusions.end())
            it = FConfusions.insert(key, TConfusion{picked, shownName(picked), a.Seikai, shownName(a.Seikai), 0, 0});
        ++it->Count;
        it->LastAsked = std::max(it->LastAsked, a.When);
    }

    static bool oftenFirst(const TConfusion& x, const TConfusion& y)
    {
        if (x.Count != y.Count)
            return x.Count > y.Count;
        if (x.LastAsked != y.LastAsked)
            return x.LastAsked > y.LastAsked;
        return std::pair(x.Seikai, x.Picked) < std::pair(y.Seikai, y.Picked);
    }

    const QSet<QString>& FDataKanzi;
    QHash<int, TBusyuRow> FBusyu;
    TBusyuRow FNotInData;
    QHash<QPair<int, int>, TConfusion> FConfusions;
    std::array<TItiRow, BusyuItiCount + 1> FIti;
    TBusyuSeiseki FResult;
};

// The value a column sorts by.
double sortKey(const TBusyuRow& row, TBusyuColumn column)
{
    const TSeisekiCounts& c = row.Counts;
    switch (column) {
    case TBusyuColumn::Busyu: return row.Busyu;
    case TBusyuColumn::Asked: return c.Asked;
    case TBusyuColumn::AllRate: return double(c.AllRight) / std::max(1, c.Asked);
    case TBusyuColumn::BusyuRate: return double(c.BusyuRight) / std::max(1, c.Asked);
    case TBusyuColumn::NameRate: return double(c.NameRight) / std::max(1, c.Asked);
    case TBusyuColumn::LastAsked: return double(c.LastAsked);
    }
    return 0;
}

} // namespace

TBusyuSeiseki MakeBusyuSeiseki(const THistoryAnswers& answers, const QSet<QString>& dataKanzi,
                               const QString& level)
{
    Counting counting(dataKanzi);
    for (const THistoryAnswer& a : answers)
        if (level.isEmpty() || a.Level == level)
            counting.add(a);
    return counting.result();
}

void SortBusyuRows(std::vector<TBusyuRow>& rows, TBusyuColumn column, Qt::SortOrder order)
{
    const auto inData = std::stable_partition(rows.begin(), rows.end(),
                                              [](const TBusyuRow& r) { return !r.notInData(); });
    std::sort(rows.begin(), inData, [column, order](const TBusyuRow& x, const TBusyuRow& y) {
        const double a = sortKey(x, column);
        const double b = sortKey(y, column);
        if (a != b)
            return order == Qt::AscendingOrder ? a < b : a > b;
        return x.Busyu < y.Busyu;
    });
}

std::vector<TBusyuRow> WeakestBusyu(const std::vector<TBusyuRow>& rows, int count)
{
    std::vector<TBusyuRow> weak;
    for (const TBusyuRow& r : rows)
        if (!r.notInData() && r.Counts.AllRight < r.Counts.Asked)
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
