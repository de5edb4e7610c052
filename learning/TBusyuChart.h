// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/BusyuSeiseki.h"
#include <QWidget>

class TBusyuPictures;

// The bar chart of the weakest radicals: one bar per radical, its picture
// and name on the left, the share of fully right answers as the bar's
// length (beside it in percent and as the counts it comes from), in green when its counts pass by the pass rule and in the failed
// colour when they do not, the pass line dashed across the bars.
class TBusyuChart final : public QWidget {
    Q_OBJECT
public:
    TBusyuChart(TBusyuPictures& pictures, QWidget* parent = nullptr);
    void SetBars(std::vector<TBusyuRow> bars, int gokakuLine);
    const std::vector<TBusyuRow>& Bars() const { return FBars; }

    // Where bar i and the pass line are painted.
    QRect BarTrack(int i) const;
    // What stands beside a bar: 「40％ 2/5」.
    static QString BarText(const TBusyuRow& bar);
    int PassLineX() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBar(QPainter& painter, int i);

    TBusyuPictures& FPictures;
    std::vector<TBusyuRow> FBars;
    int FGokakuLine = 0;
};
