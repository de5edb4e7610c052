// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SeisekiGraphView.h"
#include "results/SeisekiColors.h"
#include "results/SeisekiPainting.h"
#include <QPaintEvent>
#include <QPainter>

// Room below the legend's second row.
constexpr int GraphBottomGap = 10;

TSeisekiGraphView::TSeisekiGraphView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(ScreenGraphWidth(FPage), GraphLegendBottom(FPage, font(), this) + GraphBottomGap);
}

QFont TSeisekiGraphView::SymbolFont() const
{
    QFont f = font();
    f.setPointSize(7);
    return f;
}

QRect TSeisekiGraphView::DrawGraphFrame(int n, const QString& title, int gokakuLine)
{
    FPage = ScreenGraphPage(n);
    FTitle = title;
    FGokakuLine = gokakuLine;
    FPoints = GraphPoints{};
    FCleared = false;
    setFixedSize(ScreenGraphWidth(FPage), GraphLegendBottom(FPage, font(), this) + GraphBottomGap);
    update();
    return FPage.plotRect();
}

void TSeisekiGraphView::DrawGraphPoints(GraphPoints points)
{
    FPoints = std::move(points);
    update();
}

void TSeisekiGraphView::ClearGraph()
{
    FCleared = true;
    update();
}

void TSeisekiGraphView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), SeisekiColor::clWhite);
    if (FCleared)
        return;
    painter.setFont(font());
    PaintGraphFrame(painter, FPage, FTitle, event->rect());
    PaintGraphPassLine(painter, FPage, FGokakuLine);
    painter.setFont(SymbolFont());
    PaintGraphPoints(painter, FPage, FPoints, event->rect());
}
