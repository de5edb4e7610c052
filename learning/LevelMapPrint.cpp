// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/LevelMapPrint.h"
#include "results/SeisekiTexts.h"
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

// Fits the whole map on one page and prints that page once per copy. PrintLevelMapJob works out
// the pages and margins and hands RunPrintPages a callback to PaintLevelMapPage, which stacks the
// texts and the legend and gives the rest of the area to FitLevelMap. That search lays the map out
// again for each side it tries and compares only the height.
TMapLayout FitLevelMap(const TLevelMap& map, QSize area, int largest)
{
    // The height falls as the side does: halve the range of sides until
    // the largest that fits is found.
    int fits = 1;
    // One past the largest side allowed, so `largest` itself can be chosen. For 50 the first side
    // tried is 26, then 38 or 13. Side 1 is taken as fitting untested, and is the answer when
    // nothing larger fits.
    int tooLarge = largest + 1;
    while (tooLarge - fits > 1) {
        const int side = (fits + tooLarge) / 2;
        if (LayOutLevelMap(map, area.width(), side).Size.height() <= area.height())
            fits = side;
        else
            tooLarge = side;
    }
    return LayOutLevelMap(map, area.width(), fits);
}

void PaintLevelMapPage(QPainter& painter, const TLevelMap& map, const TLevelMapPage& page, const QRect& area)
{
    const QFontMetrics fm = painter.fontMetrics();
    const int line = fm.height();
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, page.Title);
    painter.drawText(QRect(area.left(), area.top() + line * 3 / 2, area.width(), line),
                     Qt::AlignLeft | Qt::AlignVCenter, page.CountLine);
    // With lines of 20 the count starts at 30, the legend at 60 and the tiles at 100.
    const int legendTop = area.top() + line * 3;
    PaintMapLegend(painter, map, QPoint(area.left(), legendTop), line);
    const int top = legendTop + MapLegendSize(fm, map, line).height() + line;
    const QRect room(area.left(), top, area.width(), area.bottom() - top + 1);
    // The cap of a twelfth of the width keeps a map of few kanji from growing huge tiles.
    const TMapLayout layout = FitLevelMap(map, room.size(), room.width() / 12);
    PaintLevelMap(painter, map, layout, room.topLeft(), page.Family, page.Picture, room);
    painter.restore();
}

PrintJobResult PrintLevelMapJob(QPagedPaintDevice& device, const TLevelMap& map, const TLevelMapPage& page,
                                const QFont& font, const PrintJobOptions& options, const PrintProgress& progress)
{
    const double unitsPerMm = device.widthMM() > 0 ? double(device.width()) / device.widthMM() : 0;
    const QMargins margins = PageMargins(unitsPerMm);
    // Chosen before the painter begins, so an empty selection returns without starting a print
    // job.
    const QList<int> pages = SelectPrintPages(PageSequence(1, options.copies, options.collate), options);
    if (pages.isEmpty())
        return PrintJobResult{SeisekiText::NoPagesInRange, {}};
    QPainter painter;
    if (!painter.begin(&device))
        return PrintJobResult{SeisekiText::CannotBeginPrint, {}};
    // Set after begin(), which resets the painter's font.
    QFont pageFont = font;
    pageFont.setPointSize(11);
    painter.setFont(pageFont);
    const QRect area = QRect(0, 0, device.width(), device.height()).marginsRemoved(margins);
    return RunPrintPages(device, painter, pages, [&](int) { PaintLevelMapPage(painter, map, page, area); }, progress);
}
