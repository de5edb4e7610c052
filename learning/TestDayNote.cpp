// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/TestDayNote.h"
#include "common/AppError.h"
#include "common/Drill.h"
#include "learning/LearningTexts.h"
#include "quiz/MondaiSet.h"
#include "settings/Settings.h"
#include <QDateTime>
#include <cmath>

namespace {

// The level of the history's last answer, as the tag of its problem file;
// 0 for none.
int lastLevel(const THistoryAnswers& history)
{
    if (history.empty())
        return 0;
    // The history stores a level by its code, the problem files go by tag; a code not among the
    // levels ends in 0, like an empty history.
    for (const TLevel& level : Levels())
        if (level.Code == history.back().Level)
            return level.Tag;
    return 0;
}

QString percent(double share)
{
    // Rounded to the nearest whole number: 0.456 gives 46.
    return QString::number(std::lround(100 * share));
}

} // namespace

QString TestDayNote(const TSettings& settings, const THistoryAnswers& history, TWeakFirstSession& session,
                    qint64 now)
{
    const TTestDay test{TestDayOf(settings), DailyGoalSets()};
    if (test.At == 0)
        return {};
    // Counts local calendar dates, not spans of 24 hours: at 22:00 on the eve of a 09:00 test it
    // is 1, and on the day itself it stays 0 even after the test's hour.
    const int days = int(QDateTime::fromSecsSinceEpoch(now).date().daysTo(
        QDateTime::fromSecsSinceEpoch(test.At).date()));
    if (days < 0)
        return {};
    if (days == 0)
        return LearningText::TestDayToday;
    QString note = LearningText::TestDayLeft.arg(days);
    const int tag = lastLevel(history);
    if (tag == 0)
        return note;
    // Changed in a copy, so the caller's settings keep their own flag.
    TSettings ownLevel = settings;
    ownLevel.CheckUnderLevel = false;
    TMondai rows;
    try {
        rows = MondaiRows(MakeMondaiText(tag, ownLevel));
    } catch (const AppError&) {
        // A problem file that cannot be read costs only the forecast; the days left are still
        // shown.
        return note;
    }
    if (rows.empty())
        return note;
    const TTestDayForecast f = session.Forecast(rows, history, now, test, settings.MondaiKazu);
    return note + u'\n'
        + LearningText::TestDayForecast.arg(LevelCaption(tag), percent(f.IfStopped), QString::number(test.SetsPerDay),
                                            percent(f.IfGoalKept));
}
