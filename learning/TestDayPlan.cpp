// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/TestDayPlan.h"
#include "settings/SettingDefs.h"
#include "settings/Settings.h"
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kDay = 24 * 60 * 60;
constexpr int kTestHour = 9;
// Every kanji has been asked once when this share of the days left remains.
constexpr double kReviewShare = 1.0 / 3;
// The share of first answers fully right is counted with this many answers
// more at the prior share, so that a few answers move it little.
constexpr double kFirstRightPrior = 0.1;
constexpr double kFirstRightWeight = 10;
// The forecast's runs, each with its own draw of right and wrong answers.
constexpr int kForecastRuns = 4;
constexpr qint64 kBetweenAnswers = 30;

double daysBetween(qint64 from, qint64 to)
{
    return double(std::max<qint64>(0, to - from)) / kDay;
}

double chanceAfter(double stability, double days, const TMemoryRates& rates)
{
    return ChanceRight(RecallAfter(stability, days, rates), rates);
}

// The share of the level's kanji never asked that the learner knows: the
// share of first answers that were fully right.
double knownShare(const TLearnerModel& model)
{
    return (model.FirstAnswers.AllRight + kFirstRightPrior * kFirstRightWeight)
        / (model.FirstAnswers.Asked + kFirstRightWeight);
}

// One kanji of the level as the plan sees it.
struct Planned {
    const TMondaiRow* row = nullptr;
    TKanziMemory memory; // Asked == 0: never asked
    double gain = 0;
};

// What a study now adds to the chance of a fully right answer at the test.
double gainAtTest(const TKanziMemory& m, qint64 now, qint64 test, double known, const TMemoryRates& rates)
{
    const double left = daysBetween(now, test);
    if (m.Asked == 0)
        return (1 - known) * chanceAfter(rates.FirstStability[int(TGrade::Again)], left, rates);
    const double age = daysBetween(m.LastAsked, now);
    const double right = chanceAfter(m.Stability, age, rates);
    const TMemoryState state = m.State();
    const double good = NextMemoryState(state, false, age, TGrade::Good, rates).Stability;
    const double again = NextMemoryState(state, false, age, TGrade::Again, rates).Stability;
    return right * chanceAfter(good, left, rates) + (1 - right) * chanceAfter(again, left, rates)
        - chanceAfter(m.Stability, age + left, rates);
}

std::vector<Planned> planned(const TMondai& rows, const TLearnerModel& model)
{
    std::vector<Planned> level;
    QSet<QString> seen;
    for (const TMondaiRow& row : rows) {
        const QString& kanzi = row[MondaiField::Kanzi];
        if (kanzi.isEmpty() || seen.contains(kanzi))
            continue;
        seen.insert(kanzi);
        level.push_back({&row, model.Kanzi.value(kanzi), 0});
    }
    return level;
}

// The places of the set, in `level`: kanji never asked (at least half the
// set while there are any, more when they would not all be asked in good
// time), then those that gain the most.
std::vector<size_t> drawPlanned(std::vector<Planned>& level, const TMemoryRates& rates, double known, int count,
                                qint64 now, const TTestDay& test, MondaiRandom& rng)
{
    std::vector<size_t> unseen, order;
    for (size_t i = 0; i < level.size(); ++i) {
        level[i].gain = gainAtTest(level[i].memory, now, test.At, known, rates);
        (level[i].memory.Asked == 0 ? unseen : order).push_back(i);
    }
    for (size_t i = unseen.size(); i > 1; --i)
        std::swap(unseen[i - 1], unseen[size_t(rng.draw(int(i)))]);
    const size_t newOnes = std::min(unseen.size(), size_t(std::max(
        {0, NewForTest(int(unseen.size()), count, now, test), int(std::ceil(count * NewKanziShare))})));
    std::vector<size_t> set(unseen.begin(), unseen.begin() + qsizetype(newOnes));
    order.insert(order.end(), unseen.begin() + qsizetype(newOnes), unseen.end());
    const size_t rest = std::min(order.size(), size_t(std::max(0, count)) - newOnes);
    std::partial_sort(order.begin(), order.begin() + qsizetype(rest), order.end(), [&](size_t a, size_t b) {
        return std::pair(-level[a].gain, a) < std::pair(-level[b].gain, b);
    });
    set.insert(set.begin(), order.begin(), order.begin() + qsizetype(rest));
    return set;
}

double shareAt(const std::vector<Planned>& level, qint64 at, double known, const TMemoryRates& rates)
{
    if (level.empty())
        return 0;
    double sum = 0;
    for (const Planned& p : level)
        sum += p.memory.Asked == 0 ? known : ChanceRight(RecallAt(p.memory, at, rates), rates);
    return sum / double(level.size());
}

// One answer as the model expects it: fully right at its chance, else
// another radical picked.
THistoryAnswer expectedAnswer(const Planned& p, qint64 when, double known, const TMemoryRates& rates,
                              MondaiRandom& rng)
{
    const double chance = p.memory.Asked == 0 ? known : ChanceRight(RecallAt(p.memory, when, rates), rates);
    THistoryAnswer a;
    a.When = when;
    a.Kanzi = (*p.row)[MondaiField::Kanzi];
    a.Seikai = (*p.row)[MondaiField::Seikai].toInt();
    const bool right = rng.draw(1000000) < chance * 1000000;
    a.Picked = right ? a.Seikai : a.Seikai + 1;
    a.NameRight = right;
    return a;
}

} // namespace

qint64 TestMoment(const QDate& date)
{
    return date.isValid() ? QDateTime(date, QTime(kTestHour, 0)).toSecsSinceEpoch() : 0;
}

int DailyGoalSets()
{
    // The learner's 1日の目標; a value the settings never hold (before they
    // are read) counts as the setting's start value.
    const TSettingDef& goal = SettingDef(u"DailyGoal");
    return Settings.DailyGoal >= goal.Min && Settings.DailyGoal <= goal.Max ? Settings.DailyGoal : goal.Start;
}

int NewForTest(int unseen, int count, qint64 now, const TTestDay& test)
{
    const double sets = std::floor(daysBetween(now, test.At) * (1 - kReviewShare)) * std::max(1, test.SetsPerDay);
    return std::min(std::max(0, count), int(std::ceil(unseen / std::max(1.0, sets))));
}

double PredictedRecall(const TLearnerModel& model, const QString& kanzi, qint64 at)
{
    const auto m = model.Kanzi.constFind(kanzi);
    return m == model.Kanzi.cend() ? 0 : ChanceRight(RecallAt(*m, at, model.Rates), model.Rates);
}

TWeakFirstSet DrawTestDaySet(const TMondai& rows, const TLearnerModel& model, int count, qint64 now,
                             const TTestDay& test, MondaiRandom& rng)
{
    std::vector<Planned> level = planned(rows, model);
    TWeakFirstSet set;
    for (size_t i : drawPlanned(level, model.Rates, knownShare(model), count, now, test, rng)) {
        const TKanziMemory& m = level[i].memory;
        set.Set.push_back(*level[i].row);
        ++(m.Asked == 0 ? set.New : m.MissedInARow > 0 ? set.Weak : set.Review);
    }
    return set;
}

TTestDayForecast ForecastTestDay(const TMondai& rows, const TLearnerModel& model, qint64 now, const TTestDay& test,
                                 int count)
{
    TTestDayForecast forecast;
    if (!test.Ahead(now))
        return forecast;
    const QDate today = QDateTime::fromSecsSinceEpoch(now).date();
    forecast.DaysLeft = int(today.daysTo(QDateTime::fromSecsSinceEpoch(test.At).date()));
    const double known = knownShare(model);
    const std::vector<Planned> start = planned(rows, model);
    forecast.IfStopped = shareAt(start, test.At, known, model.Rates);
    const qint64 between = kDay / std::max(1, test.SetsPerDay);
    double sum = 0;
    for (int run = 0; run < kForecastRuns; ++run) {
        std::vector<Planned> level = start;
        MondaiRandom rng;
        rng.seed(std::uint32_t(run + 1));
        for (qint64 t = now; t < test.At; t += between) {
            qint64 when = t;
            for (size_t i : drawPlanned(level, model.Rates, known, count, t, test, rng)) {
                Review(level[i].memory, expectedAnswer(level[i], when, known, model.Rates, rng), model.Rates);
                when += kBetweenAnswers;
            }
        }
        sum += shareAt(level, test.At, known, model.Rates);
    }
    forecast.IfGoalKept = sum / kForecastRuns;
    return forecast;
}
