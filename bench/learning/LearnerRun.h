// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "LearnerFamilies.h"
#include "learning/Answer.h"
#include "learning/WeakFirstSession.h"
#include "quiz/MondaiSet.h"
#include <QByteArray>
#include <QList>
#include <functional>
#include <vector>

// A simulated learner's sets, day by day, until its expected recall over
// the level has reached the goal and held it: what the learning benchmarks
// count, whatever way the sets are drawn.

constexpr int BenchSetSize = 10;
constexpr double BenchTargetRecall = 0.9;
constexpr int BenchStaysDays = 30; // the recall must hold this long
constexpr int BenchMaxDays = 3000;
constexpr qint64 BenchFirstSet = 1798743600; // 2026-12-31 19:00 UTC, the evening's first set
constexpr qint64 BenchDay = 24 * 60 * 60;

// What a learner benchmark is asked on its command line: how many learners
// (default 30), which level file (default 6 = ６級), then its own arguments.
struct BenchArgs {
    int learners = 30;
    int file = 6;
    QList<QByteArray> own;
    // Its own i-th argument (from 1) as a number, or `fallback`.
    int Number(int i, int fallback) const;
};

// Reads the arguments, and sets the learners' clock to UTC: their "today"
// and "evening" are the same whatever the machine's time zone. Called
// first in main().
BenchArgs StartLearnerBench(int argc, char* argv[]);

// When and how the learner studies.
struct Condition {
    const char* name;
    int setsPerDay = 1; // at most, on irregular days
    bool weekendsOff = false;
    LearnerTraits traits;
    int minutesApart = 6; // between the starts of the sets of one evening
    // Each evening 0 to setsPerDay sets, as many of each, and now and then
    // a week without any (drawn from the learner's seed, the same whatever
    // the sets are).
    bool irregular = false;
};
const std::vector<Condition>& Conditions();

// Draws one set for the learner's history so far. The learner is there for
// a reference that knows its memory; the program's own ways of drawing do
// not look at it.
using DrawSet = std::function<TMondai(const SimulatedLearner& learner, const THistoryAnswers& history, qint64 now,
                                      MondaiRandom& rng)>;

struct LearnerRun {
    int answers = -1; // answers before the first day from which recall held; -1: not within BenchMaxDays
    THistoryAnswers history;
};

// How many sets the learner answers on each of the first `days` days.
std::vector<int> SetsPerDay(const Condition& condition, std::uint32_t seed, int days);

// One set drawn at `setStart` and answered by the learner, an answer every
// half minute, into its history.
void AnswerSet(SimulatedLearner& learner, THistoryAnswers& history, qint64 setStart, const DrawSet& draw,
               MondaiRandom& rng);

// Sets for a learner until the goal is reached, or for `days` days when
// given (a history for a fit).
LearnerRun Simulate(const TMondai& rows, Family family, const Condition& condition, std::uint32_t seed,
                    const DrawSet& draw, int days = 0);

// The test day: two sets a day, at 07:00 and at 19:00, from the morning
// after BenchFirstSet on, and the test at 09:00 BenchTestDays days after
// the first of them.
constexpr int BenchTestDays = 60;
constexpr qint64 BenchTestFirstSet = BenchFirstSet + 12 * 60 * 60;
constexpr qint64 BenchTestAt = BenchTestFirstSet + BenchTestDays * BenchDay + 2 * 60 * 60;

// The learner's expected share of the level answered fully right at the
// test, after the sets before it.
double SimulateTestDay(const TMondai& rows, Family family, std::uint32_t seed, const DrawSet& draw);

// The answers a run needed; a run that never reached the goal counts as
// every answer of BenchMaxDays days.
double AnswersOf(const LearnerRun& run);

// The program's random sets of the level whose file text is `text`.
DrawSet RandomSets(const QString& text);

// The program's weak-first sets of `rows`, drawn by `session`, which must
// outlive the sets; for a test at `testAt` when it is given (「検定日」).
DrawSet WeakFirstSets(TWeakFirstSession& session, const TMondai& rows, qint64 testAt = 0);

// The level's rows as the text of its problem file.
QString LevelText(const TMondai& rows);
