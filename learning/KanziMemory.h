// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include <QHash>
#include <QString>
#include <array>

// The learner's memory of each kanji, estimated from the answer history by
// a stability-and-difficulty model:
// - stability S: the number of days after a review at which the chance of
//   recalling the kanji has fallen to 90 %;
// - difficulty D, 1 (easy) to 10 (hard): how slowly S grows on right answers;
// - recall after t days: R = (1 + F t / S)^-C, a power-law forgetting curve
//   of decay C (1 unless fitted) that gives 90 % at t = S (F = 0.9^(-1/C) - 1).
// A right answer lets S grow, the more the lower R was at the review (a
// kanji recalled against the odds has been learnt better) and the easier the
// kanji; a wrong answer sets S back. How much is set by the rates below:
// fixed ones to start with, fitted to the learner's own answers once there
// are enough of them (MemoryFit).

// How well one answer went: the radical and its name right, only the
// radical right, or the radical wrong.
enum class TGrade { Again, Hard, Good };
TGrade GradeOf(const THistoryAnswer& answer);

// The rates of the model. The values given here are the fixed ones, and the
// prior of a fit.
struct TMemoryRates {
    // The forgetting curve's decay: the larger, the more it falls like an
    // exponential.
    double Decay = 1.0;
    // The starting state after the first answer to a kanji, by grade.
    std::array<double, 3> FirstStability{0.25, 1.0, 3.0}; // days
    std::array<double, 3> FirstDifficulty{7.0, 6.0, 4.5};
    // A right answer multiplies S by 1 + e^Growth (11 - D) S^-Saturation
    // (e^(Spacing (1 - R)) - 1), the growth taken HardShare times for an
    // answer with only the radical right.
    double Growth = 1.0;
    double Saturation = 0.2;
    double Spacing = 1.0;
    double HardShare = 0.5;
    // A wrong answer keeps this share of S, and never less than the floor.
    double LapseShare = 0.3;
    double LapseFloor = 0.1;
    // Difficulty moves by grade and drifts back towards the middle.
    std::array<double, 3> DifficultyStep{1.2, 0.4, -0.6};
    double DifficultyMiddle = 5.0;
    double DifficultyPull = 0.1;
    // A kanji recalled is still answered wrong this often (a slip): the
    // chance of a fully right answer is (1 - Slip) R.
    double Slip = 0.05;
    // A look soon after a miss multiplies the stability it leaves by
    // MassedFactor: coming back minutes after a miss makes the memory more
    // stable for a learner with Massed > 0 and speeds forgetting for one
    // with Massed < 0. 0 until the learner's own answers soon after misses
    // show otherwise (MemoryFit).
    double Massed = 0;

    bool operator==(const TMemoryRates&) const = default;
};

// The two numbers the model keeps of a kanji, and whether its last answer
// was a miss (not fully right).
struct TMemoryState {
    double Stability = 0;  // days
    double Difficulty = 0; // 1 .. 10
    bool AfterMiss = false;
};

// R after `days` at stability `stability`.
double RecallAfter(double stability, double days, const TMemoryRates& rates);

// The state after an answer of grade `g` given `days` after the answer
// before it (`first`: there was none).
TMemoryState NextMemoryState(const TMemoryState& state, bool first, double days, TGrade g, const TMemoryRates& rates);

// The chance of a fully right answer at recall R.
double ChanceRight(double recall, const TMemoryRates& rates);

// What a look `days` after a miss does to the stability it leaves:
// e^(Massed e^(-days / MassedDays)), 1 for looks days apart.
constexpr double MassedDays = 2.0 / 24;
double MassedFactor(double days, const TMemoryRates& rates);

struct TKanziMemory {
    double Stability = 0;   // days
    double Difficulty = 0;  // 1 .. 10
    qint64 LastAsked = 0;   // seconds since 1970-01-01 UTC
    int Asked = 0;
    int Missed = 0;         // answers not fully right
    int MissedInARow = 0;   // answers not fully right since the last fully right one

    TMemoryState State() const { return {Stability, Difficulty, MissedInARow > 0}; }
    int Seikai = 0;         // the right radical of the last answer
};

// The chance of recalling the kanji at `now`; 1 right after a review.
double RecallAt(const TKanziMemory& memory, qint64 now, const TMemoryRates& rates = {});

// How much a review at `now` is expected to raise the kanji's mean recall
// over the `days` days that follow: the mean after a fully right answer and
// after a wrong one, weighed by their chances, less the mean without the
// review. A kanji reviewed as it is being forgotten gains the most; one long
// lost gains less, for its answer will most likely be wrong.
double ReviewGain(const TKanziMemory& memory, qint64 now, double days, const TMemoryRates& rates = {});

// One more answer to the kanji (the first one sets the starting state).
void Review(TKanziMemory& memory, const THistoryAnswer& answer, const TMemoryRates& rates = {});

// How often the answers to kanji of one radical were fully right.
struct TBusyuRecord {
    int Asked = 0;
    int AllRight = 0;
};

// The share of fully right answers counted with one right and one wrong
// answer more, so that one miss in one answer weighs less than ten in
// twenty; 1/2 for no answer.
double SmoothedShare(int allRight, int asked);

// What the history says about the learner: one memory per kanji and one
// record per right radical, from every answer in order, by the rates.
struct TLearnerModel {
    TMemoryRates Rates;
    QHash<QString, TKanziMemory> Kanzi;
    QHash<int, TBusyuRecord> Busyu;
    // The first answer to each kanji (of the answers after the summary's).
    TBusyuRecord FirstAnswers;

    // One more answer, after those the model holds.
    void Add(const THistoryAnswer& answer);
};
TLearnerModel MakeLearnerModel(const THistoryAnswers& answers, const TMemoryRates& rates = {});
// The same after the answers that `start` holds (the answers rolled over into
// the history's summary), by its rates.
TLearnerModel MakeLearnerModel(const THistoryAnswers& answers, TLearnerModel start);
