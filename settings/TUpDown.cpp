// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TUpDown.h"
#include "common/ErrorReport.h"
#include "common/StrictInt.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// Steps the number in a line edit by 1 from two arrow buttons or from the up and down keys. Both
// paths end in Step, which reads the box's text anew, so the text is the only state and a typed
// value counts at once.
TUpDown::TUpDown(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), FAssociate(associate), FMin(min), FMax(max)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FUp = new QToolButton(this);
    FDown = new QToolButton(this);
    FUp->setArrowType(Qt::UpArrow);
    FDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {FUp, FDown}) {
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was, so typing can go on in the
        // box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    ConnectGuarded(FUp, &QToolButton::clicked, this, [this] { Step(1); });
    ConnectGuarded(FDown, &QToolButton::clicked, this, [this] { Step(-1); });

    // The number box: centred, plain digits, no Japanese input.
    associate->setAlignment(Qt::AlignCenter);
    associate->setAttribute(Qt::WA_InputMethodEnabled, false);
    associate->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
    associate->installEventFilter(this);
}

void TUpDown::Step(int delta)
{
    const std::optional<int> current = TryStrToInt(FAssociate->text().trimmed());
    // Widened to 64 bits, so that INT_MAX plus 1 is clamped instead of overflowing. With a range
    // of 1 to 20, 50 stepped either way gives 20.
    const long long value = current ? std::clamp<long long>(static_cast<long long>(*current) + delta, FMin, FMax)
                                    : FMin;
    FAssociate->setText(QString::number(value));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FAssociate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Consumed, so that the box does not handle the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
