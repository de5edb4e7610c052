// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "results/SeisekiGraph.h"
#include "results/SeisekiTable.h"
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// Painting shared by the window and the printer: every function paints on
// any QPainter in its device units.

// A text with its top-left corner at p, on a white box of its own size.
void TextOutAt(QPainter& painter, QPoint p, const QString& text, const QColor& color);

// One cell of the results table: the rectangle filled, the text on one line
// inside the rectangle shrunk by inset, centred vertically and clipped.
void PaintSeisekiCell(QPainter& painter, const QRect& cell, int inset,
                      const SeisekiCellStyle& style, const QString& text);

// The graph's frame: title, axes, rate scale, attempt scale with its ten-step
// marks, and the legend, in the painter's current font. Only what may touch
// `exposed` is painted.
void PaintGraphFrame(QPainter& painter, const GraphPage& g, const QString& title,
                     const QRect& exposed);

// The pass line across the plot, dashed, with its words at its right end
// (合格ライン 70％), in the painter's current font. Painted after the frame
// and before the points, which lie over it.
void PaintGraphPassLine(QPainter& painter, const GraphPage& g, int gokakuLine);

// The bottom of the legend's second row: how tall the whole graph is.
int GraphLegendBottom(const GraphPage& g, const QFont& frameFont, QPaintDevice* device);

// The points this page holds, level by level, each in its level's colour
// and joined to the level's previous point. A line to a point beyond the
// page's axis runs to the axis's end: a level's line goes on across a page
// break. Only what may touch `exposed` is painted.
void PaintGraphPoints(QPainter& painter, const GraphPage& g, const GraphPoints& points,
                      const QRect& exposed);
