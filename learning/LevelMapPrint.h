// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/LevelMapPainting.h"
#include "results/SeisekiPrint.h"

class QPagedPaintDevice;

// 「級の地図」 on one page: its title, the count, the legend and every tile,
// the tiles as large as the page lets them be.
struct TLevelMapPage {
    QString Title;     // 「級の地図　６級　taro」
    QString CountLine; // 「６級 193字のうち 120字 おぼえた　1週間前は 100字」
    QString Family;    // the kanji's face
    TBusyuPictureFunc Picture;
};

// The side of the largest tile (in whole units, at most `largest`) with
// which every cell fits `area`, and the layout with it.
TMapLayout FitLevelMap(const TLevelMap& map, QSize area, int largest);

// Paints the page into `area` in the painter's font.
void PaintLevelMapPage(QPainter& painter, const TLevelMap& map, const TLevelMapPage& page, const QRect& area);

// Prints the page (once per copy) with 15 mm margins.
PrintJobResult PrintLevelMapJob(QPagedPaintDevice& device, const TLevelMap& map, const TLevelMapPage& page,
                                const QFont& font, const PrintJobOptions& options,
                                const PrintProgress& progress = {});
