#include "common/Fonts.h"
#include "common/StrictInt.h"
#include "results/SeisekiPrint.h"
#include "results/SeisekiTexts.h"
#include "SeisekiFixtures.h"
#include "support/ScriptedMessageBoxes.h"
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using IntList = QList<int>;

static QFont WindowFont()
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    return f;
}

static SeisekiPrintSource Source()
{
    SeisekiPrintSource s;
    s.userName = QStringLiteral("taro");
    s.windowFont = WindowFont();
    return s;
}

// A 600-dpi printer writing a PDF file, A4 upright unless told.
static std::unique_ptr<QPrinter> PdfPrinter(const QString& path, const QPageSize& size = QPageSize(QPageSize::A4),
                                            QPageLayout::Orientation o = QPageLayout::Portrait)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(600);
    printer->setPageSize(size);
    printer->setPageOrientation(o);
    return printer;
}

// The text of a PDF's pages, one entry per page.
static QStringList PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// pdftotext turns blanks (the ideographic ones too) into layout; compare
// texts without any.
static QString Squeezed(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

static bool PageHas(const QString& page, const QString& text)
{
    return Squeezed(page).contains(Squeezed(text));
}

// One word of a PDF page and its box, in points from the page's top-left.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of a page of a PDF as pdftotext places them: a word's box
// spans its glyphs' advances, whether or not a clip hides part of them.
static QList<PdfWord> PdfWords(const QString& path, int page = 1)
{
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                          QStringLiteral("-l"), n, path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (QRegularExpressionMatchIterator it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// A part of a page of a PDF at `dpi` dots per inch; `part` in pixels of
// the whole page at that resolution.
static QImage PdfPageImage(const QString& path, const QRect& part, int page = 1, int dpi = 600)
{
    const QString prefix = path + QStringLiteral("-page");
    auto n = [](int v) { return QString::number(v); };
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), n(dpi), QStringLiteral("-f"), n(page), QStringLiteral("-l"), n(page),
             QStringLiteral("-x"), n(part.x()), QStringLiteral("-y"), n(part.y()), QStringLiteral("-W"),
             n(part.width()), QStringLiteral("-H"), n(part.height()), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), path, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The dark runs (grey below 128) along a line of pixels: their widths.
static IntList DarkRuns(const QList<int>& greys)
{
    IntList runs;
    int run = 0;
    for (int g : greys) {
        if (g < 128) {
            ++run;
        } else if (run > 0) {
            runs.append(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.append(run);
    return runs;
}

class TstSeisekiPrint : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    void requirePdfToText()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    void requirePdfToPpm()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
    }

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

    // Record rows a table page of this printer holds, from the job's own rule.
    static int TableRowsPerPage(QPrinter& printer)
    {
        const TableGeometry g = TableOn(printer);
        return RowsPerPage(printer.height(), g.margins, g.titleGap, g.layout.rowHeight);
    }

private slots:
    // SEISEKI_KEEP_PDF=1 keeps the printed files to look at.
    void initTestCase()
    {
        // The program's own faces, not whatever the system picks for their names.
        InstallFontSubstitutions();
        if (qEnvironmentVariableIsSet("SEISEKI_KEEP_PDF")) {
            FDir.setAutoRemove(false);
            qInfo("PDF files in %s", qPrintable(FDir.path()));
        }
    }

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
        requirePdfToText();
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
    void cellTextsFitTheirCellsOnPaper_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
        QTest::newRow("1200 dpi") << 1200;
    }
    void cellTextsFitTheirCellsOnPaper()
    {
        requirePdfToText();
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
    void gridLinesPrintVisibly_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
        QTest::newRow("1200 dpi") << 1200;
    }
    void gridLinesPrintVisibly()
    {
        requirePdfToPpm();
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
        requirePdfToText();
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
        requirePdfToText();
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

    // Two full pages of graph: page 2 is numbered and its axis starts at
    // the last attempt of page 1.
    void twoPageGraphInPdf()
    {
        requirePdfToText();
        const QString path = FDir.filePath("graph2.pdf");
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

    // Mixed levels over several pages: every page shows exactly the records
    // its axis covers, each at its running number, as the table's pages
    // hold their rows; no page is left empty.
    void mixedLevelsOverSeveralPages()
    {
        requirePdfToText();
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
        requirePdfToPpm();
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
        requirePdfToText();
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
        auto printer = PdfPrinter(FDir.filePath("damaged.pdf"));
        const QStringList records{"50,5,10,-,6,d", "x,1,10,-,6,d", "60,6,10,-,5,d"};
        ScriptedMessageBoxes boxes;
        const PrintJobResult r = PrintSeisekiGraphJob(*printer, UserText(records), Source(), PrintJobOptions{2, false});
        QCOMPARE(r.pages, IntList({1, 1}));
        QCOMPARE(boxes.texts(), QStringList({SeisekiText::PrintDamaged, SeisekiText::PrintDamaged}));
        QCOMPARE(boxes.shown.at(0).kind, MsgKind::Error);
    }
};

QTEST_MAIN(TstSeisekiPrint)
#include "tst_seiseki_print.moc"
