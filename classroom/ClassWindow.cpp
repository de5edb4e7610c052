// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassWindow.h"
#include "classroom/TFrmClassSeiseki.h"
#include "classroom/TFrmTeacherPassword.h"
#include "common/ErrorReport.h"
#include "learning/SessionHistory.h"
#include "quiz/BusyuTable.h"
#include "settings/Settings.h"
#include <QApplication>
#include <QPointer>
#include <QScreen>

namespace {

// Shows the class window once the teacher's password is given, from within the program or as a
// program of its own. Both ways build it in makeWindow and keep it here; the QPointer turns null
// when the window is deleted, so later calls find no dangling pointer.
QPointer<TFrmClassSeiseki> shownWindow;

TFrmClassSeiseki* makeWindow(QWidget* owner)
{
    auto* window = new TFrmClassSeiseki(owner);
    // Closing deletes the window and so empties shownWindow; the next opening asks for the
    // password again.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->FDataKanzi = [] { return DataSetKanzi(Settings); };
    // Within the screen, whatever its size (a classroom PC may have 1024 × 768).
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // Only shrinks: a free area of 1024 × 768 allows at most 1008 × 728.
        window->resize(window->size().boundedTo(room.size() - QSize(16, 40)));
        QRect r(QPoint(), window->size());
        r.moveCenter(room.center());
        window->move(r.topLeft());
    }
    return window;
}

} // namespace

void OpenClassWindow(QWidget* owner)
{
    // A window still open is just brought forward, without the password.
    if (!shownWindow) {
        if (!AskTeacherPassword(owner))
            return;
        // The radical names the statistics show.
        if (!BusyuTablesLoaded)
            Guarded(ReloadBusyuTables);
        shownWindow = makeWindow(owner);
    }
    shownWindow->show();
    shownWindow->raise();
    shownWindow->activateWindow();
}

void CloseClassWindow()
{
    if (shownWindow)
        shownWindow->close();
}

int RunTeacherProgram()
{
    if (!AskTeacherPassword(nullptr))
        return 0;
    Guarded(ReloadBusyuTables);
    TFrmClassSeiseki* window = makeWindow(nullptr);
    shownWindow = window;
    window->show();
    return QApplication::exec();
}
