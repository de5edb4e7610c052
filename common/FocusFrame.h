// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFocusFrame>

class QColor;

// The frame around a button, radio button or check box that has the
// keyboard focus: a navy band three pixels wide between two white lines,
// drawn just outside the control. One of its colours always stands out,
// on the aqua level panel, on white and on a dark colour scheme alike.
class TFocusFrame final : public QFocusFrame {
    Q_OBJECT
public:
    explicit TFocusFrame(QWidget* parent = nullptr);

    // Pixels from the control's edge to the frame's outer edge.
    static constexpr int Margin = 5;
    // The width of the navy band.
    static constexpr int BandWidth = 3;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// From now on the control with the keyboard focus, when it is a button of
// any kind, shows the focus frame.
void InstallFocusFrames();

// The contrast of two colours as the accessibility guidelines reckon it,
// from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
