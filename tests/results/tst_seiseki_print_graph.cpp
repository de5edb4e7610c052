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

    // Where a graph page of this printer puts things, from the job's own rules.
    struct GraphGeometry {
        GraphScale scale;
        int pointsPerPage = 0;
        QPointF paperOrigin;  // the printable area's corner on the paper, in points
        double pt = 1;        // points per device unit
    };
    static GraphGeometry GraphOn(QPrinter& printer)
    {
        GraphGeometry g;
        const QMargins m = PageMargins(double(printer.width()) / printer.widthMM());
        g.scale = MakeGraphScale(PrintScale(printer.logicalDpiX(), 96), m);
        g.pointsPerPage = PointsPerPage(printer.width(), g.scale, m.right());
        g.paperOrigin = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
        g.pt = 72.0 / printer.logicalDpiX();
        return g;
    }

    // A point symbol as a page shows it: the symbol, its attempt position
    // on the page's axis (0 at the rate axis) and its rate.
    using PlacedPoint = std::tuple<QString, int, int>;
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
        const QMargins m = PageMargins(double(printer->width()) / printer->widthMM());
        const int ppp = PointsPerPage(printer->width(), MakeGraphScale(PrintScale(printer->logicalDpiX(), 96), m), m.right());
        QVERIFY(ppp > 10);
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

    // Mixed levels over several pages: every page shows exactly the records
    // its axis covers, each at its running number, as the table's pages
    // hold their rows; no page is left empty.
    void mixedLevelsOverSeveralPages()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        const QString path = FDir.filePath(QStringLiteral("graph-mixed.pdf"));
        auto printer = PdfPrinter(path);
        const GraphGeometry g = GraphOn(*printer);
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
        const GraphGeometry g = GraphOn(*printer);
        const int ppp = g.pointsPerPage;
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
        const GraphGeometry g = GraphOn(*printer);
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
