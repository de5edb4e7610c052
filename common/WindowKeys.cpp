// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WindowKeys.h"
#include "common/AppEvents.h"
#include "common/ErrorReport.h"
#include "common/Shortcuts.h"
#include <QAction>
#include <QTabWidget>
#include <QWidget>

// Turns key combinations into actions on a window. AddWindowKey builds the action, and the other
// functions call it with their own keys and handlers. Each action is a child of its window and
// goes with it, so what a handler captures must last as long as the window.
QAction* AddWindowKey(QWidget* window, QKeyCombination key, const std::function<void()>& handler)
{
    auto* action = new QAction(window);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    ConnectGuarded(action, &QAction::triggered, window, handler);
    return action;
}

QAction* AddHelpKey(QWidget* window)
{
    return AddWindowKey(window, Shortcut::Help, [] { emit AppEvents().HelpRequested(); });
}

void AddCloseKeys(QWidget* window)
{
    for (QKeyCombination key : {Shortcut::CloseWindow, QKeyCombination(Qt::Key_Escape)})
        AddWindowKey(window, key, [window] { window->close(); });
}

void AddPageKeys(QWidget* window, QTabWidget* pages)
{
    // Adding the count before the remainder keeps a step back from going negative: of 3 pages,
    // page 0 turns to (0 - 1 + 3) % 3 = 2.
    const auto turn = [pages](int step) {
        if (pages->count() > 0)
            pages->setCurrentIndex((pages->currentIndex() + step + pages->count()) % pages->count());
    };
    for (QKeyCombination key : Shortcut::NextPage)
        AddWindowKey(window, key, [turn] { turn(1); });
    for (QKeyCombination key : Shortcut::PreviousPage)
        AddWindowKey(window, key, [turn] { turn(-1); });
}
