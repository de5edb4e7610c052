// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtCore/qnamespace.h>
#include <functional>

class QAction;
class QTabWidget;
class QWidget;

// A key that runs `handler` while `window` is the active window, for a
// command that no menu of the window shows. The handler runs inside the
// general error report.
QAction* AddWindowKey(QWidget* window, QKeyCombination key, const std::function<void()>& handler);

// F1 opens the help window.
QAction* AddHelpKey(QWidget* window);

// Ctrl+W and Esc close a window that has nothing to lose by closing (a
// window with a 閉じる button, the help).
void AddCloseKeys(QWidget* window);

// Ctrl+Tab and Ctrl+PageDown turn to the next page of `pages`, Ctrl+Shift+Tab
// and Ctrl+PageUp to the previous one, wherever the focus is in `window`:
// a table with the focus would otherwise take them to move between its
// cells.
void AddPageKeys(QWidget* window, QTabWidget* pages);
