// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// How far today's goal (1日の目標) has come, as the level screen shows it.
// The answer history counts it; the main window only shows it.
struct TDailyProgress {
    int Sets = 0;   // sets answered today
    int Goal = 0;   // sets a day the learner means to answer
    int Streak = 0; // days in a row the goal was met, up to today (or to yesterday while today's is not met yet)

    bool Met() const { return Goal > 0 && Sets >= Goal; }
    bool operator==(const TDailyProgress&) const = default;
};

// 「きょうは 1 / 2 セット」, with 「れんぞく 5日」 after it once the goal was met
// on a day in a row.
QString DailyProgressLine(const TDailyProgress& progress);
