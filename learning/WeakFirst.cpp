// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/WeakFirst.h"
#include "common/StrictInt.h"
#include "learning/KanziMemory.h"
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kTargetRecall = 0.9;
constexpr double kNewShare = 0.3;
constexpr double kPullShare = 0.2;
// A radical is weak when its smoothed share of fully right answers is below this.
constexpr double kWeakBusyuShare = 0.75;
// A kanji missed this many times in a row is not due again before it has
// rested a day for each of those misses (at most a week): asking it every
// day would take the places of kanji that answers do help.
constexpr int kRestAfterMisses = 3;
constexpr int kMaxRestDays = 7;
constexpr qint64 kDay = 24 * 60 * 60;

bool isResting(const TKanziMemory& m, qint64 now)
{
    return m.MissedInARow >= kRestAfterMisses
        && now - m.LastAsked < std::min(m.MissedInARow, kMaxRestDays) * kDay;
}

enum class Pool { Due, Unseen, Known };

struct Candidate {
    const TMondaiRow* row = nullptr;
    int busyu = 0;       // the right radical; 0 when the row's field is not a number
    Pool pool = Pool::Unseen;
    double recall = 0;   // estimated now; 0 for an unseen kanji
    double missedShare = 0;
    int rank = 0;        // place within its pool, best first
};

class SetDrawing {
public:
    SetDrawing(const TMondai& rows, const TLearnerModel& model, qint64 now, MondaiRandom& rng)
        : FModel(model)
    {
        collect(rows, now);
        rankPools(rng);
    }

    TMondai draw(int count)
    {
        const int unseen = int(FPools[int(Pool::Unseen)].size());
        const int newReserve = std::min(unseen, unseen > 0 ? std::max(1, int(std::ceil(count * kNewShare))) : 0);
        const int dueRoom = count - newReserve;
        std::vector<int> due, pulled, rest;
        takeDue(dueRoom, int(count * kPullShare), due, pulled);
        int left = count - int(due.size() + pulled.size());
        takeInOrder(FPools[int(Pool::Unseen)], left, rest);
        takeInOrder(FPools[int(Pool::Due)], left, rest);
        takeInOrder(FPools[int(Pool::Known)], left, rest);
        TMondai set;
        for (const auto* part : {&due, &rest, &pulled})
            for (int i : *part)
                set.push_back(*FCandidates[i].row);
        return set;
    }

private:
    void collect(const TMondai& rows, qint64 now)
    {
        QSet<QString> seen;
        for (const TMondaiRow& row : rows) {
            const QString& kanzi = row[MondaiField::Kanzi];
            if (kanzi.isEmpty() || seen.contains(kanzi))
                continue;
            seen.insert(kanzi);
            Candidate c;
            c.row = &row;
            c.busyu = TryStrToInt(row[MondaiField::Seikai]).value_or(0);
            const auto memory = FModel.Kanzi.constFind(kanzi);
            if (memory != FModel.Kanzi.cend()) {
                c.recall = RecallAt(*memory, now);
                c.missedShare = double(memory->Missed) / memory->Asked;
                c.pool = c.recall < kTargetRecall && !isResting(*memory, now) ? Pool::Due : Pool::Known;
            }
            FByBusyu[c.busyu].push_back(int(FCandidates.size()));
            FPools[int(c.pool)].push_back(int(FCandidates.size()));
            FCandidates.push_back(c);
        }
        FTaken.assign(FCandidates.size(), false);
    }

    // Due and known kanji by recall, the least first, then by how often they
    // were missed; unseen kanji in random order.
    void rankPools(MondaiRandom& rng)
    {
        const auto byNeed = [this](int a, int b) {
            const Candidate& x = FCandidates[a];
            const Candidate& y = FCandidates[b];
            if (x.recall != y.recall)
                return x.recall < y.recall;
            if (x.missedShare != y.missedShare)
                return x.missedShare > y.missedShare;
            return a < b;
        };
        std::sort(FPools[int(Pool::Due)].begin(), FPools[int(Pool::Due)].end(), byNeed);
        std::sort(FPools[int(Pool::Known)].begin(), FPools[int(Pool::Known)].end(), byNeed);
        std::vector<int>& unseen = FPools[int(Pool::Unseen)];
        for (int i = int(unseen.size()) - 1; i > 0; --i)
            std::swap(unseen[i], unseen[rng.draw(i + 1)]);
        for (const auto& pool : FPools)
            for (int r = 0; r < int(pool.size()); ++r)
                FCandidates[pool[r]].rank = r;
    }

    bool isWeak(int busyu) const
    {
        const TBusyuRecord b = FModel.Busyu.value(busyu);
        return busyu != 0 && b.AllRight < b.Asked && SmoothedShare(b.AllRight, b.Asked) < kWeakBusyuShare;
    }

    void take(int i, std::vector<int>& into)
    {
        FTaken[i] = true;
        into.push_back(i);
    }

    void takeDue(int room, int maxPulled, std::vector<int>& due, std::vector<int>& pulled)
    {
        QSet<int> pulledBusyu;
        for (int i : FPools[int(Pool::Due)]) {
            if (int(due.size() + pulled.size()) >= room)
                return;
            if (FTaken[i])
                continue;
            take(i, due);
            const int busyu = FCandidates[i].busyu;
            if (int(pulled.size()) >= maxPulled || int(due.size() + pulled.size()) >= room
                || pulledBusyu.contains(busyu) || !isWeak(busyu))
                continue;
            const int sibling = bestSibling(busyu);
            if (sibling >= 0) {
                take(sibling, pulled);
                pulledBusyu.insert(busyu);
            }
        }
    }

    // Another kanji with the radical that wants practice, not yet taken: a
    // due one first, then an unseen one. A kanji still well known is never
    // pulled in: answering it again teaches nothing.
    int bestSibling(int busyu) const
    {
        int best = -1;
        const auto siblings = FByBusyu.constFind(busyu);
        if (siblings == FByBusyu.cend())
            return best;
        for (int i : *siblings) {
            const Candidate& c = FCandidates[i];
            if (FTaken[i] || c.pool == Pool::Known)
                continue;
            if (best < 0 || std::pair(int(c.pool), c.rank)
                    < std::pair(int(FCandidates[best].pool), FCandidates[best].rank))
                best = i;
        }
        return best;
    }

    void takeInOrder(const std::vector<int>& pool, int& left, std::vector<int>& into)
    {
        for (int i : pool) {
            if (left <= 0)
                return;
            if (FTaken[i])
                continue;
            take(i, into);
            --left;
        }
    }

    const TLearnerModel& FModel;
    std::vector<Candidate> FCandidates;
    std::vector<int> FPools[3];
    QHash<int, std::vector<int>> FByBusyu;
    std::vector<bool> FTaken;
};

} // namespace

TMondai MakeWeakFirstSet(const TMondai& rows, const THistoryAnswers& history, int count, qint64 now,
                         MondaiRandom& rng, const THistorySummary& summary)
{
    const TLearnerModel model = MakeLearnerModel(history, SummaryModel(summary));
    return SetDrawing(rows, model, now, rng).draw(count);
}
