// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/BusyuSeisekiWindow.h"
#include "common/WindowLook.h"
#include "learning/SessionHistory.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "settings/Settings.h"
#include <QPointer>

namespace {
QPointer<TFrmBusyuSeiseki> shownWindow;
} // namespace

void ShowBusyuSeisekiWindow(QWidget* owner, const TAnswerHistory& history)
{
    if (shownWindow) {
        shownWindow->RenewBusyuSeiseki();
    } else {
        shownWindow = new TFrmBusyuSeiseki(owner);
        shownWindow->setAttribute(Qt::WA_DeleteOnClose);
        shownWindow->FAnswers = [&history]() -> const THistoryAnswers& { return history.Answers(); };
        shownWindow->FSummary = [&history]() -> const THistorySummary& { return history.Summary(); };
        shownWindow->FLearnerName = history.UserName();
        shownWindow->FDataKanzi = [] { return DataSetKanzi(Settings); };
        PlaceOver(shownWindow, owner);
    }
    shownWindow->show();
    shownWindow->raise();
    shownWindow->activateWindow();
}

void CloseBusyuSeisekiWindow()
{
    if (shownWindow)
        shownWindow->close();
}
