// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "quiz/DailyProgress.h"

class QTimeZone;

// The goal of the day (1日の目標), counted from the answer history.
// - A set is worth `setSize` first tries (出題問題数): the answers of
//   「間違えた問題をもう一度」 count for nothing, and a set left with 終 adds
//   the questions it had judged.
// - A day is the learner's local calendar day in `zone`, the zone the
//   computer is in now: every answer counts for the local day of its time
//   there, with the offset that held at that time (a change to or from
//   summer time moves nothing). A set that runs over midnight counts its
//   answers before midnight for the day before and the rest for the new
//   day. After a change of zone (a journey, a new setting) the earlier
//   answers are counted by the days of the new zone.
// - The run of days: the days in a row, back from today, on which the goal
//   was met. While today's goal is not met yet the run up to yesterday
//   still stands; a day on which it was not met ends it. Every day is
//   judged by the goal and the set size as they are now.
// Answers dated after today count for no day before it. The answers rolled
// over into the history's summary (the oldest of a very long history)
// count for no day.
TDailyProgress CountDailyProgress(const THistoryAnswers& answers, int setSize, int goal, qint64 now,
                                  const QTimeZone& zone);
