// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/WeakFirst.h"
#include "common/StrictInt.h"
#include "learning/LearningTexts.h"
#include "learning/TestDayPlan.h"
#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kDay = 24 * 60 * 60;
constexpr qint64 kWeek = 7 * kDay;
constexpr double kTargetRecall = 0.9;
// Due kanji last answered right (and all due kanji, for a learner whose
// answers are mostly wrong) are ranked by what a review now adds to their
// recall over this many days.
constexpr double kGainDays = 14;
constexpr double kPullShare = 0.2;
// A radical is weak when its smoothed share of fully right answers is below this.
constexpr double kWeakBusyuShare = 0.75;
// A kanji missed this many times in a row is not due again before it has
// rested a day for each of those misses (at most a week).
constexpr int kRestAfterMisses = 3;
constexpr int kMaxRestDays = 7;
// A kanji missed today comes back once this long after the miss, in at
// most this share of a set, for a learner whose memory a look at that lag
// makes at least this much more stable (MassedFactor).
constexpr qint64 kRelearnAfter = 10 * 60;
constexpr double kRelearnShare = 0.5;
constexpr double kRelearnFactor = 1.5;
// A learner whose answers of the last week to kanji asked before it were
// fully right less often than this (counted over this many answers at
// least) reviews what a review helps most, not what was missed first.
constexpr double kMostlyWrongShare = 0.4;
constexpr int kMostlyWrongAnswers = 20;
// With a test day set, the sets are planned for it (DrawTestDaySet) in its
// last week, and before that for a learner whose answers do not show
// mostly right reviews.
constexpr int kPlanOnlyDays = 7;

bool isResting(const TKanziMemory& m, qint64 now)
{
    return m.MissedInARow >= kRestAfterMisses
        && now - m.LastAsked < std::min(m.MissedInARow, kMaxRestDays) * kDay;
}

qint64 startOfDay(qint64 now)
{
    return QDateTime::fromSecsSinceEpoch(now).date().startOfDay().toSecsSinceEpoch();
}

// What the learner's answers of the last week to kanji asked before it show.
enum class Reviews { Few, MostlyWrong, MostlyRight };

// The places a kanji can take in a set, in the order they are filled.
enum class Pool { Relearn, Due, Unseen, Known, Held, Resting, Count };

// What the last week's answers say about a kanji.
struct Recent {
    int week = 0;               // answers in the last seven days
    int weekRight = 0;          // of them fully right
    qint64 firstMissToday = -1; // the first answer today not fully right
    bool relearned = false;     // answered again today, long enough after that miss
};

struct Candidate {
    const TMondaiRow* row = nullptr;
    int busyu = 0;       // the right radical; 0 when the row's field is not a number
    Pool pool = Pool::Unseen;
    bool seen = false;
    bool lastMissed = false;
    double recall = 0;   // estimated now; 0 for an unseen kanji
    double missedShare = 0;
    double gain = 0;     // of a review now (ReviewGain), for a due kanji last answered right
    qint64 firstMissToday = -1;
    int rank = 0;        // place within its pool, best first
};

class SetDrawing {
public:
    SetDrawing(const TMondai& rows, const TLearnerModel& model, const THistoryAnswers& history, qint64 now)
        : FModel(model), FNow(now)
    {
        collect(rows);
        placeInPools(readRecent(history));
    }

    Reviews reviewsShow() const { return FReviews; }
    int unseen() const { return int(FPools[int(Pool::Unseen)].size()); }

    // A set of `count`, at least `newOnes` of them never asked while there
    // are any.
    TWeakFirstSet draw(int count, MondaiRandom& rng, int newOnes = 0)
    {
        rankPools(rng);
        std::vector<int> first, pulled, rest;
        int left = count;
        takeInOrder(FPools[int(Pool::Relearn)], left, first, int(count * kRelearnShare));
        const int unseen = int(FPools[int(Pool::Unseen)].size());
        const int newReserve = std::min(
            unseen, unseen > 0 ? std::max({1, int(std::ceil(count * NewKanziShare)), newOnes}) : 0);
        takeDue(left - newReserve, int(count * kPullShare), first, pulled);
        left = count - int(first.size() + pulled.size());
        for (Pool p : {Pool::Unseen, Pool::Due, Pool::Known, Pool::Held, Pool::Relearn, Pool::Resting})
            takeInOrder(FPools[int(p)], left, rest);
        TWeakFirstSet set;
        for (const auto* part : {&first, &rest, &pulled})
            for (int i : *part) {
                const Candidate& c = FCandidates[i];
                set.Set.push_back(*c.row);
                ++(!c.seen ? set.New : c.lastMissed ? set.Weak : set.Review);
            }
        return set;
    }

private:
    void collect(const TMondai& rows)
    {
        for (const TMondaiRow& row : rows) {
            const QString& kanzi = row[MondaiField::Kanzi];
            if (kanzi.isEmpty() || FIndex.contains(kanzi))
                continue;
            FIndex.insert(kanzi, int(FCandidates.size()));
            Candidate c;
            c.row = &row;
            c.busyu = TryStrToInt(row[MondaiField::Seikai]).value_or(0);
            FCandidates.push_back(c);
        }
        FTaken.assign(FCandidates.size(), false);
    }

    // The answers of the last week, read from the history's end.
    std::vector<Recent> readRecent(const THistoryAnswers& history)
    {
        std::vector<Recent> recent(FCandidates.size());
        const qint64 today = startOfDay(FNow);
        auto from = history.end();
        while (from != history.begin() && std::prev(from)->When >= FNow - kWeek)
            --from;
        for (auto a = from; a != history.end(); ++a) {
            const auto i = FIndex.constFind(a->Kanzi);
            if (i == FIndex.cend())
                continue;
            Recent& r = recent[*i];
            ++r.week;
            r.weekRight += a->allRight();
            ++FWeekAnswers;
            if (a->When < today)
                continue;
            if (r.firstMissToday >= 0 && a->When - r.firstMissToday >= kRelearnAfter)
                r.relearned = true;
            else if (r.firstMissToday < 0 && !a->allRight())
                r.firstMissToday = a->When;
        }
        return recent;
    }

    // A kanji comes at most once a week, twice for a learner who answered
    // as many questions of the level in the last week as it has kanji.
    int weeklyCap() const { return FWeekAnswers >= int(FCandidates.size()) ? 2 : 1; }

    // What the learner's answers of the last week to kanji asked before it
    // show. Mostly wrong: a miss is mostly followed by another, and a review
    // does the most where it is likely to be answered right.
    Reviews reviewsOf(const std::vector<Recent>& recent) const
    {
        int answers = 0, right = 0;
        for (int i = 0; i < int(FCandidates.size()); ++i) {
            const auto memory = FModel.Kanzi.constFind((*FCandidates[i].row)[MondaiField::Kanzi]);
            if (memory != FModel.Kanzi.cend() && memory->Asked > recent[i].week) {
                answers += recent[i].week;
                right += recent[i].weekRight;
            }
        }
        if (answers < kMostlyWrongAnswers)
            return Reviews::Few;
        return right < kMostlyWrongShare * answers ? Reviews::MostlyWrong : Reviews::MostlyRight;
    }

    // Whether a kanji missed today, not come back yet, comes back now: when
    // a look this long after the miss makes the learner's memory markedly
    // more stable (the rates say so only where the learner's own answers
    // soon after a miss show it).
    bool relearnsNow(const Recent& r) const
    {
        const qint64 since = FNow - r.firstMissToday;
        return r.firstMissToday >= 0 && !r.relearned && since >= kRelearnAfter
            && MassedFactor(double(since) / kDay, FModel.Rates) >= kRelearnFactor;
    }

    void placeInPools(const std::vector<Recent>& recent)
    {
        FReviews = reviewsOf(recent);
        for (int i = 0; i < int(FCandidates.size()); ++i) {
            Candidate& c = FCandidates[i];
            const auto memory = FModel.Kanzi.constFind((*c.row)[MondaiField::Kanzi]);
            if (memory != FModel.Kanzi.cend())
                placeSeen(c, *memory, recent[i]);
            FByBusyu[c.busyu].push_back(i);
            FPools[int(c.pool)].push_back(i);
        }
    }

    void placeSeen(Candidate& c, const TKanziMemory& memory, const Recent& r) const
    {
        c.seen = true;
        c.lastMissed = memory.MissedInARow > 0;
        c.recall = RecallAt(memory, FNow, FModel.Rates);
        c.missedShare = double(memory.Missed) / memory.Asked;
        c.firstMissToday = r.firstMissToday;
        if (relearnsNow(r))
            c.pool = Pool::Relearn;
        else if (isResting(memory, FNow))
            c.pool = Pool::Resting;
        else if (r.week >= weeklyCap())
            c.pool = Pool::Held;
        else
            c.pool = c.recall < kTargetRecall ? Pool::Due : Pool::Known;
        if (c.pool == Pool::Due && (!c.lastMissed || (FReviews == Reviews::MostlyWrong)))
            c.gain = ReviewGain(memory, FNow, kGainDays, FModel.Rates);
    }

    // Kanji missed today by the time of the miss; due kanji last missed
    // before those last answered right, the missed ones and the other seen
    // kanji by recall, the least first, then by how often they were missed,
    // the due ones last answered right by the gain of a review, the most
    // first (for a learner whose answers are mostly wrong, every due kanji
    // by the gain); unseen kanji in random order.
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
        const auto byMissTime = [this](int a, int b) {
            return std::pair(FCandidates[a].firstMissToday, a) < std::pair(FCandidates[b].firstMissToday, b);
        };
        const auto dueByNeed = [this, &byNeed](int a, int b) {
            const Candidate& x = FCandidates[a];
            const Candidate& y = FCandidates[b];
            if (x.lastMissed != y.lastMissed && !(FReviews == Reviews::MostlyWrong))
                return x.lastMissed;
            if ((!x.lastMissed || (FReviews == Reviews::MostlyWrong)) && x.gain != y.gain)
                return x.gain > y.gain;
            return byNeed(a, b);
        };
        std::sort(FPools[int(Pool::Relearn)].begin(), FPools[int(Pool::Relearn)].end(), byMissTime);
        std::sort(FPools[int(Pool::Due)].begin(), FPools[int(Pool::Due)].end(), dueByNeed);
        for (Pool p : {Pool::Known, Pool::Held, Pool::Resting})
            std::sort(FPools[int(p)].begin(), FPools[int(p)].end(), byNeed);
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

    // Up to `room` due kanji (and the kanji they pull in) after those
    // `due` holds already.
    void takeDue(int room, int maxPulled, std::vector<int>& due, std::vector<int>& pulled)
    {
        QSet<int> pulledBusyu;
        const int before = int(due.size());
        const auto full = [&] { return int(due.size() + pulled.size()) - before >= room; };
        for (int i : FPools[int(Pool::Due)]) {
            if (full())
                return;
            if (FTaken[i])
                continue;
            take(i, due);
            const int busyu = FCandidates[i].busyu;
            if (int(pulled.size()) >= maxPulled || full() || pulledBusyu.contains(busyu) || !isWeak(busyu))
                continue;
            const int sibling = bestSibling(busyu);
            if (sibling >= 0) {
                take(sibling, pulled);
                pulledBusyu.insert(busyu);
            }
        }
    }

    // Another kanji with the radical that wants practice, not yet taken: a
    // due one first, then an unseen one. A kanji still well known, or held
    // back, is never pulled in.
    int bestSibling(int busyu) const
    {
        int best = -1;
        const auto siblings = FByBusyu.constFind(busyu);
        if (siblings == FByBusyu.cend())
            return best;
        for (int i : *siblings) {
            const Candidate& c = FCandidates[i];
            if (FTaken[i] || (c.pool != Pool::Due && c.pool != Pool::Unseen))
                continue;
            if (best < 0 || std::pair(int(c.pool), c.rank)
                    < std::pair(int(FCandidates[best].pool), FCandidates[best].rank))
                best = i;
        }
        return best;
    }

    // The pool's kanji not yet taken, in order, while there is room (and
    // at most `most` of them when given).
    void takeInOrder(const std::vector<int>& pool, int& left, std::vector<int>& into, int most = -1)
    {
        int taken = 0;
        for (int i : pool) {
            if (left <= 0 || taken == most)
                return;
            if (FTaken[i])
                continue;
            take(i, into);
            --left;
            ++taken;
        }
    }

    const TLearnerModel& FModel;
    const qint64 FNow;
    std::vector<Candidate> FCandidates;
    QHash<QString, int> FIndex;
    std::vector<int> FPools[int(Pool::Count)];
    QHash<int, std::vector<int>> FByBusyu;
    std::vector<bool> FTaken;
    int FWeekAnswers = 0; // to the rows' kanji
    Reviews FReviews = Reviews::Few;
};

} // namespace

QString WeakFirstNote(const TWeakFirstSet& set)
{
    QStringList parts;
    if (set.Review > 0)
        parts.append(LearningText::NoteReview.arg(set.Review));
    if (set.Weak > 0)
        parts.append(LearningText::NoteWeak.arg(set.Weak));
    if (set.New > 0)
        parts.append(LearningText::NoteNew.arg(set.New));
    return parts.join(LearningText::NoteSeparator);
}

TWeakFirstSet DrawWeakFirstSet(const TMondai& rows, const TLearnerModel& model, const THistoryAnswers& history,
                               int count, qint64 now, MondaiRandom& rng, qint64 testAt)
{
    SetDrawing drawing(rows, model, history, now);
    const TTestDay test{testAt, DailyGoalSets()};
    if (!test.Ahead(now))
        return drawing.draw(count, rng);
    if (drawing.reviewsShow() != Reviews::MostlyRight || testAt - now < kPlanOnlyDays * kDay)
        return DrawTestDaySet(rows, model, count, now, test, rng);
    return drawing.draw(count, rng, NewForTest(drawing.unseen(), count, now, test));
}

TMondai MakeWeakFirstSet(const TMondai& rows, const THistoryAnswers& history, int count, qint64 now,
                         MondaiRandom& rng, const THistorySummary& summary)
{
    return DrawWeakFirstSet(rows, MakeLearnerModel(history, SummaryModel(summary)), history, count, now, rng).Set;
}
