// SPDX-License-Identifier: GPL-3.0-or-later
// The window 「級の地図」 over a fixed history, through its own controls: the
// counts and the legend, the choice of level, the keyboard and the mouse on
// the tiles, the details of a tile, coming back after a set, closing, the
// one window of the session, and the print on one page.
#include "LearningFixtures.h"
#include "common/Fonts.h"
#include "learning/AnswerHistory.h"
#include "learning/LevelMapLook.h"
#include "learning/LevelMapWindow.h"
#include "learning/TFrmLevelMap.h"
#include "learning/TLevelMapView.h"
#include "results/PdfFixtures.h"
#include "support/ScriptedMessageBoxes.h"
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace {

TMondaiRow row(const QString& kanzi, int seikai)
{
    return {kanzi, QString::number(seikai), QStringLiteral("30"), QStringLiteral("85"), QStringLiteral("163"),
            QString::number(seikai)};
}

// ６級: 休 (ひと), 池 and 海 (さんずい), 花 (くさかんむり); ５級: 郡 (おおざと),
// 陸 (こざとへん).
TMondai levelRows(int tag)
{
    if (tag == 6)
        return {row("休", 9), row("池", 85), row("海", 85), row("花", 140)};
    if (tag == 5)
        return {row("郡", 163), row("陸", 170)};
    return {};
}

// 休 right twice (known), 海 wrong last (weak, picked くち), 池 and the
// ５級 kanji unseen, 花 right ten days before (learning).
THistoryAnswers history()
{
    return {Ans(T0 - 10 * Day, "花", 140, 140, true), Ans(T0 - Day, "休", 9, 9, true),
            Ans(T0 - 120, "海", 85, 85, true), Ans(T0 - 60, "海", 85, 30, false), Ans(T0, "休", 9, 9, true)};
}

} // namespace

class TstFrmLevelMap : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> FFolder;
    std::unique_ptr<ScriptedMessageBoxes> FBoxes;
    THistoryAnswers FAnswers;
    QList<int> FRowsAsked;

    std::unique_ptr<TFrmLevelMap> open(const QString& level = QStringLiteral("6"))
    {
        auto w = std::make_unique<TFrmLevelMap>();
        w->FAnswers = [this]() -> const THistoryAnswers& { return FAnswers; };
        w->FLevelRows = [this](int tag) {
            FRowsAsked << tag;
            return levelRows(tag);
        };
        w->FNow = [] { return T0 + 60; };
        w->FZone = QTimeZone("Asia/Tokyo");
        w->FLearnerName = QStringLiteral("taro");
        w->ShowLevel(level);
        w->show();
        return w;
    }

    // The tile of a kanji: its place in the map's order.
    static int tileOf(const TFrmLevelMap& w, const QString& kanzi)
    {
        int t = 0;
        for (const TMapGroup& g : w.Map().Groups)
            for (const TMapTile& tile : g.Tiles) {
                if (tile.Kanzi == kanzi)
                    return t;
                ++t;
            }
        return -1;
    }

private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init()
    {
        FFolder = std::make_unique<ScratchFolder>();
        LoadSmallTables();
        FBoxes = std::make_unique<ScriptedMessageBoxes>();
        FAnswers = history();
        FRowsAsked.clear();
    }
    void cleanup()
    {
        FBoxes.reset();
        FFolder.reset();
    }

    void countsAndLegend()
    {
        const auto w = open();
        QCOMPARE(w->windowTitle(), QString("級の地図"));
        QCOMPARE(w->LblCount->text(), QString("６級 4字のうち 1字 おぼえた"));
        QCOMPARE(w->LblWeekAgo->text(), QString("1週間前は 0字"));
        QCOMPARE(w->Map().count(TMapState::Known), 1);
        QCOMPARE(w->Map().count(TMapState::Weak), 1);
        QCOMPARE(w->Map().count(TMapState::Learning), 1);
        QCOMPARE(w->Map().count(TMapState::Unseen), 1);
        QCOMPARE(MapLegendText(w->Map(), TMapState::Unseen), QString("まだ出ていない 1字"));
        QCOMPARE(FRowsAsked, QList<int>{6});
    }

    // A level of no code opens at ６級; another level is counted from its own rows.
    void levelChoice()
    {
        const auto w = open(QString());
        QCOMPARE(w->CobLevel->currentText(), QString("６級"));
        w->CobLevel->setCurrentIndex(w->CobLevel->findText("５級"));
        QCOMPARE(FRowsAsked.last(), 5);
        QCOMPARE(w->LblCount->text(), QString("５級 2字のうち 0字 おぼえた"));
        QCOMPARE(w->Map().count(TMapState::Unseen), 2);
        w->ShowLevel(QStringLiteral("6"));
        QCOMPARE(w->CobLevel->currentText(), QString("６級"));
        QCOMPARE(w->Map().Kanzi, 4);
    }

    // The arrows move along the map and between its lines, Home and End to
    // its ends, and Enter shows the tile the keyboard is on.
    void keyboardMovesBetweenTiles()
    {
        const auto w = open();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), w->ImgMap);
        QCOMPARE(w->ImgMap->Current(), 0);
        QTest::keyClick(w->ImgMap, Qt::Key_Right);
        QCOMPARE(w->ImgMap->CurrentTile()->Kanzi, QString("池"));
        QTest::keyClick(w->ImgMap, Qt::Key_Right);
        QTest::keyClick(w->ImgMap, Qt::Key_Right);
        QTest::keyClick(w->ImgMap, Qt::Key_Right); // stays on the last
        QCOMPARE(w->ImgMap->CurrentTile()->Kanzi, QString("花"));
        QTest::keyClick(w->ImgMap, Qt::Key_Home);
        QCOMPARE(w->ImgMap->Current(), 0);
        QTest::keyClick(w->ImgMap, Qt::Key_End);
        QCOMPARE(w->ImgMap->Current(), 3);
        QTest::keyClick(w->ImgMap, Qt::Key_Left);
        QCOMPARE(w->ImgMap->CurrentTile()->Kanzi, QString("海"));
        QVERIFY(w->ImgMap->accessibleDescription().startsWith("海、苦手、部首 さんずい"));
        QVERIFY(w->LblTileDetail->text().isEmpty());
        QTest::keyClick(w->ImgMap, Qt::Key_Return);
        QCOMPARE(w->LblTileKanzi->text(), QString("海"));
        const QStringList lines = w->LblTileDetail->text().split(u'\n');
        QCOMPARE(lines.mid(0, 3), (QStringList{"部首の名前：さんずい、みず", "位置：へん", "いまは：苦手"}));
        QCOMPARE(lines.mid(4), (QStringList{"最近の答え", "12月11日 23:39", "　部首 ×　名前 ×（選んだのは くち）",
                                            "12月11日 23:38", "　部首 ○　名前 ○"}));
        QVERIFY(!w->ImgTileBusyu->pixmap().isNull() || !QFile::exists(Settings.BusyuPath + "85.jpg"));
    }

    // Up and down go to the nearest tile of the line above or below.
    void upAndDownBetweenLines()
    {
        const auto w = open();
        w->resize(260, w->height()); // a narrow map: several lines
        QTest::qWait(0);
        const int first = tileOf(*w, "休");
        w->ImgMap->SetCurrent(first);
        const QRect from = w->ImgMap->TileRect(first);
        QTest::keyClick(w->ImgMap, Qt::Key_Down);
        const QRect to = w->ImgMap->TileRect(w->ImgMap->Current());
        QVERIFY2(to.top() > from.top(), "no line below");
        for (int t = 0; t < w->Map().Kanzi; ++t) {
            const QRect r = w->ImgMap->TileRect(t);
            if (r.top() == to.top())
                QVERIFY(std::abs(r.center().x() - from.center().x()) >= std::abs(to.center().x() - from.center().x()));
        }
        QTest::keyClick(w->ImgMap, Qt::Key_Up);
        QCOMPARE(w->ImgMap->TileRect(w->ImgMap->Current()).top(), from.top());
    }

    // A click on a tile shows it; one on a radical or between tiles shows nothing new.
    void clickShowsATile()
    {
        const auto w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const int tile = tileOf(*w, "休");
        QTest::mouseClick(w->ImgMap, Qt::LeftButton, {}, w->ImgMap->TileRect(tile).center());
        QCOMPARE(w->ImgMap->Current(), tile);
        QCOMPARE(w->LblTileKanzi->text(), QString("休"));
        QVERIFY(w->LblTileDetail->text().contains("いまは：おぼえた"));
        const QRect busyu = w->ImgMap->Layout().Cells.front().Rect.translated(w->ImgMap->TileRect(0).topLeft()
                                                                               - w->ImgMap->Layout().Cells[1].Rect.topLeft());
        QTest::mouseClick(w->ImgMap, Qt::LeftButton, {}, busyu.center());
        QCOMPARE(w->ImgMap->Current(), tile);
        // A kanji never answered says so.
        QTest::mouseClick(w->ImgMap, Qt::LeftButton, {}, w->ImgMap->TileRect(tileOf(*w, "池")).center());
        QVERIFY(w->LblTileDetail->text().endsWith("最近の答え\nまだ答えていません"));
    }

    // Coming back to the window after more answers counts them.
    void comesBackCounted()
    {
        const auto w = open();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        FAnswers.push_back(Ans(T0 + 30, "池", 85, 85, true));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_COMPARE(w->Map().count(TMapState::Known), 2);
        QCOMPARE(w->LblCount->text(), QString("６級 4字のうち 2字 おぼえた"));
        // The tile on show stays, with the new answer; another level starts afresh.
        QTest::mouseClick(w->ImgMap, Qt::LeftButton, {}, w->ImgMap->TileRect(tileOf(*w, "池")).center());
        FAnswers.push_back(Ans(T0 + 40, "池", 85, 30, true));
        w->RenewLevelMap();
        QCOMPARE(w->ImgMap->CurrentTile()->Kanzi, QString("池"));
        QVERIFY(w->LblTileDetail->text().contains("いまは：苦手"));
        w->CobLevel->setCurrentIndex(w->CobLevel->findText("５級"));
        QCOMPARE(w->ImgMap->Current(), 0);
        QVERIFY(w->LblTileDetail->text().isEmpty());
    }

    // With a test day still to come the tiles tell what the model expects
    // of that day: 休, known now, is weak again two months on; a day
    // gone by colours by now again.
    void coloursByTheTestDay_data()
    {
        QTest::addColumn<qint64>("testDay");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("state");
        QTest::newRow("none") << qint64(0) << QString("６級 4字のうち 1字 おぼえた") << QString("いまは：おぼえた");
        QTest::newRow("gone by") << qint64(T0 - Day) << QString("６級 4字のうち 1字 おぼえた")
                                 << QString("いまは：おぼえた");
        QTest::newRow("two months ahead")
            << qint64(T0 + 60 * Day) << QString("６級 4字のうち 検定日（けんていび）に おぼえていそうなのは 0字")
            << QString("検定日（けんていび）には：苦手");
    }
    void coloursByTheTestDay()
    {
        QFETCH(qint64, testDay);
        QFETCH(QString, count);
        QFETCH(QString, state);
        const auto w = std::make_unique<TFrmLevelMap>();
        w->FAnswers = [this]() -> const THistoryAnswers& { return FAnswers; };
        w->FLevelRows = levelRows;
        w->FNow = [] { return T0 + 60; };
        w->FTestDay = [testDay] { return testDay; };
        w->ShowLevel(QStringLiteral("6"));
        QCOMPARE(w->LblCount->text(), count);
        w->ShowTile(tileOf(*w, "休"));
        QVERIFY2(w->LblTileDetail->text().contains(state), qPrintable(w->LblTileDetail->text()));
    }

    void escapeAndCtrlWClose_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeyCombination(Qt::CTRL | Qt::Key_W);
    }
    void escapeAndCtrlWClose()
    {
        QFETCH(QKeyCombination, key);
        const auto w = open();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), key.key(), key.keyboardModifiers());
        QVERIFY(!w->isVisible());
    }

    // One window for the session: a second call brings it to the front at
    // the level asked for; closing it at a log-off leaves none.
    void oneWindowForTheSession()
    {
        Settings.MondaiPath = FFolder->path();
        QFile six(FFolder->path() + "6.dat");
        QVERIFY(six.open(QIODevice::WriteOnly));
        six.write("休,9,30,85,163,9\r\n池,85,30,9,163,85\r\n");
        six.close();
        TAnswerHistory session;
        session.LogOn(QString(), T0);
        for (const THistoryAnswer& a : history())
            session.Record(a);
        QWidget owner;
        ShowLevelMapWindow(&owner, session, QStringLiteral("6"));
        const QList<TFrmLevelMap*> shown = owner.findChildren<TFrmLevelMap*>();
        QCOMPARE(shown.size(), 1);
        QPointer<TFrmLevelMap> w = shown.first();
        QCOMPARE(w->Map().Kanzi, 2);
        QVERIFY(w->LblCount->text().endsWith("おぼえた"));
        // The learner's test day, when one is set and ahead, colours the map.
        Settings.KenteiDate = QDate::currentDate().addYears(1).toString(Qt::ISODate);
        w->RenewLevelMap();
        Settings.KenteiDate.clear();
        QVERIFY2(w->LblCount->text().contains("検定日"), qPrintable(w->LblCount->text()));
        ShowLevelMapWindow(&owner, session, QStringLiteral("6"));
        QCOMPARE(owner.findChildren<TFrmLevelMap*>().size(), 1);
        CloseLevelMapWindow();
        QTRY_VERIFY(!w);
    }

    // The print is one page, whatever the level's size, with the title, the
    // count and every state's colour on it; copies are pages of their own.
    void printsOnOnePage_data()
    {
        QTest::addColumn<int>("kanzi");
        QTest::addColumn<int>("copies");
        QTest::newRow("４ kanji") << 4 << 1;
        QTest::newRow("a level of 330 kanji") << 330 << 1;
        QTest::newRow("two copies") << 4 << 2;
    }
    void printsOnOnePage()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        REQUIRE_POPPLER_TOOL("pdftoppm");
        QFETCH(int, kanzi);
        QFETCH(int, copies);
        QTemporaryDir dir;
        PreparePrintTests(dir);
        const QString pdf = dir.filePath("map.pdf");
        const auto w = open();
        if (kanzi > 4) {
            // Many kanji of many radicals, as 準２級 has.
            w->FLevelRows = [kanzi](int) {
                TMondai rows = levelRows(6);
                for (int k = 0; k < kanzi - 4; ++k)
                    rows.push_back(row(QString(QChar(0x4E00 + k)), 1 + k % 140));
                return rows;
            };
            w->RenewLevelMap();
        }
        FBoxes->printDialog = [&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setResolution(300);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setCopyCount(copies);
            return true;
        };
        QTest::mouseClick(w->BtnPrint, Qt::LeftButton);
        QVERIFY(w->LastPrint().printed());
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), copies);
        QVERIFY(PageHas(pages.first(), "級の地図　６級　taro"));
        QVERIFY(PageHas(pages.first(), w->CountLine()));
        QVERIFY(PageHas(pages.first(), "1週間前は 0字"));
        QVERIFY(PageHas(pages.first(), "おぼえた 1字"));
        const QImage page = PdfPageImage(pdf, QRect(0, 0, 2480, 3508), 1, 300);
        QVERIFY(!page.isNull());
        for (TMapState s : {TMapState::Known, TMapState::Learning, TMapState::Weak}) {
            bool found = false;
            for (int y = 0; y < page.height() && !found; y += 2)
                for (int x = 0; x < page.width() && !found; x += 2)
                    found = page.pixelColor(x, y) == MapStateLook(s).Fill;
            QVERIFY2(found, qPrintable(MapStateLook(s).Name));
        }
    }
};

QTEST_MAIN(TstFrmLevelMap)
#include "tst_frm_levelmap.moc"
