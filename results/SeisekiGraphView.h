// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "results/SeisekiGraph.h"
#include <QWidget>

// The window's graph. It is as large as the whole graph (legend included),
// follows the records' width on every load, and paints from the loaded
// points only the part that is exposed: no picture of the graph's width is
// ever made.
class TSeisekiGraphView final : public QWidget {
    Q_OBJECT
public:
    explicit TSeisekiGraphView(QWidget* parent = nullptr);

    // A new frame for n records; takes the size of the whole graph and gives
    // the plot rectangle; the pass line is drawn at `gokakuLine` percent.
    QRect DrawGraphFrame(int n, const QString& title, int gokakuLine);
    void DrawGraphPoints(GraphPoints points);
    // White until the next frame.
    void ClearGraph();

    const GraphPage& Page() const { return FPage; }
    const GraphPoints& Points() const { return FPoints; }
    bool IsCleared() const { return FCleared; }
    const QString& Title() const { return FTitle; }
    int GokakuLine() const { return FGokakuLine; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont SymbolFont() const;

    GraphPage FPage = ScreenGraphPage(-2);
    GraphPoints FPoints;
    QString FTitle;
    int FGokakuLine = 0;
    bool FCleared = true;
};
