// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/TCellTable.h"
#include "results/SeisekiPrint.h"
#include <QStringList>
#include <vector>

// The class's learners' table on paper, laid out as the results window
// prints its records: the same margins, title, cell face, header fill, grid
// lines, page numbers, copies and page range. A table wider than the paper
// is printed smaller, so that every column fits.

struct TClassPrintTable {
    QStringList Titles;            // one line each
    std::vector<TCellRow> Rows;    // the cells as the window shows them
    std::vector<int> ScreenWidths; // the columns' widths on the screen
};

// The rows over as many pages as needed. `source` gives the window's font,
// the screen's resolution and the pass line; its names are not used.
PrintJobResult PrintClassTableJob(QPagedPaintDevice& device, const TClassPrintTable& table, const QString& title,
                                  const SeisekiPrintSource& source, const PrintJobOptions& options,
                                  const PrintProgress& progress = {});
