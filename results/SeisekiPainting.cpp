// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SeisekiPainting.h"
#include "results/SeisekiColors.h"
#include "results/SeisekiTexts.h"
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

void TextOutAt(QPainter& painter, QPoint p, const QString& text, const QColor& color)
{
    const QFontMetrics fm = painter.fontMetrics();
    painter.fillRect(QRect(p, QSize(fm.horizontalAdvance(text), fm.height())), SeisekiColor::clWhite);
    painter.setPen(color);
    painter.drawText(p.x(), p.y() + fm.ascent(), text);
}

void PaintSeisekiCell(QPainter& painter, const QRect& cell, int inset,
                      const SeisekiCellStyle& style, const QString& text)
{
    painter.fillRect(cell, style.fill);
    const QRect textRect = cell.adjusted(inset, inset, -inset, -inset);
    painter.save();
    painter.setClipRect(textRect, Qt::IntersectClip);
    painter.setPen(style.textColor);
    painter.drawText(textRect, int(style.alignment | Qt::AlignVCenter | Qt::TextSingleLine), text);
    painter.restore();
}

static QPen graphPen(const GraphPage& g, const QColor& color)
{
    return QPen(color, g.s.penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

static void paintRateScale(QPainter& painter, const GraphPage& g)
{
    const QFontMetrics fm = painter.fontMetrics();
    for (int i = 0; i <= 10; ++i) {
        const int y = g.s.T + (10 - i) * g.s.unitY;
        painter.setPen(graphPen(g, SeisekiColor::clWindowText));
        painter.drawLine(g.s.L, y, g.s.L + g.s.s10, y);
        const QString label = QString::number(10 * i);
        TextOutAt(painter, QPoint(g.s.L - fm.horizontalAdvance(label) - g.s.s4, y - fm.height() / 2),
                  label, SeisekiColor::clWindowText);
    }
    const QString unit = SeisekiText::RateUnit;
    TextOutAt(painter,
              QPoint(g.s.L - fm.horizontalAdvance(unit) - g.s.s4, g.s.T - fm.height() - g.s.s20),
              unit, SeisekiColor::clWindowText);
}

// The attempt positions whose marks or points may reach into `exposed`.
static std::pair<int, int> exposedPositions(const GraphPage& g, const QRect& exposed, int last)
{
    const int unit = std::max(1, g.s.unitX);
    const int from = (exposed.left() - g.s.L) / unit - 2;
    const int to = (exposed.right() - g.s.L) / unit + 2;
    return {std::max(0, from), std::min(last, to)};
}

static void paintAttemptScale(QPainter& painter, const GraphPage& g, const QRect& exposed)
{
    const QFontMetrics fm = painter.fontMetrics();
    const auto [from, to] = exposedPositions(g, exposed, g.tickCount());
    // On a narrow step only every so many attempts is labelled.
    const int labelStep = AttemptLabelStep(g.s, fm.horizontalAdvance(QString::number(g.first + g.tickCount())));
    for (int i = from; i <= to; ++i) {
        const int x = g.positionX(i);
        const int k = g.first + i;
        if (!(i == 0 && g.page == 1)) {
            painter.setPen(graphPen(g, SeisekiColor::clWindowText));
            painter.drawLine(x, g.s.B, x, g.s.B - g.s.s10);
            const QString label = QString::number(k);
            if (k % labelStep == 0 || labelStep == 1)
                TextOutAt(painter, QPoint(x - fm.horizontalAdvance(label) / 2, g.s.B + g.s.s4), label,
                          SeisekiColor::clWindowText);
        }
        if (!g.hasTenStepLine(i))
            continue;
        painter.setPen(graphPen(g, SeisekiColor::clWindowText));
        painter.drawLine(x, g.s.T, x, g.s.B);
        for (int j = 0; j <= 10; ++j) {
            const int y = g.s.T + (10 - j) * g.s.unitY;
            painter.drawLine(j == 5 ? x - g.s.s10 : x, y, x + g.s.s10, y);
        }
    }
}

namespace {
struct LegendPlace {
    int gx, gy, w6, w4, h6;
};
}

static LegendPlace placeLegend(const GraphPage& g, const QFontMetrics& fm)
{
    const auto& levels = SeisekiLevels();
    return {g.s.L - g.s.s5, g.s.B + g.s.s4 + fm.height() + g.s.s40,
            fm.horizontalAdvance(levels[0].legend), fm.horizontalAdvance(levels[2].legend),
            fm.height()};
}

static void paintLegend(QPainter& painter, const GraphPage& g)
{
    const LegendPlace p = placeLegend(g, painter.fontMetrics());
    const int col2 = p.gx + p.w6 + g.s.s20;
    const int col3 = col2 + p.w4 + g.s.s20;
    const int row2 = p.gy + p.h6 + g.s.s10;
    const std::array<QPoint, SeisekiLevelCount> at{
        QPoint(p.gx, p.gy), QPoint(p.gx, row2), QPoint(col2, p.gy),
        QPoint(col2, row2), QPoint(col3, p.gy), QPoint(col3, row2)};
    for (int level = 0; level < SeisekiLevelCount; ++level)
        TextOutAt(painter, at[level], SeisekiLevels()[level].legend, SeisekiLevels()[level].color);
}

int GraphLegendBottom(const GraphPage& g, const QFont& frameFont, QPaintDevice* device)
{
    const QFontMetrics fm(frameFont, device);
    const LegendPlace p = placeLegend(g, fm);
    return p.gy + p.h6 + g.s.s10 + p.h6;
}

void PaintGraphFrame(QPainter& painter, const GraphPage& g, const QString& title,
                     const QRect& exposed)
{
    TextOutAt(painter, g.s.titlePos, title, SeisekiColor::clWindowText);
    painter.setPen(graphPen(g, SeisekiColor::clWindowText));
    painter.drawLine(g.s.L, g.s.T, g.s.L, g.s.B);
    painter.drawLine(g.s.L, g.s.B, g.R, g.s.B);
    // The plot's right edge, where the lines end: a ten-step line is never taken for it.
    painter.drawLine(g.R, g.s.T, g.R, g.s.B);
    paintRateScale(painter, g);
    paintAttemptScale(painter, g, exposed);
    paintLegend(painter, g);
}

void PaintGraphPassLine(QPainter& painter, const GraphPage& g, int gokakuLine)
{
    const int y = g.pointAt(g.firstAttempt(), std::clamp(gokakuLine, 0, 100)).y();
    QPen pen(SeisekiColor::PassLine, std::max(1, g.s.penWidth * 2), Qt::DashLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(g.s.L + g.s.penWidth, y, g.R, y);
    const QFontMetrics fm = painter.fontMetrics();
    const QString words = SeisekiText::PassLine.arg(gokakuLine);
    const int top = gokakuLine > 90 ? y + g.s.s4 : y - fm.height() - g.s.s4;
    TextOutAt(painter, QPoint(g.R - fm.horizontalAdvance(words), top), words, SeisekiColor::PassLine);
}

static void paintGraphSymbol(QPainter& painter, const SeisekiLevel& level, QPoint p)
{
    const QFontMetrics fm = painter.fontMetrics();
    TextOutAt(painter, QPoint(p.x() - fm.horizontalAdvance(level.symbol) / 2, p.y() - fm.height() / 2),
              level.symbol, level.color);
}

// The line from a to b as far as it runs between the two ends of the
// page's attempt axis.
static void paintGraphLine(QPainter& painter, const GraphPage& g, const SeisekiLevel& level,
                           QPoint a, QPoint b)
{
    QLineF line(a, b);
    const double left = g.s.L, right = g.R;
    if (line.x2() < left || line.x1() > right)
        return;
    auto yAt = [&line](double x) {
        return line.y1() + (line.y2() - line.y1()) * (x - line.x1()) / (line.x2() - line.x1());
    };
    if (line.x1() < left)
        line.setP1(QPointF(left, yAt(left)));
    if (line.x2() > right)
        line.setP2(QPointF(right, yAt(right)));
    painter.setPen(graphPen(g, level.color));
    painter.drawLine(line);
}

void PaintGraphPoints(QPainter& painter, const GraphPage& g, const GraphPoints& points,
                      const QRect& exposed)
{
    const auto [from, to] = exposedPositions(g, exposed, g.positions);
    const int first = std::max(g.firstAttempt(), g.first + from);
    const int last = std::min(g.lastAttempt(), g.first + to);
    auto before = [](const GraphPoint& p, int attempt) { return p.attempt < attempt; };
    for (int level = 0; level < SeisekiLevelCount; ++level) {
        const SeisekiLevel& lv = SeisekiLevels()[level];
        const QList<GraphPoint>& line = points.levels[level];
        const qsizetype k0 = std::lower_bound(line.begin(), line.end(), first, before) - line.begin();
        const qsizetype k1 = std::lower_bound(line.begin(), line.end(), last + 1, before) - line.begin();
        // Each symbol, then the line from the level's previous point through it.
        for (qsizetype k = k0; k < k1; ++k) {
            const QPoint p = g.pointAt(line.at(k));
            paintGraphSymbol(painter, lv, p);
            if (k > 0)
                paintGraphLine(painter, g, lv, g.pointAt(line.at(k - 1)), p);
        }
        // On to the level's next point beyond what is painted here.
        if (k1 > 0 && k1 < line.size())
            paintGraphLine(painter, g, lv, g.pointAt(line.at(k1 - 1)), g.pointAt(line.at(k1)));
    }
}
