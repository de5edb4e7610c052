// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QEvent>
#include <QObject>

// Counts the paint events of a widget it filters.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(int& count) : FCount(count) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++FCount;
        return false;
    }

private:
    int& FCount;
};
