// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/SeisekiColumns.h"
#include "results/SeisekiPrint.h"
#include <QStringList>
#include <vector>

class QPaintDevice;

// A table of the class window on paper, laid out as the results window
// prints its records: the same margins, title, cell face, header fill,
// grid lines, page numbers, copies and page range. Each column is at least
// as wide as its widest text, so that nothing is cut; a table wider than
// the paper is printed smaller, so that every column fits.

struct TClassPrintTable {
    QStringList Titles;            // one line each
    std::vector<TCellRow> Rows;    // the cells as the window shows them
    std::vector<int> ScreenWidths; // the columns' widths on the screen
};

// A column table's rows as they go on paper: each title's first line (the
// page's title explains the rest), the cells and widths of the screen.
template <typename Row>
TClassPrintTable ClassPrintTable(const TSeisekiTable<Row>& table, const std::vector<Row>& rows, const TCellLook& look)
{
    TClassPrintTable paper;
    for (const auto& c : table.Columns) {
        paper.Titles.append(c.Title.section(u'\n', 0, 0));
        paper.ScreenWidths.push_back(c.Width);
    }
    paper.Rows = CellRows(table, rows, look);
    return paper;
}

// The table's layout on `device` for a printable width of `room` units at
// `scale` (printer over screen): every text of the table fits its cell.
TablePrintLayout FitClassPrintLayout(const TClassPrintTable& table, double scale, int room, QPaintDevice* device);

// The rows over as many pages as needed. `source` gives the window's font,
// the screen's resolution and the pass line; its names are not used.
PrintJobResult PrintClassTableJob(QPagedPaintDevice& device, const TClassPrintTable& table, const QString& title,
                                  const SeisekiPrintSource& source, const PrintJobOptions& options,
                                  const PrintProgress& progress = {});
