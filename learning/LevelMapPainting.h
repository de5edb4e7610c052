// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/LevelMap.h"
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QPainter;

// The layout and the painting of 「級の地図」, shared by the window and the
// printer: every function paints on any QPainter in its device units.

// One cell of the map: a kanji's tile, or the radical at the head of its
// group (Tile -1).
struct TMapCell {
    QRect Rect;
    int Group = 0;
    int Tile = -1;
    bool isBusyu() const { return Tile < 0; }
};

// Where the cells stand for one width. The groups flow from left to right,
// line by line, each led by its radical; a group that does not fit the
// rest of a line starts the next one, and a group longer than a line goes
// on in the lines below it, under its first tile.
struct TMapLayout {
    int Cell = 0; // a cell's side
    std::vector<TMapCell> Cells;
    std::vector<int> Tiles; // the kanji's cells, in the order of the map
    QSize Size;             // of all the cells
};
TMapLayout LayOutLevelMap(const TLevelMap& map, int width, int cell);

// The radical's picture, at any size (a null pixmap: none).
using TBusyuPictureFunc = std::function<QPixmap(int busyu)>;

// A kanji's tile in its state's look; `family` is the kanji's face.
void PaintMapTile(QPainter& painter, const QRect& rect, const QString& kanzi, TMapState state,
                  const QString& family);
// Every cell that may touch `exposed`, placed at `origin`.
void PaintLevelMap(QPainter& painter, const TLevelMap& map, const TMapLayout& layout, QPoint origin,
                   const QString& family, const TBusyuPictureFunc& picture, const QRect& exposed);
// The frame around the tile the keyboard is on: dark outside, light inside,
// seen on every state's colour.
void PaintMapFocus(QPainter& painter, const QRect& rect);

// The legend: each state's tile (its colour and mark) and its name with
// the number of kanji in it, on one line from `origin`, in the painter's
// font; its size.
QSize MapLegendSize(const QFontMetrics& metrics, const TLevelMap& map, int cell);
void PaintMapLegend(QPainter& painter, const TLevelMap& map, QPoint origin, int cell);
// What the legend says of one state: 「おぼえた 120字」.
QString MapLegendText(const TLevelMap& map, TMapState state);
