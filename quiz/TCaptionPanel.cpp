// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/TCaptionPanel.h"
#include <QFontMetrics>
#include <QPainter>

// Paints a bevelled panel with one centred caption, in a font reduced until the caption fits. The
// setters store their value and ask for a repaint. paintEvent and captionBounds both take the area
// from CaptionArea and the font from CaptionFont, so that the bounds a caller measures agree with
// what is drawn.
TCaptionPanel::TCaptionPanel(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void TCaptionPanel::setCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

void TCaptionPanel::setCaptionRect(const QRect& area)
{
    FArea = area;
    update();
}

QRect TCaptionPanel::CaptionArea() const
{
    return FArea.isEmpty() ? rect() : FArea;
}

QFont TCaptionPanel::CaptionFont() const
{
    QFont f = font();
    const int width = CaptionArea().width();
    // Steps of 4 pixels: 20 goes to 16, then to 12, and stops there even if the caption is still
    // too wide. A font sized in points has a pixelSize of -1 and is not reduced.
    while (f.pixelSize() > 12 && QFontMetrics(f).horizontalAdvance(FCaption) > width)
        f.setPixelSize(f.pixelSize() - 4);
    return f;
}

QRect TCaptionPanel::captionBounds() const
{
    if (FCaption.isEmpty())
        return {};
    const QFontMetrics m(CaptionFont());
    // The tight bounds are relative to the baseline, so they are moved by the centred line's top
    // plus the ascent.
    const QRect line = m.boundingRect(CaptionArea(), Qt::AlignCenter, FCaption);
    return m.tightBoundingRect(FCaption).translated(line.left(), line.top() + m.ascent());
}

void TCaptionPanel::setCaptionColour(const QColor& colour)
{
    FColour = colour;
    update();
}

void TCaptionPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (FCaption.isEmpty())
        return;
    p.setFont(CaptionFont());
    p.setPen(FColour);
    p.drawText(CaptionArea(), Qt::AlignCenter, FCaption);
}
