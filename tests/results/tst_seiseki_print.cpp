// SPDX-License-Identifier: GPL-3.0-or-later
// The table's print: layout values, pages and copies, and the printed
// table read back from PDF files.
#include "results/SeisekiPrint.h"
#include "results/SeisekiTexts.h"
#include "PdfFixtures.h"
#include "SeisekiFixtures.h"
#include <QFontMetrics>
#include <QTemporaryDir>

class TstSeisekiPrint : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    // Where a table page of this printer puts things, from the job's own rules.
    struct TableGeometry {
        TablePrintLayout layout;
        QMargins margins;
        int titleGap = 0;
        QPointF paperOrigin;  // the printable area's corner on the paper, in points
        QPoint topLeft() const { return QPoint(margins.left(), margins.top() + titleGap); }
        // Left and right of the text in column col, device units.
        std::pair<int, int> textSpan(int col) const
        {
            int x = topLeft().x();
            for (int c = 0; c < col; ++c)
                x += layout.colWidths[c] + 1;
            return {x + 1 + layout.inset, x + layout.colWidths[col] - layout.inset};
        }
    };
    static TableGeometry TableOn(QPrinter& printer)
    {
        QFont font = WindowFont();
        font.setPointSize(10);
        TableGeometry g;
        g.layout = MakeTablePrintLayout(PrintScale(printer.logicalDpiY(), 96));
        g.margins = PageMargins(double(printer.height()) / printer.heightMM());
        g.titleGap = 2 * QFontMetrics(font, &printer).height();
        g.paperOrigin = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
        return g;
    }

    // A table of printer resolutions from coarse to fine.
    static void PrinterResolutions()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
        QTest::newRow("1200 dpi") << 1200;
    }

    // Attempts a graph page of this printer holds once the records are
    // many, from the job's own rule.
    static int GraphPointsPerPage(QPrinter& printer)
    {
        const double unitsPerMm = double(printer.width()) / printer.widthMM();
        const QMargins margins = PageMargins(unitsPerMm);
        const GraphScale scale =
            PrintGraphScale(PrintScale(printer.logicalDpiX(), 96), margins, printer.width(), unitsPerMm, 100000);
        return PointsPerPage(printer.width(), scale, margins.right());
    }

    // Record rows a table page of this printer holds, from the job's own rule.
    static int TableRowsPerPage(QPrinter& printer)
    {
        const TableGeometry g = TableOn(printer);
        return RowsPerPage(printer.height(), g.margins, g.titleGap, g.layout.rowHeight);
    }

private slots:
    void initTestCase() { PreparePrintTests(FDir); }

    void layoutAt600DpiAgainst96()
    {
        const double s = PrintScale(600, 96);
        QCOMPARE(s, 6.25);
        const TablePrintLayout t = MakeTablePrintLayout(s);
        QCOMPARE(t.rowHeight, 156);
        for (int c = 0; c < 6; ++c)
            QCOMPARE(t.colWidths[c], 343);
        QCOMPARE(t.colWidths[6], 456);
        QCOMPARE(t.inset, 12);
        QCOMPARE(t.tableWidth(), 1 + 6 * 344 + 457);
        const GraphScale g = MakeGraphScale(s, QMargins());
        QCOMPARE(g.unitX, 312);
        QCOMPARE(g.unitY, 500);
        QCOMPARE(g.penWidth, 6);
        QCOMPARE(g.s4, 25);
        QCOMPARE(g.s40, 250);
    }

    void pageMargins_data()
    {
        QTest::addColumn<double>("unitsPerMm");
        QTest::addColumn<int>("margin");
        QTest::newRow("600 dpi") << 600 / 25.4 << 354;
        QTest::newRow("96 dpi") << 96 / 25.4 << 56;
    }
    void pageMargins()
    {
        QFETCH(double, unitsPerMm);
        QFETCH(int, margin);
        QCOMPARE(PageMargins(unitsPerMm), QMargins(margin, margin, margin, margin));
    }

    void rowsPerPage_data()
    {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("expected");
        // margins 10 + 10, title gap 20, row 25 (+1 line): (h - 41) / 26 - 1
        QTest::newRow("header and one row") << 41 + 52 << 1;
        QTest::newRow("one unit short") << 41 + 51 << 0;
        QTest::newRow("header alone fits") << 41 + 26 << 0;
        QTest::newRow("ten rows") << 41 + 11 * 26 + 25 << 10;
    }
    void rowsPerPage()
    {
        QFETCH(int, pageHeight);
        QFETCH(int, expected);
        QCOMPARE(RowsPerPage(pageHeight, QMargins(10, 10, 10, 10), 20, 25), expected);
    }

    void pageLoop_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<IntList>("pages");
        QTest::newRow("two copies of two pages, collated") << 30 << 20 << 2 << true << IntList{1, 2, 1, 2};
        QTest::newRow("two copies of two pages, not collated") << 30 << 20 << 2 << false << IntList{1, 1, 2, 2};
        QTest::newRow("no row still prints a page") << 0 << 20 << 1 << true << IntList{1};
        QTest::newRow("load failed") << -2 << 20 << 1 << false << IntList{1};
        QTest::newRow("exactly full") << 40 << 20 << 1 << true << IntList{1, 2};
        QTest::newRow("one over") << 41 << 20 << 1 << true << IntList{1, 2, 3};
        QTest::newRow("three copies of one page") << 5 << 20 << 3 << false << IntList{1, 1, 1};
    }
    void pageLoop()
    {
        QFETCH(int, total);
        QFETCH(int, capacity);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(IntList, pages);
        QCOMPARE(PageSequence(PageCount(total, capacity), copies, collate), pages);
    }

    void titles()
    {
        QCOMPARE(TablePrintTitle("taro", ""), QStringLiteral("ユーザー名：taro さんの成績"));
        QCOMPARE(TablePrintTitle("taro", "山田太郎"), QStringLiteral("ユーザー名：taro ( フルネーム：山田太郎 ) さんの成績"));
        QCOMPARE(GraphPrintTitle("taro", ""), QStringLiteral("ユーザー名：taro さんの正解率"));
        QCOMPARE(ScreenGraphTitle("taro", "山田太郎"), QStringLiteral("taro ( 山田太郎 ) さんの正解率"));
        QCOMPARE(NumberedTitle("t", 3), QStringLiteral("t　　No.3"));
    }

    // Three pages of table, each numbered, page 2 starting with the row
    // after page 1's last.
    void threePageTableInPdf()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        const QString path = FDir.filePath("table3.pdf");
        auto printer = PdfPrinter(path);
        const int rpp = TableRowsPerPage(*printer);
        QVERIFY(rpp > 5);
        const SeisekiTable table = ShowSeisekiTable(UserText(ManyRecords(2 * rpp + 1)));
        const PrintJobResult r = PrintSeisekiTableJob(*printer, table, Source(), PrintJobOptions{});
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.pages, IntList({1, 2, 3}));
        const QStringList pages = PdfPages(path);
        QCOMPARE(pages.size(), 3);
        for (int p = 0; p < 3; ++p) {
            QVERIFY2(PageHas(pages[p], QStringLiteral("ユーザー名：taro さんの成績　　No.%1").arg(p + 1)),
                     qPrintable(pages[p].left(200)));
            QVERIFY(pages[p].contains(QStringLiteral("正解率")));
        }
        auto dateOf = [](int row) { return QStringLiteral("d%1").arg(row); };
        // page 1: rows 1 .. rpp; page 2 begins with rpp + 1; page 3 holds the last
        QVERIFY(pages[0].contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(dateOf(rpp)))));
        QVERIFY(!pages[0].contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(dateOf(rpp + 1)))));
        const QRegularExpression firstRow(QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s*%"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = firstRow.match(pages[1]);
        QVERIFY(m.hasMatch());
        QCOMPARE(m.captured(1).toInt(), rpp + 1);
        QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(dateOf(2 * rpp + 1)))));
        QCOMPARE(printer->copyCount(), 1);
    }

    // Every cell's text lies whole inside its cell, less the inset, on paper
    // of any resolution: the titles, and record cells of the widest texts
    // the program writes.
    void cellTextsFitTheirCellsOnPaper_data() { PrinterResolutions(); }
    void cellTextsFitTheirCellsOnPaper()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        QFETCH(int, dpi);
        const QString path = FDir.filePath(QStringLiteral("fit%1.pdf").arg(dpi));
        auto printer = PdfPrinter(path);
        printer->setResolution(dpi);
        const SeisekiTable table{SeisekiColumnTitles(),
                                 {WidestRecordCells(QFontMetrics(SeisekiCellFont())),
                                  QStringLiteral("1|100 %|10|10|-|6|2026/12/16").split(u'|')}};
        QVERIFY(PrintSeisekiTableJob(*printer, table, Source(), PrintJobOptions{}).refusal.isEmpty());

        const TableGeometry g = TableOn(*printer);
        const double pt = 72.0 / dpi;  // points per device unit
        const double tableTop = g.paperOrigin.y() + g.topLeft().y() * pt;
        QStringList outside;
        int inTable = 0;
        for (const PdfWord& w : PdfWords(path)) {
            if (w.box.center().y() < tableTop)
                continue;  // the title
            ++inTable;
            const QRectF box = w.box.translated(-g.paperOrigin);
            int col = 0;
            while (col + 1 < SeisekiColumnCount && box.center().x() > g.textSpan(col + 1).first * pt)
                ++col;
            const auto [left, right] = g.textSpan(col);
            if (box.left() < left * pt - 0.5 || box.right() > (right + 1) * pt + 0.5)
                outside.append(QStringLiteral("%1 [%2, %3] in column %4 [%5, %6]")
                                   .arg(w.text).arg(box.left()).arg(box.right()).arg(col)
                                   .arg(left * pt).arg((right + 1) * pt));
        }
        QVERIFY(inTable >= 3 * SeisekiColumnCount);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    }

    // The frame and the grid lines print about a quarter point wide and
    // dark at any resolution: none lies under a cell's fill.
    void gridLinesPrintVisibly_data() { PrinterResolutions(); }
    void gridLinesPrintVisibly()
    {
        REQUIRE_POPPLER_TOOL("pdftoppm");
        QFETCH(int, dpi);
        const QString path = FDir.filePath(QStringLiteral("grid%1.pdf").arg(dpi));
        auto printer = PdfPrinter(path);
        printer->setResolution(dpi);
        const int records = 3;
        QVERIFY(PrintSeisekiTableJob(*printer, ShowSeisekiTable(UserText(ManyRecords(records))), Source(),
                                     PrintJobOptions{}).refusal.isEmpty());
        // The table and a little room around it, in pixels of the page.
        const TableGeometry g = TableOn(*printer);
        const double px = 600.0 / dpi;  // pixels per device unit
        const int step = g.layout.rowHeight + 1;
        const QRect table(g.topLeft(), QSize(g.layout.tableWidth(), step * (records + 1) + 1));
        const QPoint origin = (g.paperOrigin * 600.0 / 72.0).toPoint();
        const QRect part = QRect((QPointF(table.topLeft()) * px).toPoint() + origin, (QSizeF(table.size()) * px).toSize())
                               .adjusted(-20, -20, 20, 20);
        const QImage image = PdfPageImage(path, part);
        QCOMPARE(image.size(), part.size());
        auto grey = [&](double x, double y) {  // at a place in device units
            return qGray(image.pixel(QPoint(int(x * px), int(y * px)) + origin - part.topLeft()));
        };

        // Across the first record row just below its top line, and down the
        // first column just right of its left line: blank cells, lines only.
        QList<int> across, down;
        const double rowY = table.top() + step + 1 + g.layout.inset / 2;
        for (double x = table.left() - 10 / px; x <= table.right() + 10 / px; x += 1 / px)
            across.append(grey(x, rowY));
        const double colX = table.left() + 1 + g.layout.inset / 2;
        for (double y = table.top() - 10 / px; y <= table.bottom() + 10 / px; y += 1 / px)
            down.append(grey(colX, y));

        const IntList vertical = DarkRuns(across);
        const IntList horizontal = DarkRuns(down);
        QCOMPARE(vertical.size(), SeisekiColumnCount + 1);
        QCOMPARE(horizontal.size(), records + 2);
        // a quarter point at 600 dots per inch is about two pixels
        for (int w : vertical + horizontal)
            QVERIFY2(w >= 1 && w <= 4, qPrintable(QString::number(w)));
    }

    void oneTablePageHasNoNumber()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        const QString path = FDir.filePath("table1.pdf");
        auto printer = PdfPrinter(path);
        const PrintJobResult r = PrintSeisekiTableJob(
            *printer, ShowSeisekiTable(UserText({})), Source(), PrintJobOptions{});
        QCOMPARE(r.pages, IntList({1}));
        const QStringList pages = PdfPages(path);
        QCOMPARE(pages.size(), 1);
        QVERIFY(PageHas(pages[0], QStringLiteral("ユーザー名：taro さんの成績")));
        QVERIFY(!pages[0].contains(QStringLiteral("No.")));
        QVERIFY(pages[0].contains(QStringLiteral("級の頻度")));
    }

    // The program makes the copies: the PDF holds every page of every copy
    // in the order of the page loop.
    void copiesAndCollationInPdf_data()
    {
        QTest::addColumn<bool>("collate");
        QTest::addColumn<IntList>("pages");
        QTest::newRow("collated") << true << IntList{1, 2, 1, 2};
        QTest::newRow("not collated") << false << IntList{1, 1, 2, 2};
    }
    void copiesAndCollationInPdf()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        QFETCH(bool, collate);
        QFETCH(IntList, pages);
        const QString path = FDir.filePath(QStringLiteral("copies%1.pdf").arg(collate));
        auto printer = PdfPrinter(path);
        const int rpp = TableRowsPerPage(*printer);
        const SeisekiTable table = ShowSeisekiTable(UserText(ManyRecords(rpp + 1)));
        const PrintJobResult r = PrintSeisekiTableJob(*printer, table, Source(), PrintJobOptions{2, collate});
        QCOMPARE(r.pages, pages);
        const QStringList text = PdfPages(path);
        QCOMPARE(text.size(), 4);
        for (int k = 0; k < 4; ++k)
            QVERIFY(text[k].contains(QStringLiteral("No.%1").arg(pages[k])));
    }

    void pageRangeIsHonoured()
    {
        auto printer = PdfPrinter(FDir.filePath("range.pdf"));
        const int rpp = TableRowsPerPage(*printer);
        const SeisekiTable table = ShowSeisekiTable(UserText(ManyRecords(2 * rpp + 1)));
        PrintJobOptions o{2, true, 2, 3};
        QCOMPARE(PrintSeisekiTableJob(*printer, table, Source(), o).pages, IntList({2, 3, 2, 3}));
        o = PrintJobOptions{1, true, 4, 9};
        const PrintJobResult none = PrintSeisekiTableJob(*printer, table, Source(), o);
        QCOMPARE(none.pages, IntList());
        QCOMPARE(none.refusal, SeisekiText::NoPagesInRange);
    }

    // The job asks before every page whether to go on, and a "no" stops it
    // before that page: the pages done are told, nothing after them.
    void jobStopsWhereItIsTold_data()
    {
        QTest::addColumn<bool>("graph");
        QTest::addColumn<int>("stopAt");  // pages done when told to stop; -1 never
        QTest::addColumn<IntList>("pages");
        QTest::newRow("table, never") << false << -1 << IntList{1, 2, 1, 2};
        QTest::newRow("table, before the first page") << false << 0 << IntList{};
        QTest::newRow("table, after three pages") << false << 3 << IntList{1, 2, 1};
        QTest::newRow("graph, never") << true << -1 << IntList{1, 2, 1, 2};
        QTest::newRow("graph, after one page") << true << 1 << IntList{1};
    }
    void jobStopsWhereItIsTold()
    {
        QFETCH(bool, graph);
        QFETCH(int, stopAt);
        QFETCH(IntList, pages);
        auto printer = PdfPrinter(FDir.filePath(QStringLiteral("stop.pdf")));
        QList<std::pair<int, int>> asked;
        const PrintProgress progress = [&](int done, int total) {
            asked.append({done, total});
            return done != stopAt;
        };
        const PrintJobOptions twoCopies{2, true};
        // Two pages each: the table one row more than a page holds, the
        // graph one record more than a page's axis.
        const PrintJobResult r = graph
            ? PrintSeisekiGraphJob(*printer, UserText(ManyRecords(GraphPointsPerPage(*printer) + 1)), Source(),
                                   twoCopies, progress)
            : PrintSeisekiTableJob(*printer, ShowSeisekiTable(UserText(ManyRecords(TableRowsPerPage(*printer) + 1))),
                                   Source(), twoCopies, progress);
        QCOMPARE(r.pages, pages);
        QCOMPARE(r.stopped, stopAt >= 0);
        QCOMPARE(r.printed(), stopAt < 0);
        QVERIFY(r.refusal.isEmpty());
        // Asked before each page with the pages done, and once more at the end.
        QList<std::pair<int, int>> expected;
        for (int done = 0; done <= (stopAt < 0 ? 4 : stopAt); ++done)
            expected.append({done, 4});
        QCOMPARE(asked, expected);
    }

    // A page too small for one row or one attempt step prints nothing and
    // says why; it never loops.
    void tooSmallPagePrintsNothing()
    {
        const QString tablePath = FDir.filePath("small-table.pdf");
        auto small = PdfPrinter(tablePath, QPageSize(QSizeF(60, 40), QPageSize::Millimeter));
        small->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        const PrintJobResult t = PrintSeisekiTableJob(
            *small, ShowSeisekiTable(UserText(ManyRecords(3))), Source(), PrintJobOptions{});
        QCOMPARE(t.refusal, SeisekiText::TableTooSmall);
        QVERIFY(t.pages.isEmpty());
        QVERIFY(!QFile::exists(tablePath));

        const QString graphPath = FDir.filePath("small-graph.pdf");
        auto narrow = PdfPrinter(graphPath, QPageSize(QSizeF(60, 300), QPageSize::Millimeter));
        narrow->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        const PrintJobResult g = PrintSeisekiGraphJob(*narrow, UserText(ManyRecords(3)), Source(), PrintJobOptions{});
        QCOMPARE(g.refusal, SeisekiText::GraphTooSmall);
        QVERIFY(!QFile::exists(graphPath));
    }

};

QTEST_MAIN(TstSeisekiPrint)
#include "tst_seiseki_print.moc"
