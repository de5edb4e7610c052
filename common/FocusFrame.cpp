// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FocusFrame.h"
#include "common/Look.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <cmath>

namespace {

// The frame's distance from the control, which QFocusFrame asks its style.
class FrameMargins final : public QProxyStyle {
public:
    // QFocusFrame sizes itself by these two metrics, so their value must match what paintEvent
    // fills: 1 white + 3 navy + 1 white = 5 pixels.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return TFocusFrame::Margin;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Relative luminance, from 0 for black to 1 for white: each sRGB channel is made linear before
// weighting, and the weights add up to 1.
double Luminance(const QColor& c)
{
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

void FollowFocus(QWidget* now)
{
    // A QPointer, because a frame is destroyed with its window and the pointer must then read as
    // null.
    static QPointer<TFocusFrame> shown;
    if (shown)
        shown->setWidget(nullptr);
    auto* button = qobject_cast<QAbstractButton*>(now);
    // Focus lost or gone to another kind of control ends here, with the old frame already taken
    // off.
    if (!button || button->isWindow())
        return;
    // One frame per window, made when a button there first takes the focus.
    QWidget* window = button->window();
    // The search is recursive, so the frame is still found after QFocusFrame has moved itself
    // under another parent within the window.
    TFocusFrame* frame = window->findChild<TFocusFrame*>();
    if (!frame)
        frame = new TFocusFrame(window);
    frame->setWidget(button);
    shown = frame;
}

} // namespace

TFocusFrame::TFocusFrame(QWidget* parent) : QFocusFrame(parent)
{
    auto* margins = new FrameMargins;
    // setStyle does not take ownership; the parent frees the style.
    margins->setParent(this);
    setStyle(margins);
}

void TFocusFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect outer = rect();
    p.fillRect(outer, Colour::clWhite);
    p.fillRect(outer.adjusted(1, 1, -1, -1), Colour::clNavy);
    p.fillRect(outer.adjusted(1 + BandWidth, 1 + BandWidth, -1 - BandWidth, -1 - BandWidth), Colour::clWhite);
    // The control covers the rest.
}

void InstallFocusFrames()
{
    QObject::connect(qApp, &QApplication::focusChanged, qApp,
                     [](QWidget*, QWidget* now) { FollowFocus(now); });
    // A control focused before the connection was made sends no signal, so it is handled here.
    FollowFocus(QApplication::focusWidget());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Taking the larger value first makes the order of the arguments irrelevant. Black on white
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
