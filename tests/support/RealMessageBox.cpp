// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RealMessageBox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Handles a real message box while the code that opened it is blocked in the box's own event loop.
// WhenMessageBoxShows must therefore be called before the box opens; its timer then fires inside
// that loop and polls every 10 ms until a box is visible. `seen` must live until then.
void PollForBox(const std::function<void(QMessageBox&)>& act, SeenMessageBox* seen,
                QDeadlineTimer deadline)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
        if (deadline.hasExpired())
            qFatal("no message box came up");
        QTimer::singleShot(10, [act, seen, deadline] { PollForBox(act, seen, deadline); });
        return;
    }
    // Copied before act runs, since act may close the box.
    if (seen) {
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->buttons.clear();
        for (const QAbstractButton* b : box->buttons())
            seen->buttons.append(b->text());
    }
    act(*box);
}

} // namespace

void WhenMessageBoxShows(std::function<void(QMessageBox&)> act, SeenMessageBox* seen)
{
    // The ten seconds count from this call, not from the box's opening.
    const QDeadlineTimer deadline(10000);
    QTimer::singleShot(0, [act = std::move(act), seen, deadline] { PollForBox(act, seen, deadline); });
}

void PressEscape(QMessageBox& box)
{
    QWidget* focus = QApplication::focusWidget();
    // The key goes to the focused child if the box has one, else to the box itself.
    QTest::keyClick(focus && box.isAncestorOf(focus) ? focus : &box, Qt::Key_Escape);
}

void PressCloseBox(QMessageBox& box)
{
    box.close();
}

void ClickButton(QMessageBox& box, const QString& caption)
{
    for (QAbstractButton* b : box.buttons())
        if (b->text() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    qFatal("no such button");
}
