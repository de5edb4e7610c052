// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/StoreAnswers.h"
#include <algorithm>

// Copies answers and summaries field by field between the history's types and the store's, in both
// directions. Answers leave here with an empty id, and TStoreSetEnd gives each one a fresh id
// before it is sent. The brace lists fill the store's types by position, so they depend on the
// order in which those fields are declared.
TStoreAnswer StoreAnswerOf(const THistoryAnswer& a)
{
    return {QUuid(), a.When, a.Level, a.Kanzi, a.Seikai, a.Picked, a.NameRight, a.Review};
}

THistoryAnswer HistoryAnswerOf(const TStoreAnswer& a)
{
    THistoryAnswer h;
    h.When = a.When;
    h.Level = a.Level;
    h.Kanzi = a.Kanzi;
    h.Seikai = a.Seikai;
    h.Picked = a.Picked;
    h.NameRight = a.NameRight;
    h.Review = a.Review;
    return h;
}

TStoreSummary StoreSummaryOf(const THistorySummary& s)
{
    TStoreSummary summary;
    summary.Answers = s.Answers;
    summary.First = s.First;
    summary.Last = s.Last;
    for (const TAnswerGroup& g : s.Groups)
        summary.Groups.push_back({g.Answer.Level, g.Answer.Kanzi, g.Answer.Seikai, g.Answer.Picked, g.Answer.NameRight,
                                  g.Answer.Review, g.Count, g.Answer.When});
    for (auto it = s.Memory.cbegin(); it != s.Memory.cend(); ++it)
        summary.Memory.push_back({it.key(), it->Stability, it->Difficulty, it->LastAsked, it->Asked, it->Missed,
                                  it->MissedInARow, it->Seikai});
    // The kanji are the keys of the memory, so no two entries compare equal and the list has one
    // fixed order, whatever order the container was walked in.
    std::sort(summary.Memory.begin(), summary.Memory.end(),
              [](const TStoreKanziMemory& a, const TStoreKanziMemory& b) { return a.Kanzi < b.Kanzi; });
    return summary;
}

THistorySummary HistorySummaryOf(const TStoreSummary& s)
{
    THistorySummary summary;
    summary.Answers = s.Answers;
    summary.First = s.First;
    summary.Last = s.Last;
    for (const TStoreAnswerGroup& g : s.Groups) {
        TAnswerGroup group;
        // A group's latest time goes back into When of its sample answer, the reverse of
        // StoreSummaryOf; the temporary store answer lets HistoryAnswerOf do the copying.
        group.Answer = HistoryAnswerOf({QUuid(), g.Latest, g.Level, g.Kanzi, g.Seikai, g.Picked, g.NameRight, g.Review});
        group.Count = g.Count;
        summary.Groups.push_back(group);
    }
    for (const TStoreKanziMemory& m : s.Memory) {
        TKanziMemory memory;
        memory.Stability = m.Stability;
        memory.Difficulty = m.Difficulty;
        memory.LastAsked = m.LastAsked;
        memory.Asked = m.Asked;
        memory.Missed = m.Missed;
        memory.MissedInARow = m.MissedInARow;
        memory.Seikai = m.Seikai;
        // If a kanji came twice, the later entry would replace the earlier one.
        summary.Memory.insert(m.Kanzi, memory);
    }
    return summary;
}
