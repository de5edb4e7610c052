#include "quiz/TCaptionPanel.h"
#include <QPainter>

TCaptionPanel::TCaptionPanel(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void TCaptionPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TCaptionPanel::setCaptionColour(const QColor& colour)
{
    m_colour = colour;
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
    if (m_caption.isEmpty())
        return;
    p.setFont(font());
    p.setPen(m_colour);
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}
