// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "results/SeisekiGraph.h"
#include "results/SeisekiTable.h"
#include "settings/SettingDefs.h"
#include <QFont>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// ---- Layout values -----------------------------------------------------

// Printer dots per inch over the screen's.
double PrintScale(int printerDpi, int screenDpi);
// 15 millimetres on every side, in device units.
QMargins PageMargins(double unitsPerMm);

struct TablePrintLayout {
    double scale = 1.0;
    int rowHeight = SeisekiRowHeight;
    std::vector<int> colWidths{SeisekiColWidths.begin(), SeisekiColWidths.end()};
    int inset = SeisekiCellInset;
    // The cells' text is the screen's, scaled like the cells.
    int cellPixelSize = SeisekiCellPixelSize;
    // One unit of grid line before every column and after the last.
    int tableWidth() const;
};
TablePrintLayout MakeTablePrintLayout(double scale);
// The same for a table of other columns (their widths on the screen).
TablePrintLayout MakeTablePrintLayout(double scale, std::span<const int> screenColWidths);

// Grid lines are a quarter point wide, whatever the printer's resolution,
// and at least one device unit.
double PrintLineWidth(int printerDpi);

// Record rows that fit below the title and the header row.
int RowsPerPage(int pageHeight, const QMargins& margins, int titleGap, int rowHeight);

// ---- Pages and copies --------------------------------------------------

// Pages needed for `total` rows or records at `capacity` a page: at least 1.
int PageCount(int total, int capacity);
// The page numbers in the order they come out of the printer: collated
// copies give 1, 2, 1, 2; uncollated 1, 1, 2, 2.
QList<int> PageSequence(int pageCount, int copies, bool collate);

struct PrintJobOptions {
    int copies = 1;
    bool collate = false;
    int fromPage = 0;  // 0: every page
    int toPage = 0;
};

// Told before each page of a job how many of its pages are done and how
// many it has; false stops the job there.
using PrintProgress = std::function<bool(int done, int total)>;

// The pages of `sequence` within the options' page range.
QList<int> SelectPrintPages(const QList<int>& sequence, const PrintJobOptions& options);

// What a job did: the pages in print order, or why it printed nothing, or
// that it was stopped (the pages then are those done before the stop).
struct PrintJobResult {
    QString refusal;
    QList<int> pages;
    bool stopped = false;
    bool printed() const { return refusal.isEmpty() && !stopped; }
};

// ---- Titles ------------------------------------------------------------

QString TablePrintTitle(const QString& userName, const QString& fullName);
QString GraphPrintTitle(const QString& userName, const QString& fullName);
QString ScreenGraphTitle(const QString& userName, const QString& fullName);
QString NumberedTitle(const QString& title, int page);

// ---- Pages -------------------------------------------------------------

// The title of a table page in the painter's font; gives the table
// rectangle, frame included.
QRect PrintTablePage(QPainter& painter, const TablePrintLayout& layout, const QString& title,
                     int rowsOnPage, const QMargins& margins);
// The header row and the page's record rows.
void PrintTableCells(QPainter& painter, const TablePrintLayout& layout, const SeisekiTable& table,
                     int rowsOnPage, int page, int rowsPerPage, const QRect& rect, int gokakuLine);
// The frame and the grid lines, over the cells' fills (for the layout's
// columns, whatever their number).
void PrintTableGrid(QPainter& painter, const TablePrintLayout& layout, const QRect& rect,
                    int rowsOnPage, double lineWidth);

// ---- Jobs --------------------------------------------------------------

// Runs the page steps in print order with a new page between them, asking
// `progress` before each one whether to go on; ends the painter.
PrintJobResult RunPrintPages(QPagedPaintDevice& device, QPainter& painter, const QList<int>& pages,
                             const std::function<void(int page)>& pageStep, const PrintProgress& progress);

// Who is printing and how the window looks.
struct SeisekiPrintSource {
    QString userName;
    QString fullName;
    QFont windowFont;
    int screenDpiX = 96;
    int screenDpiY = 96;
    int gokakuLine = SettingDef(u"GokakuLine").Start;
};

// The table as the window shows it, over as many pages as needed.
PrintJobResult PrintSeisekiTableJob(QPagedPaintDevice& device, const SeisekiTable& table,
                                    const SeisekiPrintSource& source,
                                    const PrintJobOptions& options,
                                    const PrintProgress& progress = {});
// The graph of a loaded text, its pages cut from the records as the
// table's are. A damaged record is reported once for each page (and copy)
// whose axis covers it.
PrintJobResult PrintSeisekiGraphJob(QPagedPaintDevice& device, const QString& text,
                                    const SeisekiPrintSource& source,
                                    const PrintJobOptions& options,
                                    const PrintProgress& progress = {});
