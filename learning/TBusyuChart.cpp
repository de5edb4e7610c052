// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/TBusyuChart.h"
#include "common/Drill.h"
#include "common/Look.h"
#include "common/WindowLook.h"
#include "learning/BusyuPictures.h"
#include "learning/LearningTexts.h"
#include "learning/SeisekiColumns.h"
#include <QPainter>

namespace {
// Layout in pixels: the title, then one row per bar.
constexpr int Margin = 8;
constexpr int TitleHeight = 30;
constexpr int ScaleHeight = 16;
constexpr int RowHeight = 26;
constexpr int BarHeight = 16;
constexpr int NameWidth = 120;
constexpr int PercentWidth = 116; // "100％ 9999/9999"
// Used for the preferred height only; painting goes through all bars given.
constexpr int ChartRows = 10;
const QColor TrackFrame(192, 192, 192);

// The upper edge of row i, and so also the lower edge of row i - 1: row 0 starts at 30 + 16 = 46,
// and Top(10) = 306 closes a chart of ten rows.
int Top(int i)
{
    return TitleHeight + ScaleHeight + i * RowHeight;
}
}

TBusyuChart::TBusyuChart(TBusyuPictures& pictures, QWidget* parent) : QWidget(parent), FPictures(pictures)
{
    SetFill(this, Colour::clWhite);
}

void TBusyuChart::SetBars(std::vector<TBusyuRow> bars, int gokakuLine)
{
    FBars = std::move(bars);
    FGokakuLine = gokakuLine;
    update();
}

QSize TBusyuChart::sizeHint() const
{
    return QSize(500, Top(ChartRows) + Margin);
}

QSize TBusyuChart::minimumSizeHint() const
{
    // Room for a bar a rate can be read from, beside the names and the
    // counts; the height gives way on a small screen as the tables' do.
    constexpr int ShortestTrack = 100;
    // The same parts as in BarTrack, so the two must change together: without the picture they
    // make 8 + 4 + 120 + 100 + 116 + 8 = 356, and at that width plus the picture the track is
    // exactly 100 wide.
    return QSize(Margin + FPictures.Size() + 4 + NameWidth + ShortestTrack + PercentWidth + Margin, 0);
}

QRect TBusyuChart::BarTrack(int i) const
{
    const int left = Margin + FPictures.Size() + 4 + NameWidth;
    const int right = width() - Margin - PercentWidth;
    // The bar sits (26 - 16) / 2 = 5 pixels below the row's top. A window narrower than the fixed
    // parts would give a width of zero or less, so 1 is the least.
    return QRect(left, Top(i) + (RowHeight - BarHeight) / 2, std::max(1, right - left), BarHeight);
}

int TBusyuChart::PassLineX() const
{
    const QRect track = BarTrack(0);
    // The line is clamped to the track and multiplied before the integer division: a pass line of
    // 70 on a track 200 wide lies 140 pixels from its left edge.
    return track.left() + track.width() * std::clamp(FGokakuLine, 0, 100) / 100;
}

void TBusyuChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(Font::Pixel(15));
    painter.setPen(Colour::clWindowText);
    painter.drawText(QRect(Margin, 0, width() - 2 * Margin, TitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     LearningText::ChartTitle);
    painter.setFont(Font::Window());
    if (FBars.empty()) {
        painter.drawText(rect().adjusted(0, TitleHeight, 0, 0), Qt::AlignCenter, LearningText::ChartEmpty);
        return;
    }
    const QRect first = BarTrack(0);
    painter.drawText(QRect(first.left() - 20, TitleHeight, 40, ScaleHeight), Qt::AlignCenter, QStringLiteral("0"));
    painter.drawText(QRect(first.right() - 20, TitleHeight, 40, ScaleHeight), Qt::AlignCenter,
                     QStringLiteral("100"));
    for (int i = 0; i < int(FBars.size()); ++i)
        PaintBar(painter, i);
    // Drawn after the bars, so that their fill does not cover the dashes.
    painter.setPen(QPen(Colour::clWindowText, 1, Qt::DashLine));
    painter.drawLine(PassLineX(), Top(0), PassLineX(), Top(int(FBars.size())));
}

QString TBusyuChart::BarText(const TBusyuRow& bar)
{
    return LearningText::ChartBar.arg(PercentOf(bar.Counts.AllRight, bar.Counts.Asked))
        .arg(bar.Counts.AllRight)
        .arg(bar.Counts.Asked);
}

void TBusyuChart::PaintBar(QPainter& painter, int i)
{
    const TBusyuRow& bar = FBars[size_t(i)];
    const int rate = PercentOf(bar.Counts.AllRight, bar.Counts.Asked);
    const QPixmap picture = FPictures.Picture(bar.Busyu);
    const int pictureTop = Top(i) + (RowHeight - FPictures.Size()) / 2;
    // A missing picture leaves its space empty; the name does not move, so the names stay in one
    // column.
    if (!picture.isNull())
        painter.drawPixmap(Margin, pictureTop, picture);
    const QRect nameRect(Margin + FPictures.Size() + 4, Top(i), NameWidth - 4, RowHeight);
    painter.setPen(Colour::clWindowText);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(bar.Name, Qt::ElideRight, nameRect.width()));
    const QRect track = BarTrack(i);
    painter.setPen(TrackFrame);
    painter.setBrush(Qt::NoBrush);
    // drawRect with a pen one pixel wide reaches one pixel beyond the given width and height, so
    // the rectangle is made smaller to keep the frame inside the track.
    painter.drawRect(track.adjusted(0, 0, -1, -1));
    const QColor colour = PassColour(IsGokaku(bar.Counts.AllRight, bar.Counts.Asked, FGokakuLine));
    // Painted over the frame, from the whole percent: 75 on a track 200 wide fills 150 pixels, and
    // 0 leaves just the frame. The colour comes from the counts, not from this percent.
    painter.fillRect(QRect(track.left(), track.top(), track.width() * rate / 100, track.height()), colour);
    painter.setPen(colour);
    painter.drawText(QRect(track.right() + 6, Top(i), PercentWidth - 6, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     BarText(bar));
}
