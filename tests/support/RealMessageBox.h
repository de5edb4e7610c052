// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QMessageBox;

// What a real message box showed.
struct SeenMessageBox {
    QString caption;
    QString text;
    QStringList buttons;
};

// Once the next QMessageBox is the active modal window, records what it
// shows in `seen` (when given) and does `act` to it. Call it before the code
// that opens the box; the box's own event loop runs the action.
void WhenMessageBoxShows(std::function<void(QMessageBox&)> act, SeenMessageBox* seen = nullptr);

// Esc as the keyboard sends it: to the box's focused control, from which
// it travels up to the box.
void PressEscape(QMessageBox& box);
// The window's close box.
void PressCloseBox(QMessageBox& box);
// A click on the button captioned `caption`.
void ClickButton(QMessageBox& box, const QString& caption);
