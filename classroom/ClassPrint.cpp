// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassPrint.h"
#include "results/SeisekiColors.h"
#include "results/SeisekiPainting.h"
#include "results/SeisekiTable.h"
#include "results/SeisekiTexts.h"
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

// The header row as the results table's; record cells white, in their
// window alignment and colour.
SeisekiCellStyle cellStyle(const TClassPrintTable& table, int col, int row)
{
    // Row 0 is the header, so record n of table.Rows is drawn as row n + 1.
    if (row == 0)
        return SeisekiCellStyle{SeisekiColor::HeaderFill, Qt::AlignHCenter, SeisekiColor::clWindowText};
    const TCell& cell = table.Rows.at(size_t(row - 1)).at(size_t(col));
    // A cell that brings no valid colour of its own gets the window's text colour.
    const QColor text = cell.Color.isValid() ? cell.Color : SeisekiColor::clWindowText;
    return SeisekiCellStyle{SeisekiColor::clWhite, cell.Align, text};
}

QString cellText(const TClassPrintTable& table, int col, int row)
{
    if (row == 0)
        return table.Titles.value(col);
    const TCellRow& cells = table.Rows.at(size_t(row - 1));
    // A record with fewer cells than the table has columns gives empty text here.
    return size_t(col) < cells.size() ? cells[size_t(col)].Text : QString();
}

// Draws the header and then the page's records, top to bottom. The pass i = 0 repeats the header
// on each page. With 40 rows per page, i = 1 on page 2 is row 41, which is table.Rows[40].
void printCells(QPainter& painter, const TablePrintLayout& layout, const TClassPrintTable& table,
                int rowsOnPage, int page, int rowsPerPage, const QRect& rect)
{
    // The cell font must not outlast this call, since the job sets the painter's font only once,
    // before the first page.
    painter.save();
    painter.setFont(SeisekiCellFont(layout.cellPixelSize));
    for (int i = 0; i <= rowsOnPage; ++i) {
        const int row = i == 0 ? 0 : (page - 1) * rowsPerPage + i;
        // The extra unit per row is the room for a grid line.
        const int y = rect.top() + (layout.rowHeight + 1) * i;
        int x = rect.left();
        for (int col = 0; col < int(layout.colWidths.size()); ++col) {
            const int w = layout.colWidths[size_t(col)];
            // Both corners belong to the rectangle, so it is exactly w wide and rowHeight high,
            // and the units at x and y stay free for the grid lines.
            const QRect cell(QPoint(x + 1, y + 1), QPoint(x + w, y + layout.rowHeight));
            PaintSeisekiCell(painter, cell, layout.inset, cellStyle(table, col, row), cellText(table, col, row));
            x += w + 1;
        }
    }
    painter.restore();
}

// Each column as wide as its widest text needs, and at least as on the screen.
TablePrintLayout layoutAt(const TClassPrintTable& table, double scale, QPaintDevice* device)
{
    TablePrintLayout layout = MakeTablePrintLayout(scale, table.ScreenWidths);
    // Measured for the device, because text widths depend on its resolution.
    const QFontMetrics fm(SeisekiCellFont(layout.cellPixelSize), device);
    // With an inset of 4, a text 100 units wide asks for a column of 110.
    const int padding = 2 * layout.inset + 2;
    for (size_t c = 0; c < layout.colWidths.size(); ++c) {
        int need = fm.horizontalAdvance(table.Titles.value(qsizetype(c)));
        for (const TCellRow& row : table.Rows)
            if (c < row.size())
                need = std::max(need, fm.horizontalAdvance(row[c].Text));
        layout.colWidths[c] = std::max(layout.colWidths[c], need + padding);
    }
    return layout;
}

} // namespace

// Lays the table out at the wanted scale first and shrinks it only when it is wider than the room.
// A room of zero or less leaves the first layout as it is.
TablePrintLayout FitClassPrintLayout(const TClassPrintTable& table, double scale, int room, QPaintDevice* device)
{
    TablePrintLayout layout = layoutAt(table, scale, device);
    // A smaller face is not always narrower by exactly its share: shrink
    // again until the table fits.
    for (int attempt = 0; attempt < 8 && room > 0 && layout.tableWidth() > room; ++attempt) {
        // A table 1250 wide in a room of 1000 gets 0.98 * 0.8 = 0.784 of its scale; the 2 percent
        // margin makes another round less likely.
        scale *= 0.98 * double(room) / layout.tableWidth();
        layout = layoutAt(table, scale, device);
    }
    return layout;
}

PrintJobResult PrintClassTableJob(QPagedPaintDevice& device, const TClassPrintTable& table, const QString& title,
                                  const SeisekiPrintSource& source, const PrintJobOptions& options,
                                  const PrintProgress& progress)
{
    QFont font = source.windowFont;
    font.setPointSize(10);
    // A device that reports no height in millimetres gives 0 instead of a division by zero.
    const double unitsPerMm = device.heightMM() > 0 ? double(device.height()) / device.heightMM() : 0;
    const QMargins margins = PageMargins(unitsPerMm);
    const int room = device.width() - margins.left() - margins.right();
    const TablePrintLayout layout =
        FitClassPrintLayout(table, PrintScale(device.logicalDpiY(), source.screenDpiY), room, &device);
    const double lineWidth = PrintLineWidth(device.logicalDpiY());
    const int titleGap = 2 * QFontMetrics(font, &device).height();
    const int rowsPerPage = RowsPerPage(device.height(), margins, titleGap, layout.rowHeight);
    // Leaves before a row count below one reaches the page arithmetic that follows.
    if (rowsPerPage < 1)
        return PrintJobResult{SeisekiText::TableTooSmall, {}};
    const int rows = int(table.Rows.size());
    // Copies can put the same page number in the list more than once, so the drawing below works
    // out its rows from the number alone.
    const QList<int> pages =
        SelectPrintPages(PageSequence(PageCount(rows, rowsPerPage), options.copies, options.collate), options);
    if (pages.isEmpty())
        return PrintJobResult{SeisekiText::NoPagesInRange, {}};

    QPainter painter;
    // Painting begins only after the layout and the page range have passed, so a refused job draws
    // nothing on the device.
    if (!painter.begin(&device))
        return PrintJobResult{SeisekiText::CannotBeginPrint, {}};
    painter.setFont(font);
    return RunPrintPages(device, painter, pages, [&](int page) {
        // The last page takes what is left: of 95 rows at 40 per page, page 3 gets 15.
        const int rowsOnPage = qMin(rows - (page - 1) * rowsPerPage, rowsPerPage);
        // The title carries a page number only when the table needs more than one page, whichever
        // pages were selected.
        const QString pageTitle = rows > rowsPerPage ? NumberedTitle(title, page) : title;
        const QRect rect = PrintTablePage(painter, layout, pageTitle, rowsOnPage, margins);
        printCells(painter, layout, table, rowsOnPage, page, rowsPerPage, rect);
        PrintTableGrid(painter, layout, rect, rowsOnPage, lineWidth);
    }, progress);
}
