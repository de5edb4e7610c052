// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/HistorySummary.h"
#include "learning/KanziMemory.h"
#include "quiz/MondaiSet.h"
#include <QString>
#include <array>
#include <vector>

// 「級の地図」: every kanji of a level, grouped by its radical, in the state
// the memory model gives it, counted without any widget.

// What the model says of one kanji, from the least known on.
enum class TMapState { Unseen, Weak, Learning, Known };
inline constexpr int MapStateCount = 4;

// The state of `kanzi` judged for the moment `at` (now, or a day to come):
// - Unseen: never asked;
// - Weak (苦手): its last answer was not fully right, or its recall at `at`
//   has fallen below WeakRecall;
// - Known (おぼえた): its last answer was fully right and its recall at
//   `at` is KnownRecall or more (the kanji is not due yet: 「苦手を優先」
//   asks it again once it falls below);
// - Learning (練習中): the others.
inline constexpr double KnownRecall = 0.9;
inline constexpr double WeakRecall = 0.5;
TMapState KanziMapState(const TLearnerModel& model, const QString& kanzi, qint64 at);

struct TMapTile {
    QString Kanzi;
    TMapState State = TMapState::Unseen;
};

// The kanji of one radical, in the order of the problem file.
struct TMapGroup {
    int Busyu = 0;
    QString BusyuName; // the radical's first name
    std::vector<TMapTile> Tiles;
};

struct TLevelMap {
    std::vector<TMapGroup> Groups; // by radical number
    int Kanzi = 0;                 // tiles in all
    std::array<int, MapStateCount> Counts{}; // tiles in each state
    int KnownWeekAgo = 0;          // tiles that were known a week before

    int count(TMapState s) const { return Counts[static_cast<int>(s)]; }
};

// The map of a level's problem rows (each kanji once, its first row's
// radical; rows without a kanji are passed over), judged for `at` by the
// model of every answer, those rolled over into `summary` included. The
// count a week before is judged for `at` less seven days by the model of
// the answers given up to that moment (the summary's among them, which a
// history rolls over only when it is very long).
TLevelMap MakeLevelMap(const TMondai& rows, const THistoryAnswers& answers, const THistorySummary& summary,
                       qint64 now, qint64 at);
inline TLevelMap MakeLevelMap(const TMondai& rows, const THistoryAnswers& answers,
                              const THistorySummary& summary, qint64 now)
{
    return MakeLevelMap(rows, answers, summary, now, now);
}

// The last `count` answers to `kanzi`, the latest first.
THistoryAnswers LastAnswersTo(const THistoryAnswers& answers, const QString& kanzi, int count);
