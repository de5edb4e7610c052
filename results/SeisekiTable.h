// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The results table: row 0 holds the column titles, row r the r-th record of
// the user file (the file's line r + 2).
constexpr int SeisekiColumnCount = 7;
constexpr std::array<int, SeisekiColumnCount> SeisekiColWidths{55, 55, 55, 55, 55, 55, 73};
constexpr int SeisekiRowHeight = 25;
constexpr int SeisekiCellInset = 2;

// The cells' face is the fixed-pitch Gothic: its half-width digits let the
// widest date ("2026/12/16") and the widest title ("級の頻度") fit their
// columns, where the proportional Gothic's wider digits cut the day off.
// 12 pixels high on screen; on paper the same size times the print scale.
constexpr int SeisekiCellPixelSize = 12;
QFont SeisekiCellFont(int pixelSize = SeisekiCellPixelSize);

struct SeisekiTable {
    QStringList titles;          // the seven column titles
    QList<QStringList> records;  // one row of seven cells per record line

    // Records plus the header row: at least 1.
    int rowCount() const { return int(records.size()) + 1; }
    QString cell(int col, int row) const;
};

// The number of records in a loaded user-file text: its lines less the name
// and password lines (-2 for an empty text).
int CountSeiseki(const QString& text);

QStringList SeisekiColumnTitles();

// The table for a loaded text. A record line gives its running number, its
// fields with " %" after the rate, fields beyond the seventh cell dropped,
// cells beyond the last field empty. A line that is damaged (empty, too few
// fields, a rate that is not a number) is shown as it stands.
SeisekiTable ShowSeisekiTable(const QString& text);
SeisekiTable ShowSeisekiTable(const QList<QStringList>& records);

// The record lines of a loaded text (its lines from the third on), each cut
// into fields once, so the table and the graph read them from one pass.
QList<QStringList> SplitSeisekiRecords(const QString& text);

// How one cell is painted: fill, horizontal alignment, text colour.
struct SeisekiCellStyle {
    QColor fill;
    Qt::Alignment alignment;
    QColor textColor;
};

// The cell rule. The rate cell of a record row is coloured by the pass rule
// (common/Drill.h) on the record's own counts, 正解数 of 出題数, as the score
// screen decided it; a rate or a count that is not a whole number, or a
// question count below 1, leaves it in the window text colour.
SeisekiCellStyle SeisekiCellRule(const SeisekiTable& table, int col, int row, int gokakuLine);
