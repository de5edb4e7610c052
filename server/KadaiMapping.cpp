// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/KadaiMapping.h"
#include <algorithm>

TAssignment AssignmentOfKadai(const TKadai& kadai)
{
    TAssignment a;
    a.Id = QUuid::createUuid();
    a.Level = kadai.Level;
    a.Radicals = QList<int>(kadai.Busyu.begin(), kadai.Busyu.end());
    a.Sets = kadai.Sets;
    a.Due = kadai.Due;
    return a;
}

TKadaiList KadaiListOf(const std::vector<TAssignment>& assignments)
{
    TKadaiList list;
    for (const TAssignment& a : assignments) {
        list.NextNumber = std::max(list.NextNumber, a.Number + 1);
        if (!a.Learner.isEmpty())
            continue;
        list.Kadai.push_back({a.Number, a.Level, std::vector<int>(a.Radicals.begin(), a.Radicals.end()), a.Sets,
                              a.Due, a.Made});
    }
    std::sort(list.Kadai.begin(), list.Kadai.end(),
              [](const TKadai& x, const TKadai& y) { return x.Number < y.Number; });
    return list;
}
