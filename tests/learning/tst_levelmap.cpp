// SPDX-License-Identifier: GPL-3.0-or-later
// 「級の地図」 without a window: the state the memory model gives each kanji
// (now and for a day to come), the map of a level's rows and its counts,
// the flow of its cells, and the colours and greys its tiles are painted in.
#include "LearningFixtures.h"
#include "common/Fonts.h"
#include "learning/LevelMap.h"
#include "learning/LevelMapLook.h"
#include "learning/LevelMapPainting.h"
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <map>

Q_DECLARE_METATYPE(TMapState)

namespace {

TMondaiRow row(const QString& kanzi, int seikai)
{
    return {kanzi, QString::number(seikai), QStringLiteral("30"), QStringLiteral("85"), QStringLiteral("9"),
            QString::number(seikai)};
}

// The answers "g" (radical and name right), "h" (only the radical right)
// and "a" (radical wrong) to 休, a day apart, the last at T0.
THistoryAnswers answersOf(const QString& grades)
{
    THistoryAnswers answers;
    qint64 t = T0 - (grades.size() - 1) * Day;
    for (QChar g : grades) {
        answers.push_back(Ans(t, QStringLiteral("休"), 9, g == u'a' ? 30 : 9, g == u'g'));
        t += Day;
    }
    return answers;
}

// The colour most pixels of a part of an image have.
QColor mostOf(const QImage& image, const QRect& part)
{
    std::map<QRgb, int> counts;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
}

double meanGrey(const QImage& image, const QRect& part)
{
    double sum = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (part.width() * part.height());
}

// A fixture of the four states: 休 known (right just now), 池 learning
// (right ten days ago), 海 weak (wrong just now), 花 unseen.
struct TFourStates {
    TMondai rows{row(QStringLiteral("休"), 9), row(QStringLiteral("池"), 85), row(QStringLiteral("海"), 85),
                 row(QStringLiteral("花"), 140)};
    THistoryAnswers answers{Ans(T0 - 10 * Day, QStringLiteral("池"), 85, 85, true),
                            Ans(T0 - 60, QStringLiteral("海"), 85, 30, true),
                            Ans(T0, QStringLiteral("休"), 9, 9, true)};
};

const QString kFace = QStringLiteral("ＭＳ 明朝");

} // namespace

class TstLevelMap : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallFontSubstitutions();
        LoadSmallTables();
    }

    void stateOfAKanzi_data()
    {
        QTest::addColumn<QString>("grades");
        QTest::addColumn<double>("daysLater"); // the moment judged, after the last answer
        QTest::addColumn<TMapState>("state");
        QTest::newRow("never asked") << "" << 0.0 << TMapState::Unseen;
        QTest::newRow("right just now") << "g" << 0.0 << TMapState::Known;
        QTest::newRow("right, not yet due") << "g" << 0.3 << TMapState::Known;
        QTest::newRow("right ten days ago") << "g" << 10.0 << TMapState::Learning;
        QTest::newRow("right long ago, mostly forgotten") << "g" << 60.0 << TMapState::Weak;
        QTest::newRow("wrong just now") << "a" << 0.0 << TMapState::Weak;
        QTest::newRow("only the radical right") << "h" << 0.0 << TMapState::Weak;
        QTest::newRow("wrong, then right") << "gagg" << 0.0 << TMapState::Known;
        QTest::newRow("right, then wrong") << "ggga" << 0.0 << TMapState::Weak;
        QTest::newRow("right four days in a row, two days later") << "gggg" << 2.0 << TMapState::Known;
    }
    void stateOfAKanzi()
    {
        QFETCH(QString, grades);
        QFETCH(double, daysLater);
        QFETCH(TMapState, state);
        const TLearnerModel model = MakeLearnerModel(answersOf(grades));
        QCOMPARE(KanziMapState(model, QStringLiteral("休"), T0 + qint64(daysLater * Day)), state);
    }

    // The state is judged for any moment: the same model gives a known kanji
    // now and a kanji to practise on a day to come.
    void stateForADayToCome()
    {
        const TLearnerModel model = MakeLearnerModel(answersOf(QStringLiteral("gg")));
        QCOMPARE(KanziMapState(model, QStringLiteral("休"), T0), TMapState::Known);
        QCOMPARE(KanziMapState(model, QStringLiteral("休"), T0 + 40 * Day), TMapState::Learning);
        QCOMPARE(KanziMapState(model, QStringLiteral("休"), T0 + 400 * Day), TMapState::Weak);
        const TFourStates f;
        const TLevelMap later = MakeLevelMap(f.rows, f.answers, {}, T0, T0 + 60 * Day);
        QCOMPARE(later.count(TMapState::Known), 0);
        QCOMPARE(later.count(TMapState::Unseen), 1);
    }

    void mapOfALevel()
    {
        TFourStates f;
        f.rows.insert(f.rows.begin() + 1, row(QStringLiteral("休"), 30)); // a second row of 休: its first counts
        f.rows.push_back(TMondaiRow{});                                    // a row without a kanji
        const TLevelMap map = MakeLevelMap(f.rows, f.answers, {}, T0);
        QCOMPARE(map.Kanzi, 4);
        QCOMPARE(int(map.Groups.size()), 3);
        QCOMPARE(map.Groups[0].Busyu, 9);
        QCOMPARE(map.Groups[0].BusyuName, QString("ひと"));
        QCOMPARE(map.Groups[1].Busyu, 85);
        QCOMPARE(map.Groups[1].BusyuName, QString("さんずい")); // the first of its names
        QCOMPARE(map.Groups[2].Busyu, 140);
        QCOMPARE(int(map.Groups[1].Tiles.size()), 2);
        QCOMPARE(map.Groups[1].Tiles[0].Kanzi, QString("池"));
        QCOMPARE(map.Groups[1].Tiles[0].State, TMapState::Learning);
        QCOMPARE(map.Groups[1].Tiles[1].State, TMapState::Weak);
        QCOMPARE(map.Groups[0].Tiles[0].State, TMapState::Known);
        QCOMPARE(map.Groups[2].Tiles[0].State, TMapState::Unseen);
        for (TMapState s : {TMapState::Unseen, TMapState::Weak, TMapState::Learning, TMapState::Known})
            QCOMPARE(map.count(s), 1);
    }

    // A week before, the model knew only the answers given by then.
    void knownAWeekBefore()
    {
        // 休 right eight days ago: known a week before, no longer known now;
        // 池 right now: known now, unseen a week before.
        const TMondai rows{row(QStringLiteral("休"), 9), row(QStringLiteral("池"), 85)};
        const THistoryAnswers answers{Ans(T0 - 8 * Day, QStringLiteral("休"), 9, 9, true),
                                      Ans(T0, QStringLiteral("池"), 85, 85, true)};
        const TLevelMap map = MakeLevelMap(rows, answers, {}, T0);
        QCOMPARE(map.count(TMapState::Known), 1);
        QCOMPARE(map.Groups[0].Tiles[0].State, TMapState::Learning);
        QCOMPARE(map.KnownWeekAgo, 1);
    }

    // The answers rolled over into the summary count through its memory,
    // now and a week before.
    void summaryCounts()
    {
        THistorySummary summary;
        summary.Add({Ans(T0 - 8 * Day, QStringLiteral("休"), 9, 9, true), Ans(T0 - 8 * Day, QStringLiteral("池"), 85, 30, true)});
        const TMondai rows{row(QStringLiteral("休"), 9), row(QStringLiteral("池"), 85)};
        const TLevelMap map = MakeLevelMap(rows, {Ans(T0, QStringLiteral("池"), 85, 85, true)}, summary, T0);
        QCOMPARE(map.Groups[0].Tiles[0].State, TMapState::Learning);
        QCOMPARE(map.Groups[1].Tiles[0].State, TMapState::Known);
        QCOMPARE(map.KnownWeekAgo, 1);
    }

    void lastAnswers()
    {
        const THistoryAnswers answers = answersOf(QStringLiteral("gahg"));
        const THistoryAnswers last = LastAnswersTo(answers, QStringLiteral("休"), 3);
        QCOMPARE(int(last.size()), 3);
        QCOMPARE(last[0].When, T0);
        QVERIFY(last[0].allRight() && !last[1].allRight() && last[1].busyuRight() && !last[2].busyuRight());
        QVERIFY(LastAnswersTo(answers, QStringLiteral("池"), 3).empty());
    }

    // ---- the cells ----

    void cellsFlowInGroups_data()
    {
        QTest::addColumn<QList<int>>("groups"); // tiles per group
        QTest::addColumn<int>("width");          // in cells of 40 (with their gaps of 4)
        QTest::newRow("all on one line") << QList<int>{2, 3, 1} << 20;
        QTest::newRow("a group that does not fit starts a line") << QList<int>{4, 4, 4} << 11;
        QTest::newRow("a group longer than a line") << QList<int>{2, 25, 3} << 10;
        QTest::newRow("one tile per group") << QList<int>{1, 1, 1, 1, 1, 1, 1} << 5;
    }
    void cellsFlowInGroups()
    {
        QFETCH(QList<int>, groups);
        QFETCH(int, width);
        TLevelMap map;
        for (int g = 0; g < groups.size(); ++g) {
            map.Groups.push_back({g + 1, QString(), {}});
            for (int t = 0; t < groups[g]; ++t)
                map.Groups.back().Tiles.push_back({QString::number(t), TMapState::Unseen});
        }
        const int px = width * 44;
        const TMapLayout layout = LayOutLevelMap(map, px, 40);
        QCOMPARE(int(layout.Tiles.size()), std::accumulate(groups.begin(), groups.end(), 0));
        int at = 0;
        for (int g = 0; g < groups.size(); ++g) {
            const TMapCell& head = layout.Cells[std::size_t(at)];
            QVERIFY(head.isBusyu() && head.Group == g);
            const bool fitsALine = (groups[g] + 1) * 44 <= px + 4;
            for (int t = 0; t < groups[g]; ++t) {
                const TMapCell& c = layout.Cells[std::size_t(at + 1 + t)];
                QCOMPARE(c.Group, g);
                QCOMPARE(c.Tile, t);
                if (fitsALine) // a group that fits a line is never cut
                    QCOMPARE(c.Rect.top(), head.Rect.top());
                else // the lines below it start under its first tile
                    QVERIFY(c.Rect.left() >= head.Rect.right());
            }
            at += groups[g] + 1;
        }
        for (const TMapCell& c : layout.Cells) {
            QVERIFY(QRect(QPoint(0, 0), layout.Size).contains(c.Rect));
            QVERIFY(c.Rect.right() < px);
            for (const TMapCell& d : layout.Cells)
                QVERIFY(&c == &d || !c.Rect.intersects(d.Rect));
        }
    }

    // ---- the look ----

    // Each state's tile shows its own colour: a map of a known, a learning,
    // a weak and an unseen kanji painted as the window paints it.
    void tilesShowTheirStatesColour()
    {
        const TFourStates f;
        const TLevelMap map = MakeLevelMap(f.rows, f.answers, {}, T0);
        const TMapLayout layout = LayOutLevelMap(map, 600, 48);
        QImage image(layout.Size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintLevelMap(painter, map, layout, QPoint(0, 0), kFace, {}, image.rect());
        painter.end();
        const std::map<QString, TMapState> expected{{"休", TMapState::Known}, {"池", TMapState::Learning},
                                                     {"海", TMapState::Weak}, {"花", TMapState::Unseen}};
        for (int cell : layout.Tiles) {
            const TMapCell& c = layout.Cells[std::size_t(cell)];
            const QString kanzi = map.Groups[std::size_t(c.Group)].Tiles[std::size_t(c.Tile)].Kanzi;
            const QColor fill = MapStateLook(expected.at(kanzi)).Fill;
            QCOMPARE(mostOf(image, c.Rect.adjusted(4, 4, -4, -4)).rgb(), fill.rgb());
        }
    }

    // Without colour the states still differ: their tiles' greys lie apart,
    // each state has a mark of its own, and the weak one is hatched.
    void statesDifferWithoutColour()
    {
        std::vector<double> greys;
        QStringList marks;
        for (TMapState s : {TMapState::Unseen, TMapState::Learning, TMapState::Weak, TMapState::Known}) {
            QImage image(48, 48, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            PaintMapTile(painter, image.rect(), QStringLiteral("海"), s, kFace);
            painter.end();
            greys.push_back(meanGrey(image, image.rect()));
            qInfo("%s: mean grey %.0f", qPrintable(MapStateLook(s).Name), greys.back());
            marks << MapStateLook(s).Mark;
        }
        for (std::size_t i = 1; i < greys.size(); ++i)
            QVERIFY2(greys[i - 1] - greys[i] >= 25, qPrintable(QString("%1 then %2").arg(greys[i - 1]).arg(greys[i])));
        QCOMPARE(QSet<QString>(marks.begin(), marks.end()).size(), 4);
        QVERIFY(MapStateLook(TMapState::Weak).Hatched);
    }
};

QTEST_MAIN(TstLevelMap)
#include "tst_levelmap.moc"
