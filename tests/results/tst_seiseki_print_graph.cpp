// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's print read back from PDF files: which points each page
// holds, where, and the lines between them.
#include "common/StrictInt.h"
#include "results/SeisekiPrint.h"
#include "results/SeisekiTexts.h"
#include "PdfFixtures.h"
#include "SeisekiFixtures.h"
#include "support/ScriptedMessageBoxes.h"
#include <QTemporaryDir>
#include <algorithm>
#include <tuple>

class TstSeisekiPrintGraph : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    // Where a graph page of this printer puts things for n records, from
    // the job's own rules.
    struct GraphGeometry {
        GraphScale scale;
        int pointsPerPage = 0;
        QPointF paperOrigin;  // the printable area's corner on the paper, in points
        double pt = 1;        // points per device unit
    };
    static GraphGeometry GraphOn(QPrinter& printer, int n)
    {
        GraphGeometry g;
        const double unitsPerMm = double(printer.width()) / printer.widthMM();
        const QMargins m = PageMargins(unitsPerMm);
        g.scale = PrintGraphScale(PrintScale(printer.logicalDpiX(), 96), m, printer.width(), unitsPerMm, n);
        g.pointsPerPage = PointsPerPage(printer.width(), g.scale, m.right());
        g.paperOrigin = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
        g.pt = 72.0 / printer.logicalDpiX();
        return g;
    }

    // A point symbol as a page shows it: the symbol, its attempt position
    // on the page's axis (0 at the rate axis) and its rate.
    using PlacedPoint = std::tuple<QString, int, int>;
    // Attempts a page holds once the records are many.
    static int ManyPerPage(QPrinter& printer) { return GraphOn(printer, 100000).pointsPerPage; }

    static QList<PlacedPoint> PointsOnPage(const QString& path, int page, const GraphGeometry& g)
    {
        QList<PlacedPoint> placed;
        for (const PdfWord& w : PdfWords(path, page)) {
            const bool symbol = std::any_of(SeisekiLevels().begin(), SeisekiLevels().end(),
                                            [&](const SeisekiLevel& lv) { return lv.symbol == w.text; });
            if (!symbol)
                continue;
            const QPointF c = (w.box.center() - g.paperOrigin) / g.pt;
            placed.append({w.text, qRound((c.x() - g.scale.L) / g.scale.unitX),
                           qRound((g.scale.B - c.y()) * 10 / g.scale.unitY)});
        }
        std::sort(placed.begin(), placed.end());
        return placed;
    }

    // The points page p must show: the records its axis covers, from the
    // previous page's last (at position 0) to its own last, each at its
    // running number, except the damaged ones.
    static QList<PlacedPoint> ExpectedOnPage(const QStringList& records, int page, int ppp)
    {
        QList<PlacedPoint> expected;
        const int first = (page - 1) * ppp;
        for (int r = qMax(1, first); r <= qMin<int>(records.size(), page * ppp); ++r) {
            const QStringList f = records.at(r - 1).split(u',');
            for (const SeisekiLevel& lv : SeisekiLevels())
                if (f.size() >= 5 && f.at(4) == lv.code && TryStrToInt(f.at(0)))
                    expected.append({lv.symbol, r - first, f.at(0).toInt()});
        }
        std::sort(expected.begin(), expected.end());
        return expected;
    }

private slots:
    void initTestCase() { PreparePrintTests(FDir); }

    // Two full pages of graph: page 2 is numbered and its axis starts at
    // the last attempt of page 1.
    void twoPageGraphInPdf()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        const QString path = FDir.filePath(QStringLiteral("graph2.pdf"));
        auto printer = PdfPrinter(path);
        const int ppp = ManyPerPage(*printer);
        QVERIFY(ppp > 10);
        QCOMPARE(GraphOn(*printer, 2 * ppp).pointsPerPage, ppp);
        // one level only, so its attempts run with the records
        QStringList records;
        for (int i = 1; i <= 2 * ppp; ++i)
            records.append(QStringLiteral("%1,1,10,-,4,d").arg(i % 101));
        ScriptedMessageBoxes boxes;
        const PrintJobResult r = PrintSeisekiGraphJob(*printer, UserText(records), Source(), PrintJobOptions{});
        QCOMPARE(r.pages, IntList({1, 2}));
        QVERIFY(boxes.shown.isEmpty());
        const QStringList pages = PdfPages(path);
        QCOMPARE(pages.size(), 2);
        QVERIFY(PageHas(pages[0], QStringLiteral("ユーザー名：taro さんの正解率　　No.1")));
        QVERIFY(PageHas(pages[1], QStringLiteral("ユーザー名：taro さんの正解率　　No.2")));
        // the attempt labels of page 2 run from ppp (position 0) to 2 x ppp
        const QRegularExpression labels(QStringLiteral("^[ ]*(\\d+)([ ]+\\d+)*[ ]+(\\d+)[ ]*$"),
                                        QRegularExpression::MultilineOption);
        QRegularExpressionMatchIterator it = labels.globalMatch(pages[1]);
        QRegularExpressionMatch last;
        while (it.hasNext())
            last = it.next();
        QVERIFY(last.hasMatch());
        QCOMPARE(last.captured(1).toInt(), ppp);
        QCOMPARE(last.captured(3).toInt(), 2 * ppp);
        QVERIFY(pages[0].contains(QStringLiteral("▲--３級")));
        QVERIFY(pages[1].contains(QStringLiteral("■")));
    }

    // The printed graph shows the pass line of the settings, with its words.
    void printedGraphShowsThePassLine()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        const QString path = FDir.filePath(QStringLiteral("passline.pdf"));
        auto printer = PdfPrinter(path);
        SeisekiPrintSource source = Source();
        source.gokakuLine = 55;
        ScriptedMessageBoxes boxes;
        const PrintJobResult r =
            PrintSeisekiGraphJob(*printer, UserText({QStringLiteral("60,6,10,-,6,d")}), source, PrintJobOptions{});
        QCOMPARE(r.pages, IntList({1}));
        const QStringList pages = PdfPages(path);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(PageHas(pages[0], QStringLiteral("合格ライン 55％")), qPrintable(pages[0]));
    }

    // Many sets print on few pages: once the records need more than one
    // page, the attempt step narrows (never below 4 mm) so that a page holds
    // up to 50 of them; fewer than a page's worth keep the screen's step.
    void manySetsOnFewPages_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("across");
        QTest::addColumn<int>("pages");
        QTest::newRow("11 sets: the screen's step") << 11 << false << 1;
        QTest::newRow("12 sets, one page still") << 12 << false << 1;
        QTest::newRow("150 sets upright") << 150 << false << 5;
        QTest::newRow("150 sets across the page") << 150 << true << 3;
        QTest::newRow("1000 sets across the page") << 1000 << true << 20;
    }
    void manySetsOnFewPages()
    {
        QFETCH(int, records);
        QFETCH(bool, across);
        QFETCH(int, pages);
        const QString path = FDir.filePath(QStringLiteral("graph-many.pdf"));
        auto printer = PdfPrinter(path, QPageSize(QPageSize::A4), across ? QPageLayout::Landscape : QPageLayout::Portrait);
        const GraphGeometry g = GraphOn(*printer, records);
        const double mm = double(printer->width()) / printer->widthMM();
        QVERIFY(g.scale.unitX >= 4 * mm);
        QVERIFY(g.scale.unitX <= MakeGraphScale(PrintScale(600, 96), QMargins()).unitX);
        ScriptedMessageBoxes boxes;
        QCOMPARE(PrintSeisekiGraphJob(*printer, UserText(MixedLevelRecords(records)), Source(), PrintJobOptions{})
                     .pages.size(),
                 pages);
        if (records > 100)
            return;
        REQUIRE_POPPLER_TOOL("pdftotext");
        QCOMPARE(PdfPages(path).size(), pages);
        for (int p = 1; p <= pages; ++p)
            QCOMPARE(PointsOnPage(path, p, g), ExpectedOnPage(MixedLevelRecords(records), p, g.pointsPerPage));
    }

    // The last page's axis ends at its last record: no attempt beyond it
    // is labelled, the plot has its right edge there, and no line runs past it.
    void theLastPageEndsAtTheLastRecord()
    {
        REQUIRE_POPPLER_TOOL("pdftoppm");
        const QString path = FDir.filePath(QStringLiteral("graph-last.pdf"));
        auto printer = PdfPrinter(path);
        const int n = 150;
        const GraphGeometry g = GraphOn(*printer, n);
        const int pages = (n + g.pointsPerPage - 1) / g.pointsPerPage;
        QStringList records = MixedLevelRecords(n - 1);
        records.append(QStringLiteral("90,9,10,-,5,d")); // a ５級 line that rises to the last record
        ScriptedMessageBoxes boxes;
        QCOMPARE(PrintSeisekiGraphJob(*printer, UserText(records), Source(), PrintJobOptions{}).pages.size(), pages);
        int lastLabel = 0;
        for (const PdfWord& w : PdfWords(path, pages)) {
            bool number = false;
            const int v = w.text.toInt(&number);
            const QPointF c = (w.box.center() - g.paperOrigin) / g.pt;
            if (number && c.y() > g.scale.B) // the attempt labels, below the axis
                lastLabel = std::max(lastLabel, v);
        }
        QCOMPARE(lastLabel, n);
        // Right of the plot's right edge, between its top and bottom: only white.
        const int dpi = 150;
        const double px = dpi / 72.0 * g.pt;
        const QPoint origin = (g.paperOrigin * dpi / 72.0).toPoint();
        const GraphPage last = MakeGraphPage(g.scale, n - (pages - 1) * g.pointsPerPage, g.pointsPerPage, pages);
        const int edge = int(last.R * px);
        const QImage rightOfIt =
            PdfPageImage(path, QRect(origin + QPoint(edge + 3, int(g.scale.T * px)), QSize(200, int(10 * g.scale.unitY * px))), pages, dpi);
        QVERIFY(!rightOfIt.isNull());
        for (int y = 0; y < rightOfIt.height(); ++y)
            for (int x = 0; x < rightOfIt.width(); ++x)
                QVERIFY2(qGray(rightOfIt.pixel(x, y)) > 200, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        // The edge itself is drawn.
        const QImage edgeColumn =
            PdfPageImage(path, QRect(origin + QPoint(edge - 2, int(g.scale.T * px)), QSize(5, int(10 * g.scale.unitY * px))), pages, dpi);
        int dark = 0;
        for (int y = 0; y < edgeColumn.height(); ++y) {
            int darkest = 255;
            for (int x = 0; x < edgeColumn.width(); ++x)
                darkest = std::min(darkest, qGray(edgeColumn.pixel(x, y)));
            dark += darkest < 128;
        }
        QVERIFY(dark > edgeColumn.height() * 9 / 10);
    }

    // Mixed levels over several pages: every page shows exactly the records
    // its axis covers, each at its running number, as the table's pages
    // hold their rows; no page is left empty.
    void mixedLevelsOverSeveralPages()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        const QString path = FDir.filePath(QStringLiteral("graph-mixed.pdf"));
        auto printer = PdfPrinter(path);
        const GraphGeometry g = GraphOn(*printer, 80);
        const QStringList records = MixedLevelRecords(80);
        const int pages = (80 + g.pointsPerPage - 1) / g.pointsPerPage;
        QVERIFY(pages >= 3);
        ScriptedMessageBoxes boxes;
        QCOMPARE(PrintSeisekiGraphJob(*printer, UserText(records), Source(), PrintJobOptions{}).pages.size(),
                 pages);
        QVERIFY(boxes.shown.isEmpty());
        for (int p = 1; p <= pages; ++p)
            QCOMPARE(PointsOnPage(path, p, g), ExpectedOnPage(records, p, g.pointsPerPage));
    }

    // A level's line goes on across a page break: on page 2 it comes in
    // over the rate axis from the level's last point on page 1 and rises to
    // the level's first point on page 2.
    void levelLinesCarryAcrossThePageBreak()
    {
        REQUIRE_POPPLER_TOOL("pdftoppm");
        const QString path = FDir.filePath(QStringLiteral("graph-carry.pdf"));
        auto printer = PdfPrinter(path);
        const int ppp = ManyPerPage(*printer);
        const GraphGeometry g = GraphOn(*printer, 2 * ppp);
        QCOMPARE(g.pointsPerPage, ppp);
        // ６級 at 30 % up to record ppp - 2 and at 70 % from ppp + 3 on; ５級 between
        QStringList records;
        for (int r = 1; r <= 2 * ppp; ++r) {
            const bool sixth = r <= ppp - 2 || r >= ppp + 3;
            records.append(QStringLiteral("%1,1,10,-,%2,d").arg(sixth ? (r < ppp ? 30 : 70) : 90)
                               .arg(sixth ? QStringLiteral("6") : QStringLiteral("5")));
        }
        QVERIFY(PrintSeisekiGraphJob(*printer, UserText(records), Source(), PrintJobOptions{}).refusal.isEmpty());

        // Page 2's axis starts at record ppp: the line runs from position -2
        // at 30 % (on page 1) to position 3 at 70 %.
        const int dpi = 150;
        const double px = dpi / 72.0 * g.pt;  // image pixels per device unit
        const QPoint origin = (g.paperOrigin * dpi / 72.0).toPoint();
        const QRect plot = QRect(QPoint(int(g.scale.L * px), int(g.scale.T * px)) + origin,
                                 QSize(int(3 * g.scale.unitX * px), int(10 * g.scale.unitY * px)));
        const QImage image = PdfPageImage(path, plot, 2, dpi);
        QCOMPARE(image.size(), plot.size());
        const QColor purple = SeisekiLevels()[0].color;
        for (double position : {0.75, 1.5, 2.25}) {
            const double rate = 30 + (position + 2) * (70 - 30) / 5;
            const int x = int(position * g.scale.unitX * px);
            const int y = int((10 * g.scale.unitY - rate * g.scale.unitY / 10) * px);
            bool found = false;
            for (int dy = -4; dy <= 4 && !found; ++dy) {
                const QColor c = image.pixelColor(x, qBound(0, y + dy, image.height() - 1));
                found = qAbs(c.red() - purple.red()) + qAbs(c.green() - purple.green())
                            + qAbs(c.blue() - purple.blue()) < 90;
            }
            QVERIFY2(found, qPrintable(QStringLiteral("no line at position %1").arg(position)));
        }
    }

    // A damaged record costs its own point only: every other point stays,
    // on its page and on the pages after it, and the message comes with the
    // pages whose axis covers the damaged record.
    void damagedRecordCostsItsOwnPointOnly()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        const QString path = FDir.filePath(QStringLiteral("graph-damaged.pdf"));
        auto printer = PdfPrinter(path);
        const GraphGeometry g = GraphOn(*printer, 3 * ManyPerPage(*printer) - 2);
        QStringList records = MixedLevelRecords(3 * g.pointsPerPage - 2);
        records[4] = QStringLiteral("50,5,10,-");                   // four fields, on page 1
        records[2 * g.pointsPerPage + 3] = QStringLiteral("x,1,10,-,5,d");  // a bad rate, on page 3
        ScriptedMessageBoxes boxes;
        QCOMPARE(PrintSeisekiGraphJob(*printer, UserText(records), Source(), PrintJobOptions{}).pages,
                 IntList({1, 2, 3}));
        QCOMPARE(boxes.texts(), QStringList({SeisekiText::PrintDamaged, SeisekiText::PrintDamaged}));
        // pages 1 to 3 cover the records 1 .. ppp, ppp .. 2 ppp and 2 ppp .. 3 ppp - 2
        const int ppp = g.pointsPerPage;
        const IntList pointsOnPage{ppp - 1, ppp + 1, ppp - 2};
        for (int p = 1; p <= 3; ++p) {
            const QList<PlacedPoint> expected = ExpectedOnPage(records, p, ppp);
            QCOMPARE(int(expected.size()), pointsOnPage[p - 1]);
            QCOMPARE(PointsOnPage(path, p, g), expected);
        }
    }

    // A damaged record: the message once for each page and copy whose
    // records hold it; the job goes on.
    void damagedRecordInGraphPrint()
    {
        auto printer = PdfPrinter(FDir.filePath(QStringLiteral("damaged.pdf")));
        const QStringList records = QStringLiteral("50,5,10,-,6,d|x,1,10,-,6,d|60,6,10,-,5,d").split(u'|');
        ScriptedMessageBoxes boxes;
        const PrintJobResult r = PrintSeisekiGraphJob(*printer, UserText(records), Source(), PrintJobOptions{2, false});
        QCOMPARE(r.pages, IntList({1, 1}));
        QCOMPARE(boxes.texts(), QStringList({SeisekiText::PrintDamaged, SeisekiText::PrintDamaged}));
        QCOMPARE(boxes.shown.at(0).kind, MsgKind::Error);
    }
};

QTEST_MAIN(TstSeisekiPrintGraph)
#include "tst_seiseki_print_graph.moc"
