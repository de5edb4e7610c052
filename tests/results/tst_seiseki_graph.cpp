// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SeisekiGraph.h"
#include "results/SeisekiPainting.h"
#include "results/SeisekiPrint.h"
#include "SeisekiFixtures.h"
#include <QImage>
#include <QPainter>
#include <QtTest>

using IntList = QList<int>;

// Record lines separated by "|"; a "|" at the end adds an empty line.
static QStringList Records(const char* lines)
{
    return QString::fromUtf8(lines).split(u'|');
}

// The ten-step lines a page draws, as x positions.
static IntList TenStepLines(const GraphPage& g)
{
    IntList xs;
    for (int i = 0; i <= g.tickCount(); ++i)
        if (g.hasTenStepLine(i))
            xs.append(g.positionX(i));
    return xs;
}

// The pixels of the pass line's green on row y across the plot.
int GreenOnRow(const QImage& image, const GraphPage& g, int y)
{
    int n = 0;
    for (int x = g.s.L + 2; x < g.R; ++x)
        n += image.pixelColor(x, y) == QColor(0, 128, 0) ? 1 : 0;
    return n;
}

class TstSeisekiGraph : public QObject {
    Q_OBJECT

private slots:
    void screenGeometry_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("lastLabel");
        QTest::addColumn<IntList>("tenStepLines");
        QTest::newRow("load failed") << -2 << 690 << 650 << 10 << IntList{600};
        QTest::newRow("no record") << 0 << 690 << 650 << 10 << IntList{600};
        QTest::newRow("ten records") << 10 << 690 << 650 << 10 << IntList{600};
        QTest::newRow("eleven records") << 11 << 740 << 700 << 11 << IntList{600};
        QTest::newRow("25 records") << 25 << 1440 << 1400 << 25 << IntList{600, 1100};
        QTest::newRow("30 records") << 30 << 1690 << 1650 << 30 << IntList{600, 1100, 1600};
    }
    void screenGeometry()
    {
        QFETCH(int, n);
        QFETCH(int, width);
        QFETCH(int, right);
        QFETCH(int, lastLabel);
        QFETCH(IntList, tenStepLines);
        const GraphPage g = ScreenGraphPage(n);
        QCOMPARE(ScreenGraphWidth(g), width);
        QCOMPARE(g.plotRect(), QRect(QPoint(100, 120), QPoint(right, 920)));
        QCOMPARE(g.tickCount(), lastLabel);
        QCOMPARE(g.first, 0);
        QCOMPARE(g.positionX(1), 150);
        QCOMPARE(TenStepLines(g), tenStepLines);
        QCOMPARE(g.s.titlePos, QPoint(10, 10));
        QCOMPARE(g.s.unitY, 80);
    }

    void rateHeight_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("y");
        QTest::newRow("0 on the attempt axis") << 0 << 920;
        QTest::newRow("85") << 85 << 240;
        QTest::newRow("100 at the top tick") << 100 << 120;
        QTest::newRow("33") << 33 << 656;
        QTest::newRow("out of range above") << 110 << 40;
        QTest::newRow("negative") << -5 << 960;
    }
    void rateHeight()
    {
        QFETCH(int, rate);
        QFETCH(int, y);
        const GraphPage g = ScreenGraphPage(3);
        QCOMPARE(g.pointAt(2, rate), QPoint(200, y));
    }

    // Which level a record goes to, and its position: on screen within the
    // level, on paper its running number among all the records.
    void pointsPerLevel()
    {
        const QString text = UserText(Records("10,1,10,-,6,d|20,2,10,-,6,d|30,3,10,-,5,d|40,4,10,-,6,d|"
                                              "50,5,10,-,2-,d|60,6,10,-,9,d|70,7,10,-,2,d|80,8,10,-,5,d"));
        const GraphPoints p = ReadGraphPoints(text);
        QVERIFY(p.damagedRecords.isEmpty());
        QCOMPARE(p.rates(0), IntList({10, 20, 40}));   // ６級 at positions 1, 2, 3
        QCOMPARE(p.rates(1), IntList({30, 80}));       // ５級 at 1 and 2, joined across the ６級 records
        QCOMPARE(p.rates(2), IntList());
        QCOMPARE(p.rates(3), IntList());
        QCOMPARE(p.rates(4), IntList({50}));           // "2-" is 準２級, not ２級
        QCOMPARE(p.rates(5), IntList({70}));           // code "9" is not plotted
        QCOMPARE(p.levels[0], QList<GraphPoint>({{1, 10}, {2, 20}, {3, 40}}));
        QCOMPARE(p.levels[1], QList<GraphPoint>({{1, 30}, {2, 80}}));

        const GraphPoints printed = ReadPrintedGraphPoints(SplitSeisekiRecords(text));
        QVERIFY(printed.damagedRecords.isEmpty());
        QCOMPARE(printed.levels[0], QList<GraphPoint>({{1, 10}, {2, 20}, {4, 40}}));
        QCOMPARE(printed.levels[1], QList<GraphPoint>({{3, 30}, {8, 80}}));
        QCOMPARE(printed.levels[4], QList<GraphPoint>({{5, 50}}));
        QCOMPARE(printed.levels[5], QList<GraphPoint>({{7, 70}}));
        const GraphPage g = ScreenGraphPage(8);
        QCOMPARE(g.pointAt(3, 40), QPoint(250, 920 - 320));
        QCOMPARE(g.pointAt(2, 80), QPoint(200, 920 - 640));
    }

    // Plotting goes level by level and stops at the first damage it meets;
    // what it found before stays.
    // On screen plotting goes level by level and stops at the first damage
    // it meets; what it found before stays. On paper a damaged record loses
    // its own point only.
    void damagedRecords_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<IntList>("damaged");
        QTest::addColumn<IntList>("counts");
        QTest::addColumn<IntList>("printedDamaged");
        QTest::addColumn<IntList>("printedCounts");
        QTest::newRow("four fields stop during the first level")
            << Records("10,1,10,-,6,d|20,2,10,-,5,d|30,3,10,-|40,4,10,-,6,d")
            << IntList{3} << IntList{1, 0, 0, 0, 0, 0} << IntList{3} << IntList{2, 1, 0, 0, 0, 0};
        QTest::newRow("empty line")
            << Records("10,1,10,-,6,d|") << IntList{2} << IntList{1, 0, 0, 0, 0, 0}
            << IntList{2} << IntList{1, 0, 0, 0, 0, 0};
        QTest::newRow("bad rate stops at its own level")
            << Records("10,1,10,-,6,d|x,2,10,-,3,d|30,3,10,-,3,d|40,4,10,-,5,d|50,5,10,-,6,d")
            << IntList{2} << IntList{2, 1, 0, 0, 0, 0} << IntList{2} << IntList{2, 1, 0, 1, 0, 0};
        QTest::newRow("bad rate of an unknown level is never read")
            << Records("10,1,10,-,6,d|x,2,10,-,7,d") << IntList{} << IntList{1, 0, 0, 0, 0, 0}
            << IntList{} << IntList{1, 0, 0, 0, 0, 0};
        QTest::newRow("two damaged records")
            << Records("10,1,10,-|20,2,10,-,2,d|y,3,10,-,2,d|40,4,10,-,2,d")
            << IntList{1} << IntList{0, 0, 0, 0, 0, 0} << IntList{1, 3} << IntList{0, 0, 0, 0, 0, 2};
    }
    void damagedRecords()
    {
        QFETCH(QStringList, records);
        QFETCH(IntList, damaged);
        QFETCH(IntList, counts);
        QFETCH(IntList, printedDamaged);
        QFETCH(IntList, printedCounts);
        const GraphPoints p = ReadGraphPoints(UserText(records));
        QCOMPARE(p.damagedRecords, damaged);
        const GraphPoints printed = ReadPrintedGraphPoints(SplitSeisekiRecords(UserText(records)));
        QCOMPARE(printed.damagedRecords, printedDamaged);
        for (int level = 0; level < SeisekiLevelCount; ++level) {
            QCOMPARE(int(p.levels[level].size()), counts.at(level));
            QCOMPARE(int(printed.levels[level].size()), printedCounts.at(level));
        }
    }

    void printedPages_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("positions");
        QTest::addColumn<int>("rightSteps");   // R - L in attempt steps
        QTest::addColumn<int>("firstLabel");   // the label at position 0 (page 2 on)
        const int ppp = 20;
        QTest::newRow("five records") << 5 << 1 << 5 << 11 << 0;
        QTest::newRow("no record") << -2 << 1 << -2 << 11 << 0;
        QTest::newRow("fifteen records") << 15 << 1 << 15 << 16 << 0;
        QTest::newRow("full page") << 40 << 1 << ppp << ppp << 0;
        QTest::newRow("second of two full pages") << 20 << 2 << ppp << ppp << ppp;
        // A later page's axis ends a step after its last record.
        QTest::newRow("third page, three left") << 3 << 3 << 3 << 4 << 2 * ppp;
    }
    void printedPages()
    {
        QFETCH(int, remaining);
        QFETCH(int, page);
        QFETCH(int, positions);
        QFETCH(int, rightSteps);
        QFETCH(int, firstLabel);
        const GraphScale s = MakeGraphScale(6.25, QMargins(100, 100, 100, 100));
        const GraphPage g = MakeGraphPage(s, remaining, 20, page);
        QCOMPARE(g.positions, positions);
        QCOMPARE(g.R - s.L, rightSteps * s.unitX);
        QCOMPARE(g.first, firstLabel);
        QCOMPARE(s.L, 625 + 100);
        QCOMPARE(s.T, 750 + 100);
        QCOMPARE(s.B, s.T + 5000);
        QCOMPARE(s.titlePos, QPoint(100, 100));
    }

    // On a later page a point sits where that page's axis names its attempt;
    // the page's first position repeats the previous page's last.
    void pointsOnLaterPages()
    {
        const GraphScale s = MakeGraphScale(1.0, QMargins());
        const GraphPage page2 = MakeGraphPage(s, 25, 20, 2);
        QCOMPARE(page2.firstAttempt(), 20);
        QCOMPARE(page2.lastAttempt(), 40);
        QCOMPARE(page2.pointAt(20, 50).x(), s.L);
        QCOMPARE(page2.pointAt(27, 50).x(), s.L + 7 * s.unitX);
        QVERIFY(page2.hasTenStepLine(10));  // attempt 30
        QVERIFY(!page2.hasTenStepLine(5));
        QVERIFY(!page2.hasTenStepLine(0));  // attempt 20 is the previous page's line
        const GraphPage page1 = MakeGraphPage(s, 45, 20, 1);
        QCOMPARE(page1.firstAttempt(), 1);
        QCOMPARE(page1.lastAttempt(), 20);
    }

    // On a narrow step only every so many attempts gets its label.
    void labelStep_data()
    {
        QTest::addColumn<int>("unitX");
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<int>("step");
        QTest::newRow("the screen's step") << 50 << 20 << 1;
        QTest::newRow("a label that just fits") << 24 << 20 << 1;
        QTest::newRow("every second") << 20 << 20 << 2;
        QTest::newRow("every fifth") << 8 << 30 << 5;
        QTest::newRow("every tenth") << 4 << 30 << 10;
        QTest::newRow("every twentieth") << 2 << 30 << 20;
    }
    void labelStep()
    {
        QFETCH(int, unitX);
        QFETCH(int, labelWidth);
        GraphScale s = MakeGraphScale(1.0, QMargins());
        s.unitX = unitX;
        QTEST(AttemptLabelStep(s, labelWidth), "step");
    }

    void pointsPerPage_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("expected");
        // L = 100 + 10, right margin 10: (w - 121) / 50
        QTest::newRow("exactly ten steps") << 621 << 10;
        QTest::newRow("one short of ten") << 620 << 9;
        QTest::newRow("one step") << 171 << 1;
        QTest::newRow("no step") << 170 << 0;
    }
    void pointsPerPage()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, expected);
        const GraphScale s = MakeGraphScale(1.0, QMargins(10, 10, 10, 10));
        QCOMPARE(PointsPerPage(pageWidth, s, 10), expected);
    }

    // The pass line lies across the plot at the pass line's rate, in its
    // own green, dashed, with its words; the window's graph shows it.
    void passLineAtTheSetting_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("70") << 70;
        QTest::newRow("45") << 45;
        QTest::newRow("0") << 0;
        QTest::newRow("100") << 100;
    }
    void passLineAtTheSetting()
    {
        QFETCH(int, line);
        const GraphPage g = ScreenGraphPage(3);
        QImage image(ScreenGraphWidth(g), 1000, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
            font.setPixelSize(12);
            p.setFont(font);
            PaintGraphFrame(p, g, QStringLiteral("taro さんの正解率"), image.rect());
            PaintGraphPassLine(p, g, line);
        }
        QCOMPARE(GreenOnRow(image, g, g.pointAt(1, line).y()) > (g.R - g.s.L) / 3, true);
        QVERIFY(GreenOnRow(image, g, g.pointAt(1, line).y()) < g.R - g.s.L - 4); // dashed
        // Nowhere else across the plot, its words aside.
        for (int other : {line - 20, line + 20})
            if (other >= 0 && other <= 100)
                QVERIFY(GreenOnRow(image, g, g.pointAt(1, other).y()) < (g.R - g.s.L) / 10);
    }

    // Painting only an exposed strip gives the same pixels there as
    // painting the whole graph: nothing at the strip's edges goes missing.
    void exposedPaintingMatchesWholePainting_data()
    {
        QTest::addColumn<QRect>("exposed");
        QTest::newRow("middle strip") << QRect(633, 0, 140, 1000);
        QTest::newRow("narrow strip through points") << QRect(1148, 100, 7, 900);
        QTest::newRow("left edge") << QRect(0, 0, 180, 1000);
    }
    void exposedPaintingMatchesWholePainting()
    {
        QFETCH(QRect, exposed);
        const QString text = UserText(ManyRecords(60));
        const GraphPage g = ScreenGraphPage(CountSeiseki(text));
        const GraphPoints points = ReadGraphPoints(text);
        QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
        font.setPixelSize(12);
        auto paint = [&](const QRect& area) {
            QImage image(ScreenGraphWidth(g), 1000, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setClipRect(area);
            p.setFont(font);
            PaintGraphFrame(p, g, QStringLiteral("taro さんの正解率"), area);
            QFont symbols = font;
            symbols.setPointSize(7);
            p.setFont(symbols);
            PaintGraphPoints(p, g, points, area);
            return image;
        };
        const QImage whole = paint(QRect(0, 0, ScreenGraphWidth(g), 1000));
        const QImage part = paint(exposed);
        QCOMPARE(part.copy(exposed), whole.copy(exposed));
        // the strip is not blank: the graph reaches into it
        const QImage strip = part.copy(exposed);
        bool inked = false;
        for (int y = 0; y < strip.height() && !inked; ++y)
            for (int x = 0; x < strip.width() && !inked; ++x)
                inked = strip.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(inked);
    }
};

QTEST_MAIN(TstSeisekiGraph)
#include "tst_seiseki_graph.moc"
