// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/KanziMemory.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 24.0 * 60 * 60;

// The starting state after the first answer to a kanji.
constexpr double kFirstStability[] = {0.25, 1.0, 3.0};   // Again, Hard, Good (days)
constexpr double kFirstDifficulty[] = {7.0, 6.0, 4.5};
// A right answer: growth factor e^kGrowth (11 - D) S^-kSaturation (e^(kSpacing (1 - R)) - 1),
// halved for an answer with only the radical right.
constexpr double kGrowth = 1.0;
constexpr double kSaturation = 0.2;
constexpr double kSpacing = 1.0;
constexpr double kHardShare = 0.5;
// A wrong answer keeps this share of S, and never less than the floor.
constexpr double kLapseShare = 0.3;
constexpr double kLapseFloor = 0.1;
// Difficulty moves by grade and drifts back towards the middle.
constexpr double kDifficultyStep[] = {1.2, 0.4, -0.6};
constexpr double kDifficultyMiddle = 5.0;
constexpr double kDifficultyPull = 0.1;

int index(TGrade g)
{
    return static_cast<int>(g);
}

double daysBetween(qint64 from, qint64 to)
{
    return std::max<qint64>(0, to - from) / kSecondsPerDay;
}

double recall(double stability, double days)
{
    return 1.0 / (1.0 + days / (9.0 * stability));
}

double grownStability(const TKanziMemory& m, double r, TGrade g)
{
    const double growth = std::exp(kGrowth) * (11.0 - m.Difficulty)
        * std::pow(m.Stability, -kSaturation) * (std::exp(kSpacing * (1.0 - r)) - 1.0)
        * (g == TGrade::Hard ? kHardShare : 1.0);
    return m.Stability * (1.0 + growth);
}

double nextDifficulty(double d, TGrade g)
{
    const double moved = d + kDifficultyStep[index(g)];
    return std::clamp(moved + kDifficultyPull * (kDifficultyMiddle - moved), 1.0, 10.0);
}

} // namespace

TGrade GradeOf(const THistoryAnswer& answer)
{
    if (!answer.busyuRight())
        return TGrade::Again;
    return answer.NameRight ? TGrade::Good : TGrade::Hard;
}

double RecallAt(const TKanziMemory& memory, qint64 now)
{
    if (memory.Asked == 0)
        return 0;
    return recall(memory.Stability, daysBetween(memory.LastAsked, now));
}

void Review(TKanziMemory& memory, const THistoryAnswer& answer)
{
    const TGrade g = GradeOf(answer);
    if (memory.Asked == 0) {
        memory.Stability = kFirstStability[index(g)];
        memory.Difficulty = kFirstDifficulty[index(g)];
    } else {
        const double r = RecallAt(memory, answer.When);
        memory.Stability = g == TGrade::Again
            ? std::max(kLapseFloor, memory.Stability * kLapseShare)
            : grownStability(memory, r, g);
        memory.Difficulty = nextDifficulty(memory.Difficulty, g);
    }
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

TLearnerModel MakeLearnerModel(const THistoryAnswers& answers, TLearnerModel start)
{
    TLearnerModel model = std::move(start);
    for (const THistoryAnswer& a : answers) {
        Review(model.Kanzi[a.Kanzi], a);
        TBusyuRecord& b = model.Busyu[a.Seikai];
        ++b.Asked;
        if (a.allRight())
            ++b.AllRight;
    }
    return model;
}
