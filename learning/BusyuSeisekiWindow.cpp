// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/BusyuSeisekiWindow.h"
#include "learning/SessionHistory.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "settings/Settings.h"
#include <QPointer>
#include <QScreen>
#include <algorithm>

namespace {

QPointer<TFrmBusyuSeiseki> shownWindow;

// Centred over the window it was opened from, within that window's screen.
void placeOver(QWidget* window, const QWidget* owner)
{
    if (!owner || !owner->screen())
        return;
    QRect r(QPoint(), window->sizeHint().expandedTo(window->size()));
    r.moveCenter(owner->frameGeometry().center());
    const QRect screen = owner->screen()->availableGeometry();
    r.moveLeft(std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() - r.width())));
    r.moveTop(std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() - r.height())));
    window->move(r.topLeft());
}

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
        placeOver(shownWindow, owner);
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
