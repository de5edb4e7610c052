// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/LevelMapWindow.h"
#include "common/WindowLook.h"
#include "learning/TFrmLevelMap.h"
#include "learning/WeakFirstSession.h"
#include "settings/Settings.h"
#include <QPointer>

namespace {
// Opens, reuses and closes the single level map window and connects it to the settings and the
// answer history. The pointer turns null by itself once the closed window is deleted, and the next
// call to ShowLevelMapWindow then builds a new one.
QPointer<TFrmLevelMap> shownWindow;
} // namespace

TMondai LevelMapRows(const TSettings& settings, int tag)
{
    // A copy, so the learner's own choice about lower levels stays as it was.
    TSettings ownLevelOnly = settings;
    ownLevelOnly.CheckUnderLevel = false;
    return MondaiRows(MakeMondaiText(tag, ownLevelOnly));
}

TFrmLevelMap* NewLevelMapWindow(QWidget* owner)
{
    auto* window = new TFrmLevelMap(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->FLevelRows = [](int tag) { return LevelMapRows(Settings, tag); };
    return window;
}

void ShowLevelMapWindow(QWidget* owner, const TAnswerHistory& history, const QString& level)
{
    if (!shownWindow) {
        shownWindow = NewLevelMapWindow(owner);
        // Holds a reference, so `history` must outlive the window. An open window keeps its first
        // history and names whatever a later call passes.
        shownWindow->FAnswers = [&history]() -> const THistoryAnswers& { return history.Answers(); };
        shownWindow->FSummary = [&history]() -> const THistorySummary& { return history.Summary(); };
        shownWindow->FLearnerName = history.UserName();
        shownWindow->FLearnerFullName = Settings.FullName;
        shownWindow->FTestDay = [] { return TestDayOf(Settings); };
        PlaceOver(shownWindow, owner);
    }
    shownWindow->ShowLevel(level);
    shownWindow->show();
    shownWindow->raise();
    shownWindow->activateWindow();
}

void CloseLevelMapWindow()
{
    if (shownWindow)
        shownWindow->close();
}
