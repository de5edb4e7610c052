// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassKadai.h"
#include "classroom/ClassroomTexts.h"
#include <algorithm>

// Counts the finishers of each assignment by asking KadaiDoneOf for every learner's progress under
// that assignment's number. In a class of 25 where 20 did all the sets, the row holds 20 and 25.
std::vector<TKadaiRow> MakeKadaiRows(const TClassSeiseki& cls)
{
    std::vector<TKadaiRow> rows;
    for (const TKadai& k : cls.Kadai.Kadai) {
        TKadaiRow row{k, 0, int(cls.Learners.size())};
        for (const TLearner& learner : cls.Learners)
            row.Finished += KadaiFinished(k, KadaiDoneOf(learner.Kadai, k.Number));
        rows.push_back(std::move(row));
    }
    // Assignments due on the same day are ordered by number, the higher first.
    std::stable_sort(rows.begin(), rows.end(), [](const TKadaiRow& x, const TKadaiRow& y) {
        return x.Kadai.Due != y.Kadai.Due ? x.Kadai.Due > y.Kadai.Due : x.Kadai.Number > y.Kadai.Number;
    });
    return rows;
}

std::vector<TKadaiLearnerRow> MakeKadaiLearnerRows(const TClassSeiseki& cls, const TKadai& kadai)
{
    std::vector<TKadaiLearnerRow> rows;
    rows.reserve(cls.Learners.size());
    // The rows point into cls.Learners, so they are valid only while cls lives and its learner
    // list is unchanged.
    for (const TLearner& learner : cls.Learners)
        rows.push_back(TKadaiLearnerRow{&learner, kadai, KadaiDoneOf(learner.Kadai, kadai.Number)});
    return rows;
}

std::optional<QString> KadaiRefusal(const TKadai& kadai, const QDate& today)
{
    if (KadaiTag(kadai) == 0)
        return ClassText::KadaiNoLevel;
    if (kadai.Sets < 1 || kadai.Sets > KadaiMaxSets)
        return ClassText::KadaiBadSets.arg(KadaiMaxSets);
    // An assignment due today is still accepted.
    if (!kadai.Due.isValid() || kadai.Due < today)
        return ClassText::KadaiPastDue;
    return std::nullopt;
}
