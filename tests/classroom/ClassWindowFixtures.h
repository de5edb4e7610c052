// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/TCellTable.h"
#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <functional>

// What the tests of the class window's windows share.
namespace ClassFixture {

// A column of a table as the window shows it.
inline QStringList Column(const TCellTableModel& model, int column)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.Cell(r, column).Text);
    return out;
}

// The windows of a class on show.
template <class T>
QList<T*> TopLevel()
{
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            found.append(t);
    return found;
}

// Answers the dialog that exec() shows next, from inside its event loop.
template <class Dialog>
void WhenDialogShows(std::function<void(Dialog&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenDialogShows<Dialog>(act); // not up yet
            return;
        }
        act(*dialog);
    });
}

} // namespace ClassFixture
