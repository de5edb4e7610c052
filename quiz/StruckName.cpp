// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/StruckName.h"
#include "common/Look.h"
#include <QFontMetrics>
#include <QPainter>

namespace {

// A missing kana shows as a gap a third of a kana wide.
int gapWidth(const QFontMetrics& m)
{
    // The floor keeps the gap visible in small fonts: an advance of 9 pixels would give 3 and is
    // raised to 4, one of 24 gives 8.
    return std::max(4, m.horizontalAdvance(QChar(0x3042)) / 3);
}

} // namespace

void PaintStruckName(QPainter& painter, const QRect& rect, const QFont& font, const QColor& text,
                     const QString& name, const std::optional<TNameAlignment>& marks)
{
    // TStruckName hands over a font with strikeOut set; left on, the font's own line would be
    // drawn besides the red one.
    QFont plain = font;
    plain.setStrikeOut(false);
    const QFontMetrics m(plain);
    // A font height of 20 in a rectangle of 30 starts 5 pixels down. drawText at a point wants the
    // baseline, hence the ascent.
    const int top = rect.top() + (rect.height() - m.height()) / 2;
    const int baseline = top + m.ascent();
    const int left = rect.left() + StruckNameMargin;
    int x = left;
    painter.save();
    painter.setClipRect(rect);
    painter.setFont(plain);
    painter.setPen(text);
    if (!marks) {
        painter.drawText(x, baseline, name);
        x += m.horizontalAdvance(name);
    } else {
        // The kana come from the steps here, not from `name`. The yellow is filled before its kana
        // is drawn, and x ends where the strike line needs the name's end.
        for (const TKanaStep& s : marks->Steps) {
            if (s.kind == TKanaStep::Missing) {
                painter.fillRect(x, top, gapWidth(m), m.height(), Colour::clMarkYellow);
                x += gapWidth(m);
                continue;
            }
            const int w = m.horizontalAdvance(s.typed);
            if (s.kind != TKanaStep::Same)
                painter.fillRect(x, top, w, m.height(), Colour::clMarkYellow);
            painter.drawText(x, baseline, QString(s.typed));
            x += w;
        }
    }
    // Drawn last, over the kana, and 3 pixels past the name at either end, within
    // StruckNameMargin.
    const int width = std::max(2, m.lineWidth() * 2);
    const int y = baseline - m.strikeOutPos();
    painter.setPen(QPen(Colour::clRed, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(left - StruckNameMargin + 1, y, x + StruckNameMargin - 1, y);
    painter.restore();
}

TStruckName::TStruckName(QWidget* parent) : QLabel(parent)
{
    QFont struck = font();
    struck.setStrikeOut(true);
    setFont(struck);
}

void TStruckName::setMarks(std::optional<TNameAlignment> marks)
{
    FMarks = std::move(marks);
    update();
}

void TStruckName::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // QLabel's own painting is not called, or the text would be drawn twice.
    PaintStruckName(painter, contentsRect(), font(), palette().color(QPalette::WindowText), text(), FMarks);
}
