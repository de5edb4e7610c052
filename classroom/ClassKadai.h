// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassSeiseki.h"
#include <optional>
#include <vector>

// The class's assignments in the class window: each with how many of the
// class have done it, and for one of them how far each learner got.

struct TKadaiRow {
    TKadai Kadai;
    int Finished = 0; // learners who did all its sets
    int Learners = 0; // learners of the class
};
// Every assignment, the latest due first.
std::vector<TKadaiRow> MakeKadaiRows(const TClassSeiseki& cls);

struct TKadaiLearnerRow {
    const TLearner* Learner = nullptr;
    TKadai Kadai;
    TKadaiDone Done;
    bool finished() const { return KadaiFinished(Kadai, Done); }
};
// Every learner's progress with one assignment, in the class's order.
std::vector<TKadaiLearnerRow> MakeKadaiLearnerRows(const TClassSeiseki& cls, const TKadai& kadai);

// Why the teacher cannot give this assignment on `today`; nothing when they can.
std::optional<QString> KadaiRefusal(const TKadai& kadai, const QDate& today);
