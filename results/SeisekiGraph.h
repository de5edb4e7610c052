// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/Drill.h"
#include <QColor>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

// ---- Levels ------------------------------------------------------------

struct SeisekiLevel {
    QString code;    // the level code of a record, compared as a whole text
    QString symbol;  // the point symbol
    QColor color;
    QString legend;
};
constexpr int SeisekiLevelCount = LevelCount;
// In plotting order, the order of Levels() (common/Drill.h): ６級, ５級, ４級,
// ３級, 準２級, ２級.
const std::array<SeisekiLevel, SeisekiLevelCount>& SeisekiLevels();

// ---- Points ------------------------------------------------------------

// A point of the graph: its place on the attempt axis and its rate.
struct GraphPoint {
    int attempt = 0;
    int rate = 0;
    bool operator==(const GraphPoint&) const = default;
};

// The points of a loaded text, level by level as they are plotted, each
// level's in the order of the file.
struct GraphPoints {
    std::array<QList<GraphPoint>, SeisekiLevelCount> levels;
    // 1-based record numbers of the damaged records met (fewer than five
    // fields, or a rate of one of the six levels that is not a whole number).
    QList<int> damagedRecords;

    QList<int> rates(int level) const;
};

// The window's graph: a point's attempt is its number within its level.
// Reading stops at the first damaged record it meets, level by level,
// keeping what came before it.
GraphPoints ReadGraphPoints(const QString& text);
GraphPoints ReadGraphPoints(const QList<QStringList>& records);

// The printed graph, whose pages are cut from the records as the table's
// are: a point's attempt is its record's running number in the file, the
// table's "回". A damaged record has no point; the others keep theirs.
GraphPoints ReadPrintedGraphPoints(const QList<QStringList>& records);

// ---- Geometry ----------------------------------------------------------

// What depends on the scale and the margins only. The screen graph is the
// printed graph at scale 1 without margins (its title sits at 10, 10).
struct GraphScale {
    double scale = 1.0;
    int unitX = 50;  // horizontal step per attempt
    int unitY = 80;  // vertical step per 10 percent
    int s4 = 4, s5 = 5, s10 = 10, s20 = 20, s40 = 40;
    int penWidth = 1;
    int L = 100, T = 120, B = 920;
    QPoint titlePos{10, 10};
};
GraphScale MakeGraphScale(double scale, const QMargins& margins);
GraphScale ScreenGraphScale();

// One page of the graph. The screen shows one page holding every record.
struct GraphPage {
    GraphScale s;
    int page = 1;
    int first = 0;      // the attempt number at position 0: (page - 1) x points per page
    int positions = 0;  // attempt positions this page holds
    int R = 650;        // right end of the attempt axis

    // Attempt ticks run from 0 (1 on page 1) to this: at least to 10 on
    // the first page, to the last record on a later one.
    int tickCount() const { return positions > 10 || page > 1 ? positions : 10; }
    QRect plotRect() const { return QRect(QPoint(s.L, s.T), QPoint(R, s.B)); }
    int positionX(int i) const { return s.L + i * s.unitX; }
    // Where a point of attempt c and of the given rate lies.
    QPoint pointAt(int c, int rate) const;
    QPoint pointAt(const GraphPoint& p) const { return pointAt(p.attempt, p.rate); }
    // The attempts whose points belong on this page (first..last, at least 1).
    int firstAttempt() const { return first > 1 ? first : 1; }
    int lastAttempt() const { return first + positions; }
    bool holdsAttempt(int a) const { return a >= firstAttempt() && a <= lastAttempt(); }
    bool hasTenStepLine(int i) const { return i > 0 && (first + i) % 10 == 0; }
};

// remaining: the records from this page on; pointsPerPage: the page's
// capacity.
GraphPage MakeGraphPage(const GraphScale& s, int remaining, int pointsPerPage, int page);
// The window's graph for n records (n may be 0 or negative).
GraphPage ScreenGraphPage(int n);
// The width of the window's graph: 690 up to ten records, 50 x (n + 1) + 140 beyond.
int ScreenGraphWidth(const GraphPage& g);
// How many attempt steps fit across a printable width.
int PointsPerPage(int pageWidth, const GraphScale& s, int rightMargin);

// The printed graph of n records: the screen's geometry scaled to the
// printer (MakeGraphScale) while the records fit on one page; for more, the
// attempt step narrows so that a page holds up to PrintedAttemptsWanted
// attempts, but never below MinPrintedStepMm, so that the symbols stay apart.
constexpr int PrintedAttemptsWanted = 50;
constexpr double MinPrintedStepMm = 4.0;
GraphScale PrintGraphScale(double scale, const QMargins& margins, int pageWidth, double unitsPerMm, int n);

// Every how many attempts the axis is labelled, so that labels as wide as
// `labelWidth` keep a gap of s4 between them: 1, 2, 5, 10, 20, 50 …
int AttemptLabelStep(const GraphScale& s, int labelWidth);
