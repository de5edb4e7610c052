// SPDX-License-Identifier: GPL-3.0-or-later
// The window 「部首別の成績」 over a fixed history: its table, sorting and
// level filter, the chart of the weakest radicals, the confused pairs, the
// positions and 「書き出す」, through the window's own controls.
#include "LearningFixtures.h"
#include "common/CsvFile.h"
#include "common/Look.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"
#include "learning/TBusyuChart.h"
#include "learning/TCellTable.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "support/ScriptedMessageBoxes.h"
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the cells through the model's current rows, so the list comes back in the order on screen
// and with filtered rows gone. The sort and filter tests depend on that.
QStringList Column(const TCellTableModel& model, int column)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.Cell(r, column).Text);
    return out;
}

// The row is a position in the current order, not a radical number: row 1 is さんずい only while the
// table is unsorted.
QStringList Row(const TCellTableModel& model, int row)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out.append(model.Cell(row, c).Text);
    return out;
}

// A file that is missing or can't be opened gives empty bytes, just as an empty file does, so
// callers compare with content that isn't empty.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks for one pixel of exactly this colour, so a shade blended by antialiasing doesn't count.
// QRect's bottom() and right() are the last pixels inside, hence the <=. The area must lie within
// the image, as pixelColor() gives no defined result beyond it.
bool HasColour(const QImage& image, const QRect& area, const QColor& c)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == c)
                return true;
    return false;
}

} // namespace

// Each test gets a fresh window over a fresh copy of the fixed history, wired up in init(). A test
// that changes the history or a setting calls RenewBusyuSeiseki() to have the window count again,
// then reads the cell models, the chart or the exported file.
class TstFrmBusyuSeiseki : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> FFolder;
    // The window gets this by reference through FAnswers, so answers a test adds here are counted
    // at the next RenewBusyuSeiseki(). It has to outlive FWindow.
    THistoryAnswers FHistory;
    std::unique_ptr<TFrmBusyuSeiseki> FWindow;
    QStringList FSavePaths;    // what the save dialog answers, in turn
    QStringList FSuggested;    // what it was asked with
    std::unique_ptr<QTemporaryDir> FHome; // where the dialog starts
    QByteArray FRealHome;
    std::unique_ptr<ScriptedMessageBoxes> FBoxes;

    // The save dialog answers from FSavePaths and keeps what it was asked.
    void answerSaveDialog(ScriptedMessageBoxes& boxes)
    {
        // Paths are used up in the order they were queued. With none left the answer is a null
        // string, which stands for a cancelled dialog, so a test that queues nothing only records
        // the suggestions.
        boxes.saveCsvDialog = [this](QWidget*, const QString& suggested) {
            FSuggested.append(suggested);
            return FSavePaths.isEmpty() ? QString() : FSavePaths.takeFirst();
        };
    }

private slots:
    // Has to be read before the first init(), which points HOME at a temporary folder.
    void initTestCase() { FRealHome = qgetenv("HOME"); }
    // The last test's temporary home is deleted in cleanup(), so without this HOME would go on
    // naming a folder that is gone.
    void cleanupTestCase() { qputenv("HOME", FRealHome); }

    void init()
    {
        FFolder = std::make_unique<ScratchFolder>();
        FHome = std::make_unique<QTemporaryDir>();
        QVERIFY(FHome->isValid());
        // The names suggested for export are looked up in the home folder. An empty one for each
        // test keeps the user's own files, and those of earlier tests, from changing the
        // numbering.
        qputenv("HOME", QFile::encodeName(FHome->path()));
        LoadSmallTables();
        Settings.BusyuPath = FFolder->path();
        // Only these two radicals get a picture. ひと (9) is left without one, so that the first
        // test can check both cases.
        for (int busyu : {85, 163}) {
            QImage picture(46, 46, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            QVERIFY(picture.save(FFolder->path() + QString::number(busyu) + QStringLiteral(".jpg")));
        }
        FHistory = FixedHistory();
        FSavePaths.clear();
        FSuggested.clear();
        FWindow = std::make_unique<TFrmBusyuSeiseki>();
        // The sources and the zone are set before show(), because opensWithEveryRadicalMet() reads
        // a filled table without asking for a recount.
        FWindow->FAnswers = [this]() -> const THistoryAnswers& { return FHistory; };
        FWindow->FDataKanzi = [] { return DataKanzi(); };
        // A fixed zone keeps the dates in the table and in the files, such as 2026/12/11, the same
        // on every computer.
        FWindow->FZone = QTimeZone::utc();
        FBoxes = std::make_unique<ScriptedMessageBoxes>();
        answerSaveDialog(*FBoxes);
        FWindow->show();
        // The tests click at header positions and grab the chart, so the window must have its
        // final layout first.
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }
    void cleanup()
    {
        // The window goes first, since its callbacks point into this object and it was built on
        // the tables, folders and boxes released after it.
        FWindow.reset();
        FBoxes.reset();
        ClearBusyuTables();
        FFolder.reset();
        FHome.reset();
    }

    void opensWithEveryRadicalMet()
    {
        QCOMPARE(FWindow->windowTitle(), QStringLiteral("部首別の成績"));
        const TCellTableModel& t = FWindow->BusyuCells();
        QCOMPARE(t.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("部首の正解率"));
        // Unsorted, the radicals stand by number, as ひと (9), さんずい (85), おおざと (163) and こざとへん (170)
        // show, and the row of kanji without data comes last.
        QCOMPARE(Column(t, 0), (QStringList{QStringLiteral("ひと"), QStringLiteral("さんずい"),
                                            QStringLiteral("くさかんむり"), QStringLiteral("おおざと"),
                                            QStringLiteral("こざとへん"), QStringLiteral("（データにない漢字）")}));
        // さんずい was asked twice, with the radical right once and the name right once, but never
        // both in the same answer: 50 % and 50 %, yet 0 % fully right.
        QCOMPARE(Row(t, 1), (QStringList{QStringLiteral("さんずい"), QStringLiteral("2"), QStringLiteral("0 %"),
                                          QStringLiteral("50 %"), QStringLiteral("50 %"), QStringLiteral("2026/12/11")}));
        // Rates below the pass line in the failed colour, the rest in green.
        QCOMPARE(t.Cell(1, 3).Color, Colour::clOrangeRed);
        QCOMPARE(t.Cell(0, 3).Color, Colour::clGreen);
        // The picture of a radical that has one.
        QVERIFY(!t.data(t.index(1, 0), Qt::DecorationRole).value<QPixmap>().isNull());
        // Either no decoration at all or a null pixmap will do for a radical without a picture
        // file.
        QVERIFY(!t.data(t.index(0, 0), Qt::DecorationRole).isValid() ||
                t.data(t.index(0, 0), Qt::DecorationRole).value<QPixmap>().isNull());
    }

    void sortedByClickingAColumnTitle_data()
    {
        // The first click sorts in the direction most useful for the column: counts and dates from
        // the highest, rates from the lowest.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("names");
        // This row belongs to no radical and stays last whatever the column or direction.
        const QString ni = QStringLiteral("（データにない漢字）");
        QTest::newRow("出題数 once: the most asked first") << 1 << 1
            << QStringList{QStringLiteral("さんずい"), QStringLiteral("おおざと"), QStringLiteral("ひと"),
                           QStringLiteral("くさかんむり"), QStringLiteral("こざとへん"), ni};
        // Rows with equal counts keep the order of their numbers in both directions. ひと, くさかんむり
        // and こざとへん follow one another here just as they do after one click, so turning the whole
        // list round would not pass.
        QTest::newRow("出題数 twice") << 1 << 2
            << QStringList{QStringLiteral("ひと"), QStringLiteral("くさかんむり"), QStringLiteral("こざとへん"),
                           QStringLiteral("さんずい"), QStringLiteral("おおざと"), ni};
        QTest::newRow("正解率 once: the weakest first") << 2 << 1
            << QStringList{QStringLiteral("さんずい"), QStringLiteral("くさかんむり"), QStringLiteral("おおざと"),
                           QStringLiteral("こざとへん"), QStringLiteral("ひと"), ni};
        QTest::newRow("最後の出題 once: the latest first") << 5 << 1
            << QStringList{QStringLiteral("くさかんむり"), QStringLiteral("おおざと"), QStringLiteral("こざとへん"),
                           QStringLiteral("さんずい"), QStringLiteral("ひと"), ni};
        // The names sort by radical number and not by their kana: this is the opening order
        // reversed.
        QTest::newRow("部首 twice") << 0 << 2
            << QStringList{QStringLiteral("こざとへん"), QStringLiteral("おおざと"), QStringLiteral("くさかんむり"),
                           QStringLiteral("さんずい"), QStringLiteral("ひと"), ni};
    }
    void sortedByClickingAColumnTitle()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QStringList, names);
        QHeaderView* header = FWindow->StGrdBusyu->horizontalHeader();
        // The middle of the section is clicked, because a press near its edge would take hold of
        // the resize handle instead of sorting.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Column(FWindow->BusyuCells(), 0), names);
    }

    void theLevelFilterKeepsTheSortOrder()
    {
        FWindow->StGrdBusyu->sortByColumn(1, Qt::DescendingOrder);
        // Levels are found by the code stored with each entry, not by the label: "5" is shown as
        // ５級.
        FWindow->CobLevel->setCurrentIndex(FWindow->CobLevel->findData(QStringLiteral("5")));
        QCOMPARE(FWindow->CobLevel->currentText(), QStringLiteral("５級"));
        QCOMPARE(Column(FWindow->BusyuCells(), 0), (QStringList{QStringLiteral("おおざと"), QStringLiteral("こざとへん")}));
        // The confused pairs follow the level as well: of three pairs, the one with くち drops out.
        QCOMPARE(Column(FWindow->ConfusionCells(), 2), (QStringList{QStringLiteral("2 回"), QStringLiteral("1 回")}));
        FWindow->CobLevel->setCurrentIndex(FWindow->CobLevel->findData(QStringLiteral("2-")));
        // No answer in the history is of this level, so table and chart must both cope with having
        // no rows.
        QCOMPARE(FWindow->BusyuCells().rowCount(), 0);
        QVERIFY(FWindow->ImgChart->Bars().empty());
        FWindow->CobLevel->setCurrentIndex(0);
        QCOMPARE(FWindow->BusyuCells().rowCount(), 6);
    }

    void confusedPairsAndPositions()
    {
        const TCellTableModel& c = FWindow->ConfusionCells();
        // The radical chosen by mistake comes first and the right one second: こざとへん was picked
        // twice where おおざと was right.
        QCOMPARE(Row(c, 0), (QStringList{QStringLiteral("こざとへん"), QStringLiteral("おおざと"), QStringLiteral("2 回")}));
        // Picture holds the number of the radical, not an image.
        QCOMPARE(c.Cell(0, 1).Picture, 163);
        // くち has no row in the main table. A radical can turn up here just by being chosen
        // wrongly.
        QCOMPARE(Row(c, 2), (QStringList{QStringLiteral("くち"), QStringLiteral("さんずい"), QStringLiteral("1 回")}));
        const TCellTableModel& p = FWindow->ItiCells();
        // Of 3 questions, 1 radical and 2 names were right: 33.3 and 66.7, rounded to the nearest
        // whole percent.
        QCOMPARE(Row(p, 0), (QStringList{QStringLiteral("へん"), QStringLiteral("3"), QStringLiteral("33 %"), QStringLiteral("67 %")}));
        QCOMPARE(Column(p, 0).last(), QStringLiteral("（位置なし）"));
    }

    void theChartPaintsTheWeakestRadicals()
    {
        TBusyuChart* chart = FWindow->ImgChart;
        // There are fewer bars than the six rows of the table: ひと, for one, has no mistake yet and
        // so gets no bar.
        QCOMPARE(chart->Bars().size(), size_t(4));
        QCOMPARE(chart->Bars().front().Busyu, 85);
        const QImage image = chart->grab().toImage();
        // さんずい: none of 2 fully right, a bar of nothing and its rate in the failed colour.
        const QRect track = chart->BarTrack(0);
        // The track is shrunk by 2 pixels on each side so that its outline isn't taken for a bar.
        // The rate is painted just right of the track, which the next check covers.
        QVERIFY(!HasColour(image, track.adjusted(2, 2, -2, -2), Colour::clOrangeRed));
        QVERIFY(HasColour(image, QRect(track.right() + 1, track.top(), 40, track.height()), Colour::clOrangeRed));
        QVERIFY(!HasColour(image, image.rect(), Colour::clGreen));
        // A radical at the pass line gets a green bar up to it.
        FHistory.push_back(Ans(T0 + 3 * Day, QStringLiteral("休"), 9, 8, false));
        // ひと had one answer, fully right. With one miss and these six it has 7 of 8, about 88 %:
        // weak enough for a bar now, but above the line of 75, so the bar is green.
        for (int i = 0; i < 6; ++i)
            FHistory.push_back(Ans(T0 + 3 * Day + i, QStringLiteral("休"), 9, 9, true));
        // Must be set before the recount, so that the colours and the pass line are taken from it.
        Settings.GokakuLine = 75;
        FWindow->RenewBusyuSeiseki();
        const auto& bars = chart->Bars();
        // Found by radical number, as its place among the bars depends on the rates of the others.
        // The same index then gives its track.
        const auto hito = std::find_if(bars.begin(), bars.end(), [](const TBusyuRow& r) { return r.Busyu == 9; });
        QVERIFY(hito != bars.end());
        const QRect hitoTrack = chart->BarTrack(int(hito - bars.begin()));
        const QImage after = chart->grab().toImage();
        QVERIFY(HasColour(after, QRect(hitoTrack.left() + 2, hitoTrack.top() + 2, 10, 4), Colour::clGreen));
        QCOMPARE(chart->PassLineX(), hitoTrack.left() + hitoTrack.width() * 75 / 100);
    }

    void noWeakRadicalYet()
    {
        // A single answer, fully right, leaves no weak radical and no confused pair, while the
        // table still lists the radical.
        FHistory = {Ans(T0, QStringLiteral("休"), 9, 9, true)};
        FWindow->RenewBusyuSeiseki();
        QVERIFY(FWindow->ImgChart->Bars().empty());
        QCOMPARE(FWindow->BusyuCells().rowCount(), 1);
        QCOMPARE(FWindow->ConfusionCells().rowCount(), 0);
    }

    void exportsTheTableAsShown()
    {
        const QString path = FFolder->path() + QStringLiteral("busyu.csv");
        FSavePaths = {path};
        // Sorted away from the opening order first, so the file shows that it follows the rows as
        // they stand on screen.
        FWindow->StGrdBusyu->sortByColumn(1, Qt::DescendingOrder);
        FWindow->MnuExportBusyu->trigger();
        QVERIFY(FSuggested.first().endsWith(QStringLiteral("/部首別の成績.csv")));
        QCOMPARE(FileBytes(path), CsvBytes(BusyuCsvRows(FWindow->ShownRows(), QTimeZone::utc())));
        // The rates are written as bare numbers, without the % sign of the table, so that a
        // spreadsheet can calculate with them.
        QVERIFY(FileBytes(path).contains(QStringLiteral("\r\n85,さんずい,,2,0,50,50,2026/12/11\r\n").toUtf8()));
    }

    void exportsTheWholeHistoryWhateverTheLevel()
    {
        const QString path = FFolder->path() + QStringLiteral("history.csv");
        FSavePaths = {path};
        // This level would leave only two radicals in the table. The export has to ignore it and
        // write all of FHistory.
        FWindow->CobLevel->setCurrentIndex(FWindow->CobLevel->findData(QStringLiteral("5")));
        FWindow->MnuExportHistory->trigger();
        QCOMPARE(FileBytes(path), CsvBytes(HistoryCsvRows(FHistory, QTimeZone::utc())));
        // Each row ends in CR LF, so this counts the rows and would notice a missing end on the
        // last one.
        QCOMPARE(FileBytes(path).count("\r\n"), 10);
    }

    // The confused pairs and the positions are written as their tables show them.
    void exportsTheSmallTables_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("firstRows");
        QTest::newRow("confused pairs") << 0 << QStringLiteral("取り違えた部首.csv")
            << QStringLiteral("\uFEFF選んだ部首番号,選んだ部首名,正しい部首番号,正しい部首名,回数\r\n"
                              "170,こざとへん,163,おおざと,2\r\n");
        QTest::newRow("positions") << 1 << QStringLiteral("部首の位置ごとの正解率.csv")
            << QStringLiteral("\uFEFF位置,出題数,部首の正解率,部首名の正解率\r\nへん,3,33,67\r\n");
    }
    void exportsTheSmallTables()
    {
        QFETCH(int, table);
        QFETCH(QString, fileName);
        QFETCH(QString, firstRows);
        // A set of boxes of its own, so that shown holds only what this export reports. The save
        // dialog has to be wired to it again.
        ScriptedMessageBoxes boxes;
        answerSaveDialog(boxes);
        const QString path = FFolder->path() + QStringLiteral("table.csv");
        FSavePaths = {path};
        (table == 0 ? FWindow->MnuExportConfusion : FWindow->MnuExportIti)->trigger();
        // The slash makes this the whole file name, so a name with a learner's prefix would not
        // pass.
        QVERIFY(FSuggested.first().endsWith(u'/' + fileName));
        QVERIFY2(FileBytes(path).startsWith(firstRows.toUtf8()), FileBytes(path).constData());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().kind, MsgKind::Plain);
        QVERIFY(boxes.shown.first().text.contains(path));
    }

    // Files are named after the learner who exports them.
    void suggestedNamesCarryTheLearner()
    {
        // No save path is queued, so both exports are cancelled after the suggestion, and neither
        // file can affect the other's name.
        FWindow->FLearnerName = QStringLiteral("taro");
        FWindow->MnuExportBusyu->trigger();
        FWindow->MnuExportHistory->trigger();
        QCOMPARE(FSuggested.size(), 2);
        QVERIFY(FSuggested[0].endsWith(QStringLiteral("/taro_部首別の成績.csv")));
        QVERIFY(FSuggested[1].endsWith(QStringLiteral("/taro_解答の履歴.csv")));
    }

    // A name already taken in the home folder (an earlier export, another
    // learner whose name gives the same file name, a dangling link) is not
    // suggested: the next free numbered name is.
    void suggestedNamesAreFree_data()
    {
        QTest::addColumn<QString>("learner");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("others"); // a folder when ending in /, else a dangling link
        QTest::addColumn<QString>("expected");
        const QString history = QStringLiteral("taro_解答の履歴");
        QTest::newRow("nothing there") << "taro" << QStringList() << QStringList() << history + ".csv";
        QTest::newRow("another table's file") << "taro" << QStringList{"taro_部首別の成績.csv"} << QStringList()
                                              << history + ".csv";
        QTest::newRow("an earlier export") << "taro" << QStringList{history + ".csv"} << QStringList() << history + " (2).csv";
        // The first free number is taken, not the one after the highest: (2) and (4) exist, so (3)
        // is suggested.
        QTest::newRow("two earlier, one gone") << "taro" << QStringList{history + ".csv", history + " (2).csv", history + " (4).csv"}
                                               << QStringList() << history + " (3).csv";
        QTest::newRow("a folder of that name") << "taro" << QStringList() << QStringList{history + ".csv/"} << history + " (2).csv";
        // QFile::exists() follows a link and answers false when its target is missing, so the link
        // itself has to be noticed for this name to count as taken.
        QTest::newRow("a dangling link") << "taro" << QStringList() << QStringList{history + ".csv"} << history + " (2).csv";
        // A slash can't stand in a file name and becomes an underscore, so the learners a/b and
        // a_b come to the same name.
        QTest::newRow("a/b after a_b") << "a/b" << QStringList{"a_b_解答の履歴.csv"} << QStringList() << "a_b_解答の履歴 (2).csv";
        // An empty learner name gives neither a prefix nor an underscore.
        QTest::newRow("a guest") << "" << QStringList{"解答の履歴.csv"} << QStringList() << "解答の履歴 (2).csv";
    }
    void suggestedNamesAreFree()
    {
        QFETCH(QString, learner);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, others);
        QFETCH(QString, expected);
        const QDir home(FHome->path());
        for (const QString& name : taken) {
            // Opening for writing is enough to create the file, and f closes it at the end of each
            // round.
            QFile f(home.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (const QString& name : others) {
            if (name.endsWith(u'/'))
                QVERIFY(home.mkdir(name.chopped(1)));
            else
                QVERIFY(QFile::link(home.filePath(QStringLiteral("nowhere")), home.filePath(name)));
        }
        FWindow->FLearnerName = learner;
        FWindow->MnuExportHistory->trigger();
        // Compares the whole list, so the dialog must also have been asked exactly once.
        QCOMPARE(FSuggested, QStringList{home.filePath(expected)});
    }

    // Each table sorts by a click on a column title.
    void theSmallTablesSort()
    {
        QHeaderView* header = FWindow->StGrdIti->horizontalHeader();
        const int column = 2; // 部首の正解率, the weakest first
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        // へん stands at 33 %, so the two before it are no better, and the row without a position
        // stays last.
        QCOMPARE(Column(FWindow->ItiCells(), 0),
                 (QStringList{QStringLiteral("つくり"), QStringLiteral("かんむり"), QStringLiteral("へん"),
                              QStringLiteral("（位置なし）")}));
        header = FWindow->StGrdConfusion->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        // A column of radicals sorts by number here too: 85, 163, 170.
        QCOMPARE(Column(FWindow->ConfusionCells(), 1),
                 (QStringList{QStringLiteral("さんずい"), QStringLiteral("おおざと"), QStringLiteral("こざとへん")}));
    }

    // Answers of 「間違えた問題をもう一度」 are left out, and the window says so.
    void reviewsAreLeftOutAndTold()
    {
        // isHidden() tells whether the label itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(FWindow->LblReviews->isHidden());
        THistoryAnswer review = Ans(T0 + 600, QStringLiteral("池"), 85, 85, true);
        review.Review = true;
        FHistory.push_back(review);
        FWindow->RenewBusyuSeiseki();
        QVERIFY(!FWindow->LblReviews->isHidden());
        QCOMPARE(FWindow->LblReviews->text(), LearningText::ReviewsNotCounted.arg(1));
        // The review was a right answer for さんずい, yet its count stays at the 2 of the fixed
        // history.
        QCOMPARE(Row(FWindow->BusyuCells(), 1).at(1), QStringLiteral("2"));
    }

    // Answers rolled over into the summary are counted with the others.
    void theSummaryCounts()
    {
        THistorySummary summary;
        summary.Add({Ans(T0 - Day, QStringLiteral("池"), 85, 85, true), Ans(T0 - Day, QStringLiteral("池"), 85, 85, true)});
        FWindow->FSummary = [&summary]() -> const THistorySummary& { return summary; };
        FWindow->RenewBusyuSeiseki();
        // Two right answers from the summary join the two in the history: 2 of 4 fully right is 50
        // %, and 3 of 4 is 75 % for radical and name. The date stays, as the summary's answers are
        // a day older than T0.
        QCOMPARE(Row(FWindow->BusyuCells(), 1),
                 (QStringList{QStringLiteral("さんずい"), QStringLiteral("4"), QStringLiteral("50 %"),
                              QStringLiteral("75 %"), QStringLiteral("75 %"), QStringLiteral("2026/12/11")}));
    }

    void cancelWritesNothing()
    {
        // No path is queued, so the dialog is asked once and answers as if cancelled.
        FWindow->MnuExportHistory->trigger();
        QCOMPARE(FSuggested.size(), 1);
        QCOMPARE(QDir(FFolder->path()).entryList({QStringLiteral("*.csv")}).size(), 0);
    }

    void aFailedExportIsReported()
    {
        ScriptedMessageBoxes boxes;
        answerSaveDialog(boxes);
        // The folders on the way don't exist, so the file can't be created. The failure has to end
        // in a single error box and not escape from the menu action.
        FSavePaths = {FFolder->path() + QStringLiteral("no/such/folder/x.csv")};
        FWindow->MnuExportBusyu->trigger();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().kind, MsgKind::Error);
    }

    void closes()
    {
        QTest::mouseClick(FWindow->BtnClose, Qt::LeftButton);
        // The window is owned by FWindow, so closing may only hide it. If it deleted itself, this
        // call and cleanup() would use a dead object.
        QVERIFY(!FWindow->isVisible());
    }
};

// Widgets need a QApplication, which this main creates; the guiless variant would not do.
QTEST_MAIN(TstFrmBusyuSeiseki)
#include "tst_frm_busyuseiseki.moc"
