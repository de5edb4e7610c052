// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/KadaiFile.h"
#include "quiz/MondaiSet.h"
#include <QDate>
#include <vector>

// What the assignments (learning/KadaiFile.h) ask and how far a learner
// got, counted from the learner's answers: a set drawn for an assignment
// marks each of its answers with the assignment's number, and its last one
// as the end of a set (learning/Answer.h).

// How far one learner got with one assignment.
struct TKadaiDone {
    int Kadai = 0;
    int Sets = 0;    // sets whose last question was answered
    int Answers = 0; // answers given in its sets, those of sets left unfinished included
    qint64 Last = 0; // the last of them; 0: none
    bool operator==(const TKadaiDone&) const = default;
};

// Every assignment's, from a learner's answers. The answers rolled over
// into the history's summary keep no mark: an assignment is counted by
// the answers one by one, which hold the newest eight megabytes of answers.
std::vector<TKadaiDone> KadaiProgress(const THistoryAnswers& answers);
// One assignment's (nothing done: all counts 0).
TKadaiDone KadaiDoneOf(const std::vector<TKadaiDone>& progress, int kadai);

// Done: as many sets as it asks. Open: its last day has not passed.
bool KadaiFinished(const TKadai& kadai, const TKadaiDone& done);
bool KadaiOpen(const TKadai& kadai, const QDate& today);

// The tag of the assignment's level (its button and problem file); 0 for
// a code of no level.
int KadaiTag(const TKadai& kadai);

// The radicals it asks, by their first names: 「さんずい・にんべん」; empty for every radical.
QString KadaiBusyuText(const TKadai& kadai);
// What the learner reads of it: 「５級（さんずい・にんべん）を 3回　あと2回　12月20日まで」.
QString KadaiText(const TKadai& kadai, const TKadaiDone& done);

// The radicals a level's questions ask, by number, with how many
// questions each: what the teacher chooses an assignment's radicals from.
struct TLevelBusyu {
    int Busyu = 0;
    int Mondai = 0;
};
std::vector<TLevelBusyu> LevelBusyu(const TMondai& levelRows);

// The questions a set drawn for the assignment asks: those of its level
// whose right radical is one of its radicals (all of them when it names
// none).
TMondai KadaiRows(const TKadai& kadai, const TMondai& levelRows);
