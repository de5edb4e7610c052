// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/LevelMap.h"
#include "common/StrictInt.h"
#include "quiz/BusyuTable.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Sorts a level's kanji by radical and tells how well each is known. MakeLevelMap builds two
// learner models, one from all the answers and one as of a week before `now`, and asks
// KanziMapState about each kanji in both. The first gives the tiles and counts, the second the
// number known a week ago.
constexpr qint64 kWeek = 7 * 24 * 60 * 60;

TLearnerModel modelUpTo(const THistoryAnswers& answers, const THistorySummary& summary, qint64 until)
{
    // The summary's answers count whatever `until` is; the limit applies to the single answers.
    TLearnerModel model = SummaryModel(summary);
    for (const THistoryAnswer& a : answers)
        if (a.When <= until)
            model.Add(a);
    return model;
}

QString firstName(int busyu)
{
    return BusyuName(busyu).section(u'+', 0, 0);
}

} // namespace

TMapState KanziMapState(const TLearnerModel& model, const QString& kanzi, qint64 at)
{
    const auto it = model.Kanzi.constFind(kanzi);
    if (it == model.Kanzi.constEnd() || it->Asked == 0)
        return TMapState::Unseen;
    const double recall = RecallAt(*it, at, model.Rates);
    // A miss outranks recall: just after a wrong answer recall is near 1, yet the kanji is Weak.
    if (it->MissedInARow > 0 || recall < WeakRecall)
        return TMapState::Weak;
    return recall >= KnownRecall ? TMapState::Known : TMapState::Learning;
}

TLevelMap MakeLevelMap(const TMondai& rows, const THistoryAnswers& answers, const THistorySummary& summary,
                       qint64 now, qint64 at)
{
    const TLearnerModel model = MakeLearnerModel(answers, SummaryModel(summary));
    const TLearnerModel weekAgo = modelUpTo(answers, summary, now - kWeek);
    TLevelMap map;
    QHash<int, std::size_t> groupOf;
    QSet<QString> seen;
    for (const TMondaiRow& row : rows) {
        const QString& kanzi = row[MondaiField::Kanzi];
        // A kanji on several rows counts once, in the group of its first row.
        if (kanzi.isEmpty() || seen.contains(kanzi))
            continue;
        seen.insert(kanzi);
        // A radical that is not a number puts the kanji in group 0.
        const int busyu = TryStrToInt(row[MondaiField::Seikai].trimmed()).value_or(0);
        if (!groupOf.contains(busyu)) {
            groupOf.insert(busyu, map.Groups.size());
            map.Groups.push_back({busyu, firstName(busyu), {}});
        }
        const TMapState state = KanziMapState(model, kanzi, at);
        map.Groups[groupOf.value(busyu)].Tiles.push_back({kanzi, state});
        ++map.Counts[static_cast<int>(state)];
        ++map.Kanzi;
        // Both times go back a week: with `at` ten days after `now`, the older model is also read
        // ten days after its own end.
        if (KanziMapState(weekAgo, kanzi, at - kWeek) == TMapState::Known)
            ++map.KnownWeekAgo;
    }
    // Sorted last, since groupOf holds positions in the unsorted list.
    std::stable_sort(map.Groups.begin(), map.Groups.end(),
                     [](const TMapGroup& x, const TMapGroup& y) { return x.Busyu < y.Busyu; });
    return map;
}

THistoryAnswers LastAnswersTo(const THistoryAnswers& answers, const QString& kanzi, int count)
{
    THistoryAnswers last;
    // Walks from the back, so the newest answer comes first; a count of 0 gives none.
    for (auto it = answers.rbegin(); it != answers.rend() && int(last.size()) < count; ++it)
        if (it->Kanzi == kanzi)
            last.push_back(*it);
    return last;
}
