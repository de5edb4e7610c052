// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/WeakFirstSession.h"

struct TSettings;

// What the level screen says of the learner's test day (「検定日」): how many
// days are left, 「検定日（けんていび）まで あと 23日」, and the memory model's forecast of
// the share of the level answered fully right on the day if the learner
// stops now and if they keep the daily goal (ForecastTestDay), for the level
// of the learner's last answer: the one they practise. On the day itself,
// that it is the day; nothing when no day is set or it has gone by. The
// forecast is left out when the history has no answer yet or the level's
// file cannot be read.
QString TestDayNote(const TSettings& settings, const THistoryAnswers& history, TWeakFirstSession& session,
                    qint64 now);
