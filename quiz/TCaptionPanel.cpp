// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/TCaptionPanel.h"
#include <QPainter>

// Paints a one-pixel bevel and a centred caption over the palette's background, which Qt fills in
// before paintEvent; both setters only store their value and ask for a repaint.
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
    // Drawn after the white lines, so grey wins the two corners they share.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (FCaption.isEmpty())
        return;
    p.setFont(font());
    p.setPen(FColour);
    p.drawText(rect(), Qt::AlignCenter, FCaption);
}
