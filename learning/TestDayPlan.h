// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/KanziMemory.h"
#include "learning/WeakFirst.h"
#include <QDate>

// 「検定日」: sets planned for the day of the learner's test. Each set holds
// - kanji never asked, drawn at random: at least half the set while there
//   are any, and more where that would not have every kanji of the level
//   asked once by the time a third of the days left remain (over the sets
//   the daily goal gives until then);
// - then the kanji whose study now the memory model expects to raise the
//   chance of a fully right answer at the test the most (after a right and
//   after a wrong answer, by their chances): reviews come when they do the
//   most for the day, a kanji just studied gains little from another look,
//   and in the last days the kanji weakest on the day gain the most.
// No kanji comes twice in one set. DrawWeakFirstSet says when the sets
// follow this plan.

// The test: when it is, and how many sets a day the learner means to do.
struct TTestDay {
    qint64 At = 0;      // seconds since 1970-01-01 UTC; 0: no test set
    int SetsPerDay = 2; // the daily goal

    // Whether a test is set and still to come at `now`.
    bool Ahead(qint64 now) const { return At > now; }
};

// The moment the plan aims at on the date of the test: 09:00, local time.
// 0 for no date.
qint64 TestMoment(const QDate& date);

// The sets a day the plan and the forecast count on: the learner's
// 1日の目標.
int DailyGoalSets();

// How many of a set of `count` must be kanji never asked, of `unseen`, for
// every kanji to have been asked once when a third of the days left remain.
int NewForTest(int unseen, int count, qint64 now, const TTestDay& test);

// The chance of a fully right answer to `kanzi` at `at`, by the model; 0 for
// a kanji it has never seen answered.
double PredictedRecall(const TLearnerModel& model, const QString& kanzi, qint64 at);

// A set of up to `count` of `rows`' kanji for the test, drawn from `model`.
TWeakFirstSet DrawTestDaySet(const TMondai& rows, const TLearnerModel& model, int count, qint64 now,
                             const TTestDay& test, MondaiRandom& rng);

// What the model expects of the test: the share of the level's kanji
// answered fully right on the day if the learner stops now, and if they do
// the daily goal's sets of `count` every day until then (the sets the plan
// draws, their answers as the model expects them, averaged over a few
// runs). Kanji never asked count at the share of first answers that were
// fully right.
struct TTestDayForecast {
    int DaysLeft = 0;       // calendar days from today to the test
    double IfStopped = 0;   // 0 .. 1
    double IfGoalKept = 0;
};
TTestDayForecast ForecastTestDay(const TMondai& rows, const TLearnerModel& model, qint64 now, const TTestDay& test,
                                 int count);
