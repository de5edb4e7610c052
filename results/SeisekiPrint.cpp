// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SeisekiPrint.h"
#include "common/MessageBoxes.h"
#include "results/SeisekiColors.h"
#include "results/SeisekiPainting.h"
#include "results/SeisekiTexts.h"
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

double PrintScale(int printerDpi, int screenDpi)
{
    return screenDpi > 0 ? double(printerDpi) / screenDpi : 1.0;
}

QMargins PageMargins(double unitsPerMm)
{
    const int m = int(std::trunc(unitsPerMm * 15));
    return QMargins(m, m, m, m);
}

int TablePrintLayout::tableWidth() const
{
    int width = 1;
    for (int w : colWidths)
        width += w + 1;
    return width;
}

TablePrintLayout MakeTablePrintLayout(double scale)
{
    return MakeTablePrintLayout(scale, SeisekiColWidths);
}

TablePrintLayout MakeTablePrintLayout(double scale, std::span<const int> screenColWidths)
{
    TablePrintLayout layout;
    layout.scale = scale;
    layout.rowHeight = int(std::trunc(SeisekiRowHeight * scale));
    layout.colWidths.clear();
    for (int w : screenColWidths)
        layout.colWidths.push_back(int(std::trunc(w * scale)));
    layout.inset = int(std::trunc(SeisekiCellInset * scale));
    layout.cellPixelSize = std::max(1, int(std::trunc(SeisekiCellPixelSize * scale)));
    return layout;
}

double PrintLineWidth(int printerDpi)
{
    return std::max(1.0, printerDpi * 0.25 / 72.0);
}

int RowsPerPage(int pageHeight, const QMargins& margins, int titleGap, int rowHeight)
{
    const double free = pageHeight - margins.top() - margins.bottom() - titleGap - 1;
    return int(std::trunc(free / (rowHeight + 1))) - 1;
}

int PageCount(int total, int capacity)
{
    if (total <= capacity)
        return 1;
    return int((qint64(total) + capacity - 1) / capacity);
}

QList<int> PageSequence(int pageCount, int copies, bool collate)
{
    QList<int> pages;
    const int outer = collate ? copies : pageCount;
    const int inner = collate ? pageCount : copies;
    for (int a = 1; a <= outer; ++a)
        for (int b = 1; b <= inner; ++b)
            pages.append(collate ? b : a);
    return pages;
}

QList<int> SelectPrintPages(const QList<int>& sequence, const PrintJobOptions& options)
{
    if (options.fromPage <= 0)
        return sequence;
    const int to = options.toPage > 0 ? options.toPage : INT_MAX;
    QList<int> pages;
    for (int p : sequence)
        if (p >= options.fromPage && p <= to)
            pages.append(p);
    return pages;
}

// ---- Titles ------------------------------------------------------------

static QString printTitle(const QString& userName, const QString& fullName, const QString& suffix)
{
    using namespace SeisekiText;
    if (fullName.isEmpty())
        return PrintUserPrefix + userName + suffix;
    return PrintUserPrefix + userName + PrintFullNameOpen + fullName + FullNameClose + suffix;
}

QString TablePrintTitle(const QString& userName, const QString& fullName)
{
    return printTitle(userName, fullName, SeisekiText::NameSuffix);
}

QString GraphPrintTitle(const QString& userName, const QString& fullName)
{
    return printTitle(userName, fullName, SeisekiText::GraphTitleSuffix);
}

QString ScreenGraphTitle(const QString& userName, const QString& fullName)
{
    using namespace SeisekiText;
    if (fullName.isEmpty())
        return userName + GraphTitleSuffix;
    return userName + GraphFullNameOpen + fullName + FullNameClose + GraphTitleSuffix;
}

QString NumberedTitle(const QString& title, int page)
{
    return title + SeisekiText::PageNumberPrefix + QString::number(page);
}

// ---- Table pages -------------------------------------------------------

QRect PrintTablePage(QPainter& painter, const TablePrintLayout& layout, const QString& title,
                     int rowsOnPage, const QMargins& margins)
{
    const int titleGap = 2 * painter.fontMetrics().height();
    TextOutAt(painter, QPoint(margins.left(), margins.top()), title, SeisekiColor::clWindowText);
    const int left = margins.left();
    const int top = margins.top() + titleGap;
    return QRect(QPoint(left, top), QPoint(left + layout.tableWidth() - 1,
                                           top + (layout.rowHeight + 1) * (rowsOnPage + 1)));
}

void PrintTableCells(QPainter& painter, const TablePrintLayout& layout, const SeisekiTable& table,
                     int rowsOnPage, int page, int rowsPerPage, const QRect& rect, int gokakuLine)
{
    painter.save();
    painter.setFont(SeisekiCellFont(layout.cellPixelSize));
    for (int i = 0; i <= rowsOnPage; ++i) {
        const int row = i == 0 ? 0 : (page - 1) * rowsPerPage + i;
        const int y = rect.top() + (layout.rowHeight + 1) * i;
        int x = rect.left();
        for (int col = 0; col < SeisekiColumnCount; ++col) {
            const int w = layout.colWidths[col];
            const QRect cell(QPoint(x + 1, y + 1), QPoint(x + w, y + layout.rowHeight));
            const QString text = table.cell(col, row);
            PaintSeisekiCell(painter, cell, layout.inset,
                             SeisekiCellRule(table, col, row, gokakuLine), text);
            x += w + 1;
        }
    }
    painter.restore();
}

// Each line runs along the middle of its one-unit gap between the cells;
// a wider pen spreads over the cells' edges, never over their text.
void PrintTableGrid(QPainter& painter, const TablePrintLayout& layout, const QRect& rect,
                    int rowsOnPage, double lineWidth)
{
    painter.save();
    painter.setPen(QPen(SeisekiColor::clWindowText, lineWidth, Qt::SolidLine, Qt::SquareCap));
    auto horizontal = [&](int y) {
        painter.drawLine(QLineF(rect.left() + 0.5, y + 0.5, rect.right() + 0.5, y + 0.5));
    };
    auto vertical = [&](int x) {
        painter.drawLine(QLineF(x + 0.5, rect.top() + 0.5, x + 0.5, rect.bottom() + 0.5));
    };
    for (int j = 0; j <= rowsOnPage + 1; ++j)
        horizontal(rect.top() + j * (layout.rowHeight + 1));
    int x = rect.left();
    vertical(x);
    for (int w : layout.colWidths) {
        x += w + 1;
        vertical(x);
    }
    painter.restore();
}

// ---- Jobs --------------------------------------------------------------

PrintJobResult RunPrintPages(QPagedPaintDevice& device, QPainter& painter, const QList<int>& pages,
                             const std::function<void(int page)>& pageStep, const PrintProgress& progress)
{
    PrintJobResult result;
    const int total = int(pages.size());
    for (int k = 0; k < total; ++k) {
        if (progress && !progress(k, total)) {
            result.stopped = true;
            break;
        }
        if (k > 0)
            device.newPage();
        pageStep(pages.at(k));
        result.pages.append(pages.at(k));
    }
    if (progress && !result.stopped)
        progress(total, total);
    painter.end();
    return result;
}

static PrintJobResult refused(const QString& why)
{
    return PrintJobResult{why, {}};
}

PrintJobResult PrintSeisekiTableJob(QPagedPaintDevice& device, const SeisekiTable& table,
                                    const SeisekiPrintSource& source,
                                    const PrintJobOptions& options, const PrintProgress& progress)
{
    QFont font = source.windowFont;
    font.setPointSize(10);
    const double unitsPerMm = device.heightMM() > 0 ? double(device.height()) / device.heightMM() : 0;
    const QMargins margins = PageMargins(unitsPerMm);
    const TablePrintLayout layout =
        MakeTablePrintLayout(PrintScale(device.logicalDpiY(), source.screenDpiY));
    const double lineWidth = PrintLineWidth(device.logicalDpiY());
    const int titleGap = 2 * QFontMetrics(font, &device).height();
    const int rowsPerPage = RowsPerPage(device.height(), margins, titleGap, layout.rowHeight);
    if (rowsPerPage < 1)
        return refused(SeisekiText::TableTooSmall);
    const int rows = table.rowCount() - 1;
    const QList<int> pages =
        SelectPrintPages(PageSequence(PageCount(rows, rowsPerPage), options.copies, options.collate), options);
    if (pages.isEmpty())
        return refused(SeisekiText::NoPagesInRange);

    QPainter painter;
    if (!painter.begin(&device))
        return refused(SeisekiText::CannotBeginPrint);
    painter.setFont(font);
    const QString title = TablePrintTitle(source.userName, source.fullName);
    return RunPrintPages(device, painter, pages, [&](int page) {
        const int remaining = rows - (page - 1) * rowsPerPage;
        const int rowsOnPage = qMin(remaining, rowsPerPage);
        const QString pageTitle = rows > rowsPerPage ? NumberedTitle(title, page) : title;
        const QRect rect = PrintTablePage(painter, layout, pageTitle, rowsOnPage, margins);
        PrintTableCells(painter, layout, table, rowsOnPage, page, rowsPerPage, rect,
                        source.gokakuLine);
        PrintTableGrid(painter, layout, rect, rowsOnPage, lineWidth);
    }, progress);
}

PrintJobResult PrintSeisekiGraphJob(QPagedPaintDevice& device, const QString& text,
                                    const SeisekiPrintSource& source,
                                    const PrintJobOptions& options, const PrintProgress& progress)
{
    QFont font = source.windowFont;
    font.setPointSize(9);
    const double unitsPerMm = device.widthMM() > 0 ? double(device.width()) / device.widthMM() : 0;
    const QMargins margins = PageMargins(unitsPerMm);
    const int n = CountSeiseki(text);
    const GraphScale scale =
        PrintGraphScale(PrintScale(device.logicalDpiX(), source.screenDpiX), margins, device.width(), unitsPerMm, n);
    const int pointsPerPage = PointsPerPage(device.width(), scale, margins.right());
    if (pointsPerPage < 1)
        return refused(SeisekiText::GraphTooSmall);
    const QList<int> pages =
        SelectPrintPages(PageSequence(PageCount(n, pointsPerPage), options.copies, options.collate), options);
    if (pages.isEmpty())
        return refused(SeisekiText::NoPagesInRange);

    const GraphPoints points = ReadPrintedGraphPoints(SplitSeisekiRecords(text));
    QPainter painter;
    if (!painter.begin(&device))
        return refused(SeisekiText::CannotBeginPrint);
    painter.setFont(font);
    const QString title = GraphPrintTitle(source.userName, source.fullName);
    return RunPrintPages(device, painter, pages, [&](int page) {
        const int remaining = int(n - qint64(page - 1) * pointsPerPage);
        const GraphPage g = MakeGraphPage(scale, remaining, pointsPerPage, page);
        const QRect all(0, 0, device.width(), device.height());
        PaintGraphFrame(painter, g, n > pointsPerPage ? NumberedTitle(title, page) : title, all);
        PaintGraphPassLine(painter, g, source.gokakuLine);
        PaintGraphPoints(painter, g, points, all);
        if (std::any_of(points.damagedRecords.begin(), points.damagedRecords.end(),
                        [&g](int record) { return g.holdsAttempt(record); }))
            ShowError(SeisekiText::PrintDamaged);
    }, progress);
}
