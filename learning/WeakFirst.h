// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/HistorySummary.h"
#include "quiz/MondaiSet.h"

// 「苦手を優先」: a set drawn by what the history says about the learner.
// - Kanji that are due (their estimated recall has fallen below 90 %) come
//   first, the most forgotten first. A kanji missed three times or more in
//   a row rests a day for each miss in a row (at most a week) before it is
//   due again.
// - Kanji never asked are mixed in: while there are any, they get at least
//   three tenths of the set, and every place the due kanji leave free.
// - A due kanji whose radical is weak (its answers are seldom fully right)
//   pulls in another kanji with the same radical that is due or unseen, at
//   the end of the set; at most a fifth of the set is pulled in.
// - What room is left goes to the kanji recalled least well.
// No kanji comes twice in one set: when the rows hold fewer kanji than
// `count`, the set is shorter. Rows without a kanji are passed over; of
// rows with the same kanji the first is taken. `rng` decides only the order
// in which unseen kanji are taken.
// The answers rolled over into the history's summary count through it.
TMondai MakeWeakFirstSet(const TMondai& rows, const THistoryAnswers& history, int count, qint64 now,
                         MondaiRandom& rng, const THistorySummary& summary = THistorySummary());
