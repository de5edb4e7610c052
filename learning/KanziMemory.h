// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include <QHash>
#include <QString>

// The learner's memory of each kanji, estimated from the answer history by
// a stability-and-difficulty model:
// - stability S: the number of days after a review at which the chance of
//   recalling the kanji has fallen to 90 %;
// - difficulty D, 1 (easy) to 10 (hard): how slowly S grows on right answers;
// - recall after t days: R = (1 + t / (9 S))^-1, a power-law forgetting
//   curve that gives 90 % at t = S.
// A right answer lets S grow, the more the lower R was at the review (a
// kanji recalled against the odds has been learnt better) and the easier the
// kanji; a wrong answer sets S back. All rates are fixed here; nothing is
// fitted to a particular learner.

// How well one answer went: the radical and its name right, only the
// radical right, or the radical wrong.
enum class TGrade { Again, Hard, Good };
TGrade GradeOf(const THistoryAnswer& answer);

struct TKanziMemory {
    double Stability = 0;   // days
    double Difficulty = 0;  // 1 .. 10
    qint64 LastAsked = 0;   // seconds since 1970-01-01 UTC
    int Asked = 0;
    int Missed = 0;         // answers not fully right
    int MissedInARow = 0;   // answers not fully right since the last fully right one
    int Seikai = 0;         // the right radical of the last answer
};

// The chance of recalling the kanji at `now`; 1 right after a review.
double RecallAt(const TKanziMemory& memory, qint64 now);

// One more answer to the kanji (the first one sets the starting state).
void Review(TKanziMemory& memory, const THistoryAnswer& answer);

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
// record per right radical, from every answer in order, after those that
// `start` holds (the answers rolled over into the history's summary).
struct TLearnerModel {
    QHash<QString, TKanziMemory> Kanzi;
    QHash<int, TBusyuRecord> Busyu;
};
TLearnerModel MakeLearnerModel(const THistoryAnswers& answers, TLearnerModel start = {});
