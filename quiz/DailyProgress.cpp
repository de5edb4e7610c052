// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/DailyProgress.h"
#include "quiz/MainTexts.h"

// Fills sets and goal into one line; a streak of 0 adds neither the separator nor its text.
QString DailyProgressLine(const TDailyProgress& progress)
{
    QString line = MainText::DailySets.arg(progress.Sets).arg(progress.Goal);
    if (progress.Streak > 0)
        line += MainText::DailySeparator + MainText::DailyStreak.arg(progress.Streak);
    return line;
}
