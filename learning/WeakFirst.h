// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/HistorySummary.h"
#include "learning/KanziMemory.h"
#include "quiz/MondaiSet.h"

// 「苦手を優先」: a set drawn by what the history says about the learner.
// - A kanji missed earlier today comes back once in a later set of the same
//   day only for a learner whose memory, by the rates fitted to their own
//   answers, a look that soon after a miss makes markedly more stable
//   (MassedFactor at least 1.5): ten minutes after the miss at the soonest
//   (never in the set it was missed in, which has ended by then), and only
//   while a look at that lag still does so. These come first, at most half
//   the set, the earliest missed first. With the fixed rates, and for a learner whose
//   answers show no such gain, a miss waits for another day: looks minutes
//   apart give little to many learners and speed their forgetting.
// - Kanji that are due (their estimated recall has fallen below 90 %) come
//   next: those last answered wrong first, the most forgotten first; then
//   those last answered right, by how much a review now is expected to raise
//   their recall over the next two weeks (ReviewGain), the most first. For a
//   learner whose answers of the last week to kanji asked before were
//   mostly wrong (fewer than 40 % fully right, of 20 at least), every due
//   kanji is ranked by that gain: a miss is then mostly followed by
//   another, and a review does more where it is likely to be answered
//   right.
// - Kanji never asked are mixed in: while there are any, they get at least
//   half the set, and every place the due kanji leave free.
// - A due kanji whose radical is weak (its answers are seldom fully right)
//   pulls in another kanji with the same radical that is due or unseen, at
//   the end of the set; at most a fifth of the set is pulled in.
// - What room is left goes to the kanji recalled least well.
// Two kinds of kanji are held back, so that a few very hard kanji cannot
// take the places of those that answers do help:
// - a kanji comes at most once in seven days, twice for a learner who
//   answered as many questions of the level in the last seven days as it
//   has kanji (the coming back after a miss the same day aside);
// - a kanji missed three times or more in a row rests a day for each miss
//   in a row (at most a week).
// A kanji held back comes only when nothing else is left, the resting ones
// last of all.
// No kanji comes twice in one set: when the rows hold fewer kanji than
// `count`, the set is shorter. Rows without a kanji are passed over; of
// rows with the same kanji the first is taken. `rng` decides only the order
// in which unseen kanji are taken. "Today" is the local calendar day of
// `now`.
// With a test day ahead (`testAt`, 「検定日」), the sets are those of the
// test-day plan (TestDayPlan.h) in the last week before it, and before that
// for a learner whose answers of the last week do not show mostly right
// reviews (too few of them, or mostly wrong); the others keep the rules
// above, with as many kanji never asked as the plan needs to have every
// kanji asked in good time.

// While there are kanji never asked, they keep this share of a set at least.
constexpr double NewKanziShare = 0.5;

// A weak-first set, and how many of its kanji are of each kind.
struct TWeakFirstSet {
    TMondai Set;
    int Review = 0; // asked before, last answered fully right
    int Weak = 0;   // asked before, last answered wrong (in part or whole)
    int New = 0;    // never asked
};

// The line that tells the learner what the set holds, such as
// 「復習 3・苦手 2・新しい漢字 5」; kinds of which the set holds none are left
// out.
QString WeakFirstNote(const TWeakFirstSet& set);

// Draws from `model`, which holds every answer of `history` (the answers of
// the last week are read from the history's end); for a test at `testAt`
// when it is after `now` (0: none).
TWeakFirstSet DrawWeakFirstSet(const TMondai& rows, const TLearnerModel& model, const THistoryAnswers& history,
                               int count, qint64 now, MondaiRandom& rng, qint64 testAt = 0);

// The same, with a model made from the whole history with the fixed rates.
// The answers rolled over into the history's summary count through it.
TMondai MakeWeakFirstSet(const TMondai& rows, const THistoryAnswers& history, int count, qint64 now,
                         MondaiRandom& rng, const THistorySummary& summary = THistorySummary());
