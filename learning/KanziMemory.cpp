// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/KanziMemory.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 24.0 * 60 * 60;

int index(TGrade g)
{
    return static_cast<int>(g);
}

double daysBetween(qint64 from, qint64 to)
{
    return std::max<qint64>(0, to - from) / kSecondsPerDay;
}

double grownStability(const TMemoryState& m, double r, TGrade g, const TMemoryRates& rates)
{
    const double growth = std::exp(rates.Growth) * (11.0 - m.Difficulty)
        * std::pow(m.Stability, -rates.Saturation) * (std::exp(rates.Spacing * (1.0 - r)) - 1.0)
        * (g == TGrade::Hard ? rates.HardShare : 1.0);
    return m.Stability * (1.0 + growth);
}

// The mean recall over `days` days from `from` days after a review.
double meanRecall(double stability, double from, double days, const TMemoryRates& rates)
{
    constexpr int steps = 8;
    double sum = 0;
    for (int k = 0; k < steps; ++k)
        sum += RecallAfter(stability, from + days * (k + 0.5) / steps, rates);
    return sum / steps;
}

double nextDifficulty(double d, TGrade g, const TMemoryRates& rates)
{
    const double moved = d + rates.DifficultyStep[index(g)];
    return std::clamp(moved + rates.DifficultyPull * (rates.DifficultyMiddle - moved), 1.0, 10.0);
}

} // namespace

TGrade GradeOf(const THistoryAnswer& answer)
{
    if (!answer.busyuRight())
        return TGrade::Again;
    return answer.NameRight ? TGrade::Good : TGrade::Hard;
}

double RecallAfter(double stability, double days, const TMemoryRates& rates)
{
    if (rates.Decay == 1.0)
        return 1.0 / (1.0 + days / (9.0 * stability));
    const double factor = std::pow(0.9, -1.0 / rates.Decay) - 1.0;
    return std::pow(1.0 + factor * days / stability, -rates.Decay);
}

TMemoryState NextMemoryState(const TMemoryState& state, bool first, double days, TGrade g, const TMemoryRates& rates)
{
    const bool missed = g != TGrade::Good;
    if (first)
        return {rates.FirstStability[index(g)], rates.FirstDifficulty[index(g)], missed};
    const double stability = g == TGrade::Again
        ? std::max(rates.LapseFloor, state.Stability * rates.LapseShare)
        : grownStability(state, RecallAfter(state.Stability, days, rates), g, rates);
    return {stability * (state.AfterMiss ? MassedFactor(days, rates) : 1.0), nextDifficulty(state.Difficulty, g, rates),
            missed};
}

double MassedFactor(double days, const TMemoryRates& rates)
{
    return rates.Massed == 0 ? 1.0 : std::exp(rates.Massed * std::exp(-days / MassedDays));
}

double ChanceRight(double recall, const TMemoryRates& rates)
{
    return (1.0 - rates.Slip) * recall;
}

double RecallAt(const TKanziMemory& memory, qint64 now, const TMemoryRates& rates)
{
    if (memory.Asked == 0)
        return 0;
    return RecallAfter(memory.Stability, daysBetween(memory.LastAsked, now), rates);
}

double ReviewGain(const TKanziMemory& memory, qint64 now, double days, const TMemoryRates& rates)
{
    if (memory.Asked == 0)
        return 0;
    const double age = daysBetween(memory.LastAsked, now);
    const double right = ChanceRight(RecallAfter(memory.Stability, age, rates), rates);
    const TMemoryState state = memory.State();
    const double good = NextMemoryState(state, false, age, TGrade::Good, rates).Stability;
    const double again = NextMemoryState(state, false, age, TGrade::Again, rates).Stability;
    return right * meanRecall(good, 0, days, rates) + (1 - right) * meanRecall(again, 0, days, rates)
        - meanRecall(memory.Stability, age, days, rates);
}

void Review(TKanziMemory& memory, const THistoryAnswer& answer, const TMemoryRates& rates)
{
    const TGrade g = GradeOf(answer);
    const TMemoryState next = NextMemoryState(memory.State(), memory.Asked == 0,
                                              daysBetween(memory.LastAsked, answer.When), g, rates);
    memory.Stability = next.Stability;
    memory.Difficulty = next.Difficulty;
    memory.LastAsked = std::max(memory.LastAsked, answer.When);
    ++memory.Asked;
    if (g != TGrade::Good)
        ++memory.Missed;
    memory.MissedInARow = g == TGrade::Good ? 0 : memory.MissedInARow + 1;
    memory.Seikai = answer.Seikai;
}

double SmoothedShare(int allRight, int asked)
{
    return (allRight + 1.0) / (asked + 2.0);
}

void TLearnerModel::Add(const THistoryAnswer& answer)
{
    TKanziMemory& memory = Kanzi[answer.Kanzi];
    if (memory.Asked == 0) {
        ++FirstAnswers.Asked;
        FirstAnswers.AllRight += answer.allRight();
    }
    Review(memory, answer, Rates);
    TBusyuRecord& b = Busyu[answer.Seikai];
    ++b.Asked;
    if (answer.allRight())
        ++b.AllRight;
}

TLearnerModel MakeLearnerModel(const THistoryAnswers& answers, const TMemoryRates& rates)
{
    TLearnerModel start;
    start.Rates = rates;
    return MakeLearnerModel(answers, std::move(start));
}

TLearnerModel MakeLearnerModel(const THistoryAnswers& answers, TLearnerModel start)
{
    TLearnerModel model = std::move(start);
    for (const THistoryAnswer& a : answers)
        model.Add(a);
    return model;
}
