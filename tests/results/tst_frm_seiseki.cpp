// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/Fonts.h"
#include "common/ProgramFolder.h"
#include "common/QtMessageBoxes.h"
#include "common/AppEvents.h"
#include "results/SeisekiGraphView.h"
#include "results/SeisekiGrid.h"
#include "results/SeisekiTexts.h"
#include "results/TFrmSeiseki.h"
#include "settings/Settings.h"
#include "SeisekiFixtures.h"
#include "support/RealMessageBox.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/UnitCode.h"
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

using IntList = QList<int>;

// A user file in memory that the window loads from and deletes in.
struct FakeUserFile {
    QStringList records;
    QStringList loadedFor;
    QStringList deletedFor;
    bool failDelete = false;

    void attach(TFrmSeiseki& w)
    {
        w.FLoadSeiseki = [this](const QString& user) {
            loadedFor.append(user);
            return UserText(records);
        };
        w.FDeleteSeiseki = [this](const QString& user) {
            if (failDelete)
                throw AppError(QStringLiteral("ファイルに書き込めません: x"));
            deletedFor.append(user);
            records.clear();
        };
    }
};

static bool HasColour(const QImage& image, const QColor& c)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == c)
                return true;
    return false;
}

// Text is antialiased: its colour is that of the pixel farthest from the
// white fill.
static QColor Ink(const QImage& image)
{
    QColor ink = Qt::white;
    int farthest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = (255 - c.red()) + (255 - c.green()) + (255 - c.blue());
            if (d > farthest) {
                farthest = d;
                ink = c;
            }
        }
    return ink;
}

static bool Near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 24 && qAbs(a.green() - b.green()) <= 24
        && qAbs(a.blue() - b.blue()) <= 24;
}

class TstFrmSeiseki : public QObject {
    Q_OBJECT

    std::unique_ptr<TFrmSeiseki> FWindow;
    FakeUserFile FFile;

    TFrmSeiseki& open(const QStringList& records)
    {
        FFile = FakeUserFile{};
        FFile.records = records;
        FWindow = std::make_unique<TFrmSeiseki>();
        FFile.attach(*FWindow);
        SeisekiOpen = true;
        FWindow->show();
        return *FWindow;
    }

    QImage grabGridCell(TFrmSeiseki& w, int col, int row)
    {
        QWidget* surface = row == 0 ? static_cast<QWidget*>(w.StGrdSeiseki->horizontalHeader())
                                    : w.StGrdSeiseki->viewport();
        return surface->grab(w.StGrdSeiseki->CellRect(col, row)).toImage();
    }

private slots:
    // The program's own faces, not whatever the system picks for their names.
    void initTestCase() { InstallFontSubstitutions(); }

    void init()
    {
        ResetProgramState();
        LogonUserName = QStringLiteral("taro");
    }
    void cleanup() { FWindow.reset(); }

    void captions_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("full name") << "山田太郎" << "山田太郎 さんの成績";
        QTest::newRow("user name") << "" << "taro さんの成績";
    }
    void captions()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, caption);
        Settings.FullName = fullName;
        TFrmSeiseki& w = open({});
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.LblSeiseki->text(), caption);
        QCOMPARE(FFile.loadedFor, QStringList{"taro"});
        QCOMPARE(w.StGrdSeiseki->Cells(2, 0), QStringLiteral("正解数"));
    }

    void layoutAndAnchors()
    {
        TFrmSeiseki& w = open({});
        QCOMPARE(w.centralWidget()->size(), QSize(734, 491));
        QCOMPARE(w.StGrdSeiseki->geometry(), QRect(4, 37, 430, 450));
        QCOMPARE(w.ScrSeiseki->geometry(), QRect(448, 37, 285, 450));
        QCOMPARE(w.BtnRenew->geometry(), QRect(536, 7, 72, 25));
        QCOMPARE(w.BtnClose->geometry(), QRect(640, 7, 72, 25));
        QCOMPARE(w.LblSeiseki->pos(), QPoint(16, 12));
        w.resize(w.width() + 100, w.height() + 60);
        QCoreApplication::processEvents();
        QCOMPARE(w.StGrdSeiseki->geometry(), QRect(4, 37, 430, 510));
        QCOMPARE(w.ScrSeiseki->geometry(), QRect(448, 37, 385, 510));
        QCOMPARE(w.BtnRenew->geometry(), QRect(636, 7, 72, 25));
        QCOMPARE(w.BtnClose->geometry(), QRect(740, 7, 72, 25));
        QCOMPARE(w.BtnRenew->text(), QStringLiteral("更新"));
        QCOMPARE(w.BtnClose->text(), QStringLiteral("閉じる"));
    }

    void menu()
    {
        TFrmSeiseki& w = open({});
        QCOMPARE(w.MnuFile->title(), QStringLiteral("ファイル(&F)"));
        QStringList captions;
        for (QAction* a : w.MnuFile->actions())
            captions.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, QStringList({"データの更新(&N)", "データの削除(&D)", "-", "表を印刷(&T)",
                                        "グラフを印刷(&G)", "プリンターの設定(&R)", "-", "部首別の成績(&B)",
                                        "書き出す(&E)...", "-", "閉じる(&X)"}));
    }

    // 部首別の成績 opens the statistics over this window.
    void busyuSeisekiOpensOverTheWindow()
    {
        QList<QWidget*> parents;
        TFrmSeiseki& w = open({});
        connect(&w, &TFrmSeiseki::BusyuSeisekiRequested, this, [&parents](QWidget* window) { parents.append(window); });
        w.MnuFileBusyuSeiseki->trigger();
        QCOMPARE(parents, QList<QWidget*>{&w});
    }

    // 書き出す writes the records the table shows, as the CSV rows of the
    // table; records the quiz added since the last 更新 wait for it.
    void exportWritesTheTableAsShown_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "taro" << "taro_成績.csv";
        QTest::newRow("name that would leave the folder") << "../a/b:c" << ".._a_b_c_成績.csv";
        QTest::newRow("a guest: no name") << "" << "成績.csv";
    }
    void exportWritesTheTableAsShown()
    {
        QFETCH(QString, user);
        QFETCH(QString, fileName);
        LogonUserName = user;
        QTemporaryDir dir;
        // An empty home: the suggestion skips names taken there, so a real
        // home holding such a file must not change it.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(dir.path()));
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
        const QString path = dir.filePath("records.csv");
        QStringList suggested;
        QList<QWidget*> parents;
        TFrmSeiseki& w = open({"70,7,10,-,6,d1", "abc,1,10,-,6,d2", "45,9,20,2,2-,d3"});
        ScriptedMessageBoxes boxes;
        boxes.saveCsvDialog = [&](QWidget* parent, const QString& suggestion) {
            parents.append(parent);
            suggested.append(suggestion);
            return path;
        };
        FFile.records.append("100,10,10,-,5,d4");
        w.MnuFileExport->trigger();
        // The learner is told where the file went.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().kind, MsgKind::Plain);
        QVERIFY(boxes.shown.first().text.contains(path));
        QCOMPARE(parents, QList<QWidget*>{&w});
        QCOMPARE(suggested, QStringList{QDir::homePath() + u'/' + fileName});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("回,正解率,正解数,出題数,級の頻度,級,日付\r\n"
                                                                 "1,70,7,10,-,6,d1\r\n"
                                                                 "2,abc,1,10,-,6,d2\r\n"
                                                                 "3,45,9,20,2,2-,d3\r\n")
                                                      .toUtf8());
    }

    void exportCancelledWritesNothing()
    {
        ScriptedMessageBoxes boxes;
        QTemporaryDir dir;
        int asked = 0;
        TFrmSeiseki& w = open(ManyRecords(3));
        boxes.saveCsvDialog = [&asked](QWidget*, const QString&) {
            ++asked;
            return QString();
        };
        w.MnuFileExport->trigger();
        QCOMPARE(asked, 1);
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(boxes.shown.isEmpty());
    }

    // A file that cannot be written is reported in an error box.
    void exportFailureIsReported()
    {
        ScriptedMessageBoxes boxes;
        QTemporaryDir dir;
        TFrmSeiseki& w = open(ManyRecords(3));
        boxes.saveCsvDialog = [&dir](QWidget*, const QString&) { return dir.filePath("no/such/folder/x.csv"); };
        w.MnuFileExport->trigger();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().kind, MsgKind::Error);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // "更新" brings records added meanwhile; the graph follows the width.
    void renewFollowsTheRecords()
    {
        TFrmSeiseki& w = open(ManyRecords(3));
        QCOMPARE(w.StGrdSeiseki->RowCount(), 4);
        QCOMPARE(w.ImgGraph->width(), 690);
        FFile.records = ManyRecords(25);
        QTest::mouseClick(w.BtnRenew, Qt::LeftButton);
        QCOMPARE(w.StGrdSeiseki->RowCount(), 26);
        QCOMPARE(w.StGrdSeiseki->Cells(0, 25), QStringLiteral("25"));
        QCOMPARE(w.ImgGraph->width(), 1440);
        QCOMPARE(w.ImgGraph->Page().R, 1400);
        FFile.records = ManyRecords(11);
        w.MnuDataRenew->trigger();
        QCOMPARE(w.ImgGraph->width(), 740);
        QCOMPARE(FFile.loadedFor.size(), 3);
        // the whole graph, legend included, lies on the surface
        QVERIFY(w.ImgGraph->height() > 1000);
        QCOMPARE(w.ScrSeiseki->horizontalScrollBar()->maximum(), 740 - w.ScrSeiseki->viewport()->width());
    }

    // The window's graph shows the pass line of the settings, as it is when
    // the records are loaded.
    void graphShowsThePassLine()
    {
        Settings.GokakuLine = 60;
        TFrmSeiseki& w = open(ManyRecords(3));
        QCOMPARE(w.ImgGraph->GokakuLine(), 60);
        const QImage image = w.ImgGraph->grab().toImage();
        const GraphPage& g = w.ImgGraph->Page();
        int green = 0;
        for (int x = g.s.L + 2; x < g.R; ++x)
            green += image.pixelColor(x, g.pointAt(1, 60).y()) == QColor(0, 128, 0) ? 1 : 0;
        QVERIFY2(green > (g.R - g.s.L) / 3, qPrintable(QString::number(green)));
        Settings.GokakuLine = 80;
        QTest::mouseClick(w.BtnRenew, Qt::LeftButton);
        QCOMPARE(w.ImgGraph->GokakuLine(), 80);
    }

    // A load that failed (already reported by the loader) leaves the header
    // row alone and the empty frame with the attempt axis from 1 to 10.
    void loadFailed()
    {
        ScriptedMessageBoxes boxes;
        FWindow = std::make_unique<TFrmSeiseki>();
        FFile.attach(*FWindow);
        FWindow->FLoadSeiseki = [](const QString&) { return QString(); };
        FWindow->show();
        TFrmSeiseki& w = *FWindow;
        QCOMPARE(w.StGrdSeiseki->RowCount(), 1);
        QCOMPARE(w.ImgGraph->width(), 690);
        QCOMPARE(w.ImgGraph->Page().tickCount(), 10);
        QVERIFY(!w.ImgGraph->IsCleared());
        for (const QList<GraphPoint>& line : w.ImgGraph->Points().levels)
            QVERIFY(line.isEmpty());
        QVERIFY(boxes.shown.isEmpty());
    }

    // A damaged record: the table shows it as it stands, the graph reports
    // it once per load and keeps what it plotted; repainting raises nothing.
    void damagedRecord()
    {
        ScriptedMessageBoxes boxes;
        TFrmSeiseki& w = open({"70,7,10,-,6,d1", "abc,1,10,-,6,d2", "", "90,9,10,-,5,d4"});
        QCOMPARE(boxes.texts(), QStringList{SeisekiText::GraphDamaged});
        QCOMPARE(boxes.shown.at(0).kind, MsgKind::Error);
        QCOMPARE(w.StGrdSeiseki->RowCount(), 5);
        QCOMPARE(w.StGrdSeiseki->Cells(1, 2), QStringLiteral("abc %"));
        QCOMPARE(w.StGrdSeiseki->Cells(6, 4), QStringLiteral("d4"));
        QCOMPARE(w.ImgGraph->Points().rates(0), IntList{70});
        w.StGrdSeiseki->viewport()->grab();
        w.ImgGraph->grab();
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(Near(Ink(grabGridCell(w, 1, 2)), QColor(0, 0, 0)));
        QVERIFY(Near(Ink(grabGridCell(w, 1, 1)), QColor(0, 128, 0)));
    }

    // The grid paints through the cell rule.
    void gridPaintsTheCellRule()
    {
        Settings.GokakuLine = 70;
        TFrmSeiseki& w = open({"70,7,10,-,6,d1", "69,6,10,-,2-,d2"});
        QVERIFY(Near(Ink(grabGridCell(w, 1, 1)), QColor(0, 128, 0)));
        QVERIFY(Near(Ink(grabGridCell(w, 1, 2)), QColor(255, 69, 0)));
        QVERIFY(Near(Ink(grabGridCell(w, 2, 2)), QColor(0, 0, 0)));
        const QImage header = grabGridCell(w, 3, 0);
        QCOMPARE(header.pixelColor(1, 1), QColor(255, 255, 224));
        QCOMPARE(grabGridCell(w, 6, 1).pixelColor(1, 1), QColor(255, 255, 255));
        QCOMPARE(w.StGrdSeiseki->CellRect(0, 1).size(), QSize(55, 25));
        QCOMPARE(w.StGrdSeiseki->CellRect(6, 0).size(), QSize(73, 25));
    }

    // Every cell shows its whole text: measured in the font each cell is
    // painted with, against the cell the grid gives it less the inset on
    // both sides. Record cells are also measured with the widest text the
    // program writes into their column.
    void everyCellShowsItsWholeText()
    {
        TFrmSeiseki& w = open({QStringLiteral("100,100,100,10,2-,2026/12/16"),
                               QStringLiteral("5,1,20,-,6,2026/1/5")});
        QStringList tooWide;
        QSet<QPair<int, int>> painted;
        const TSeisekiGrid::DrawCell paintCell = w.StGrdSeiseki->OnDrawCell;
        w.StGrdSeiseki->OnDrawCell = [&](QPainter& p, int col, int row, const QRect& cell) {
            const QFontMetrics fm = p.fontMetrics();
            QStringList texts{w.StGrdSeiseki->Cells(col, row)};
            if (row > 0)
                texts.append(WidestRecordCells(fm).at(col));
            for (const QString& text : texts)
                if (fm.horizontalAdvance(text) > cell.width() - 2 * SeisekiCellInset)
                    tooWide.append(QStringLiteral("%1 (%2 > %3)").arg(text).arg(fm.horizontalAdvance(text))
                                       .arg(cell.width() - 2 * SeisekiCellInset));
            painted.insert({col, row});
            paintCell(p, col, row, cell);
        };
        w.StGrdSeiseki->horizontalHeader()->grab();
        w.StGrdSeiseki->viewport()->grab();
        QCOMPARE(painted.size(), SeisekiColumnCount * 3);
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QStringLiteral(", "))));
    }

    // The box says what stays, and キャンセル is its default.
    void deleteCancelled()
    {
        ScriptedMessageBoxes boxes;
        boxes.answer(MsgAnswer::Cancel);
        TFrmSeiseki& w = open(ManyRecords(3));
        w.MnuDataDelete->trigger();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.at(0).kind, MsgKind::Warning);
        QCOMPARE(boxes.shown.at(0).text,
                 QStringLiteral("成績データを削除しますか\n（解答の履歴と「部首別の成績」は消えません）"));
        QCOMPARE(boxes.shown.at(0).buttons, MsgButtons::OkCancel);
        QCOMPARE(boxes.shown.at(0).byDefault, MsgDefault::Second);
        QVERIFY(FFile.deletedFor.isEmpty());
        QCOMPARE(w.StGrdSeiseki->RowCount(), 4);
        QVERIFY(!w.ImgGraph->IsCleared());
    }

    void deleteConfirmed()
    {
        ScriptedMessageBoxes boxes;
        boxes.answer(MsgAnswer::Ok);
        boxes.answer(MsgAnswer::Cancel);
        int historyDeleted = 0;
        TFrmSeiseki& w = open(ManyRecords(30));
        connect(&w, &TFrmSeiseki::HistoryDeletionRequested, this, [&] { ++historyDeleted; });
        w.MnuDataDelete->trigger();
        QCOMPARE(FFile.deletedFor, QStringList{"taro"});
        // The history is a second question of its own, キャンセル by default.
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(boxes.shown.at(1).text, SeisekiText::AskDeleteHistory);
        QCOMPARE(boxes.shown.at(1).buttons, MsgButtons::OkCancel);
        QCOMPARE(boxes.shown.at(1).byDefault, MsgDefault::Second);
        QCOMPARE(historyDeleted, 0);
        QCOMPARE(w.StGrdSeiseki->RowCount(), 1);
        QVERIFY(w.ImgGraph->IsCleared());
        const QImage blank = w.ImgGraph->grab().toImage();
        QVERIFY(!HasColour(blank, QColor(0, 0, 0)));
        // the next reload draws the empty frame
        w.MnuDataRenew->trigger();
        QVERIFY(!w.ImgGraph->IsCleared());
        QCOMPARE(w.ImgGraph->width(), 690);
        QVERIFY(HasColour(w.ImgGraph->grab().toImage(), QColor(0, 0, 0)));
    }

    // データの削除 with the keyboard, in the real boxes: Enter or Esc in
    // either box deletes nothing more; the history goes only when its own
    // question is answered OK as well.
    void deleteWithTheKeyboard_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("recordsDeleted");
        QTest::addColumn<bool>("historyDeleted");
        QTest::newRow("Enter") << "enter" << "" << false << false;
        QTest::newRow("Esc") << "esc" << "" << false << false;
        QTest::newRow("OK, then Enter") << "ok" << "enter" << true << false;
        QTest::newRow("OK, then Esc") << "ok" << "esc" << true << false;
        QTest::newRow("OK, then OK") << "ok" << "ok" << true << true;
    }
    void deleteWithTheKeyboard()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, recordsDeleted);
        QFETCH(bool, historyDeleted);
        int historyDeletions = 0;
        TFrmSeiseki& w = open(ManyRecords(15));
        connect(&w, &TFrmSeiseki::HistoryDeletionRequested, this, [&] { ++historyDeletions; });
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QtMessageBoxes real;
        setMessageBoxes(&real);
        QStringList defaults;
        // Keys to each box in turn: Enter, Esc, or Tab to OK and Space on it.
        QStringList keys{first};
        if (!second.isEmpty())
            keys.append(second);
        std::function<void(QMessageBox&)> answer = [&](QMessageBox& box) {
            const auto close = qScopeGuard([&box] {
                if (box.isVisible())
                    box.done(0);
            });
            defaults.append(box.defaultButton()->text());
            const QString k = keys.takeFirst();
            if (k == "enter")
                QTest::keyClick(box.windowHandle(), Qt::Key_Return);
            else if (k == "esc")
                QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
            else {
                for (int tab = 0; tab < 3 && box.focusWidget()->property("text") != "OK"; ++tab)
                    QTest::keyClick(box.windowHandle(), Qt::Key_Tab);
                QTest::keyClick(box.windowHandle(), Qt::Key_Space);
            }
            QTRY_VERIFY(!box.isVisible());
            if (!keys.isEmpty())
                WhenMessageBoxShows(answer);
        };
        WhenMessageBoxShows(answer);
        w.MnuDataDelete->trigger();
        QTRY_COMPARE(defaults.size(), second.isEmpty() ? 1 : 2);
        setMessageBoxes(nullptr);
        QCOMPARE(defaults, QStringList(defaults.size(), QStringLiteral("キャンセル")));
        QCOMPARE(FFile.deletedFor.size(), recordsDeleted ? 1 : 0);
        QCOMPARE(w.StGrdSeiseki->RowCount(), recordsDeleted ? 1 : 16);
        QCOMPARE(historyDeletions, historyDeleted ? 1 : 0);
    }

    // A failed deletion reaches the general error report; nothing reloads.
    void deleteFails()
    {
        ScriptedMessageBoxes boxes;
        boxes.answer(MsgAnswer::Ok);
        TFrmSeiseki& w = open(ManyRecords(3));
        FFile.failDelete = true;
        w.MnuDataDelete->trigger();
        QCOMPARE(boxes.texts().last(), QStringLiteral("ファイルに書き込めません: x"));
        QCOMPARE(FFile.loadedFor.size(), 1);
        QCOMPARE(w.StGrdSeiseki->RowCount(), 4);
        QVERIFY(!w.ImgGraph->IsCleared());
    }

    void closeDisposes()
    {
        open({});
        QPointer<TFrmSeiseki> w = FWindow.release();
        QTest::mouseClick(w->BtnClose, Qt::LeftButton);
        QVERIFY(!SeisekiOpen);
        QVERIFY(w);  // gone once the handler has returned
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    void titleBarCloseOnlyHides()
    {
        TFrmSeiseki& w = open({});
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        QVERIFY(SeisekiOpen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(FWindow);
        // shown again, it loads again
        w.show();
        QCOMPARE(FFile.loadedFor.size(), 2);
    }

    // The window's print runs the job with the dialog's copies itself and
    // leaves the printer at one copy.
    void printTableThroughTheWindow()
    {
        QTemporaryDir dir;
        TFrmSeiseki& w = open(ManyRecords(3));
        const QString path = dir.filePath("t.pdf");
        ScriptedMessageBoxes boxes;
        boxes.printDialog = [&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setCopyCount(3);
            printer.setCollateCopies(false);
            return true;
        };
        w.MnuFileTable->trigger();
        QCOMPARE(w.LastPrint().pages, IntList({1, 1, 1}));
        QCOMPARE(w.Printer().copyCount(), 1);
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void printCancelledPrintsNothing()
    {
        TFrmSeiseki& w = open(ManyRecords(3));
        int asked = 0;
        ScriptedMessageBoxes boxes;
        boxes.printDialog = [&](QPrinter&, QWidget*) { ++asked; return false; };
        w.MnuFileGraph->trigger();
        w.MnuFileTable->trigger();
        QCOMPARE(asked, 2);
        QVERIFY(w.LastPrint().pages.isEmpty());
        QCOMPARE(FFile.loadedFor.size(), 1);  // the graph print loads only after the dialog
    }

    void printGraphLoadsAfresh()
    {
        QTemporaryDir dir;
        TFrmSeiseki& w = open(ManyRecords(3));
        ScriptedMessageBoxes boxes;
        boxes.printDialog = [&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("g.pdf"));
            return true;
        };
        w.MnuFileGraph->trigger();
        QCOMPARE(FFile.loadedFor.size(), 2);
        QCOMPARE(w.LastPrint().pages, IntList{1});
    }

    // With the real user file: records added by finished sets appear, and
    // the deletion keeps the name and password lines only.
    void realUserFile()
    {
        QTemporaryDir dir;
        Settings.UserPath = dir.path() + QStringLiteral("/");
        SetProgramFolderForTesting(dir.path() + QStringLiteral("/"));
        CreateUserFile(QStringLiteral("taro"), QStringLiteral("pass1"));
        AddSeiseki(QStringLiteral("taro"), 7, 10, QStringLiteral("-"), QStringLiteral("6"));
        AddSeiseki(QStringLiteral("taro"), 17, 20, QStringLiteral("3"), QStringLiteral("2-"));
        ScriptedMessageBoxes boxes;
        boxes.answer(MsgAnswer::Ok);
        FWindow = std::make_unique<TFrmSeiseki>();
        boxes.printDialog = [](QPrinter&, QWidget*) { return false; };
        FWindow->show();
        TFrmSeiseki& w = *FWindow;
        QCOMPARE(w.StGrdSeiseki->RowCount(), 3);
        QCOMPARE(w.StGrdSeiseki->Cells(1, 1), QStringLiteral("70 %"));
        QCOMPARE(w.StGrdSeiseki->Cells(5, 2), QStringLiteral("2-"));
        QCOMPARE(w.ImgGraph->Points().rates(4), IntList{85});
        AddSeiseki(QStringLiteral("taro"), 5, 10, QStringLiteral("-"), QStringLiteral("5"));
        QCOMPARE(w.StGrdSeiseki->RowCount(), 3);
        QTest::mouseClick(w.BtnRenew, Qt::LeftButton);
        QCOMPARE(w.StGrdSeiseki->RowCount(), 4);
        w.MnuDataDelete->trigger();
        QCOMPARE(w.StGrdSeiseki->RowCount(), 1);
        QCOMPARE(CountSeiseki(LoadSeiseki(QStringLiteral("taro"))), 0);
        QVERIFY(CheckPassword(QStringLiteral("taro"), QStringLiteral("pass1")));
        QCOMPARE(boxes.texts(), (QStringList{SeisekiText::AskDelete + u'\n' + SeisekiText::DeleteKeepsHistory,
                                             SeisekiText::AskDeleteHistory}));
    }

    // A user file missing from the user folder: after its warning the
    // window shows where the folder is set, and stays empty.
    void missingUserFileShowsWhereTheFolderIsSet()
    {
        QTemporaryDir dir;
        Settings.UserPath = dir.path() + QStringLiteral("/");
        SetProgramFolderForTesting(Settings.UserPath);
        ScriptedMessageBoxes boxes;
        QList<qsizetype> boxesBeforePage2;
        connect(&AppEvents(), &TAppEvents::SetupRequested, this, [&](SetupPage page) {
            if (page == SetupPage::Env)
                boxesBeforePage2.append(boxes.shown.size());
        });
        FWindow = std::make_unique<TFrmSeiseki>();
        FWindow->show();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("ユーザーデータのファイルが見つかりません。成績の読み込みを中止します。")});
        QCOMPARE(boxesBeforePage2, QList<qsizetype>{1});
        QCOMPARE(FWindow->StGrdSeiseki->RowCount(), 1);
    }

    // A long job shows its progress; the box's 中止 stops it before the next
    // page, and the file printed to keeps what it held: nothing is reported
    // as printed and no message follows the user's own stop.
    void printStoppedFromTheProgressBox()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.pdf");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the table printed last week");
        }
        ScriptedMessageBoxes boxes;
        TFrmSeiseki& w = open(ManyRecords(3));
        w.FPrintProgressDelay = 0;
        boxes.printDialog = [&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setCopyCount(10);
            return true;
        };
        // The user presses 中止 once the box shows three pages done.
        bool seen = false;
        QTimer user;
        user.setInterval(0);
        connect(&user, &QTimer::timeout, this, [&] {
            auto* box = w.findChild<QProgressDialog*>(QStringLiteral("PrnProgress"));
            if (!box || !box->isVisible() || box->value() != 3)
                return;
            seen = true;
            QVERIFY(box->isModal());
            QVERIFY(box->labelText().contains(QStringLiteral("3 / 10")));
            QPushButton* stop = box->findChild<QPushButton*>();
            QCOMPARE(stop->text(), SeisekiText::PrintStop);
            QTest::mouseClick(stop, Qt::LeftButton);
            user.stop();
        });
        user.start();
        w.MnuFileTable->trigger();
        QVERIFY(seen);
        QVERIFY(w.LastPrint().stopped);
        QVERIFY(!w.LastPrint().printed());
        QCOMPARE(w.LastPrint().pages, IntList({1, 1, 1}));
        QCOMPARE(boxes.texts(), QStringList());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the table printed last week"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.pdf"});
    }

    // F5 reloads, Ctrl+P prints the part with the focus, F1 opens the help,
    // Ctrl+W closes; the menu shows them.
    void shortcuts()
    {
        int helpShown = 0;
        connect(&AppEvents(), &TAppEvents::HelpRequested, this, [&] { ++helpShown; });
        TFrmSeiseki& w = open(ManyRecords(3));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.MnuDataRenew->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(w.MnuFileEnd->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));

        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(FFile.loadedFor.size(), 2);
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(helpShown, 1);

        QStringList printed;
        ScriptedMessageBoxes boxes;
        boxes.printDialog = [&](QPrinter&, QWidget*) { return false; };
        connect(w.MnuFileTable, &QAction::triggered, this, [&] { printed.append("table"); });
        connect(w.MnuFileGraph, &QAction::triggered, this, [&] { printed.append("graph"); });
        w.StGrdSeiseki->setFocus();
        QCOMPARE(w.MnuFileTable->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QVERIFY(w.MnuFileGraph->shortcut().isEmpty());
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        w.ScrSeiseki->setFocus();
        QCOMPARE(w.MnuFileGraph->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QVERIFY(w.MnuFileTable->shortcut().isEmpty());
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printed, QStringList({"table", "graph"}));

        QPointer<TFrmSeiseki> alive(&w);
        QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!SeisekiOpen);
        QTRY_VERIFY(!alive);
        FWindow.release();
    }

    // While a modal box is open over the window, its keys do nothing.
    void shortcutsWaitForAModalBox()
    {
        int helpShown = 0;
        connect(&AppEvents(), &TAppEvents::HelpRequested, this, [&] { ++helpShown; });
        TFrmSeiseki& w = open(ManyRecords(3));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        int asked = 0;
        ScriptedMessageBoxes boxes;
        boxes.printDialog = [&](QPrinter&, QWidget*) { ++asked; return false; };
        QDialog box(&w);
        box.setWindowModality(Qt::ApplicationModal);
        box.open();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        for (const QKeyCombination key : {QKeyCombination(Qt::Key_F5), QKeyCombination(Qt::Key_F1),
                                          Qt::CTRL | Qt::Key_P, Qt::CTRL | Qt::Key_W})
            QTest::keyClick(&w, key.key(), key.keyboardModifiers());
        QCoreApplication::processEvents();
        QCOMPARE(FFile.loadedFor.size(), 1);
        QCOMPARE(helpShown, 0);
        QCOMPARE(asked, 0);
        QVERIFY(SeisekiOpen);
        box.close();
    }

    void printerSetup()
    {
        TFrmSeiseki& w = open({});
        QPrinter* seen = nullptr;
        ScriptedMessageBoxes boxes;
        boxes.printerSetup = [&](QPrinter& printer, QWidget*) { seen = &printer; return true; };
        w.MnuFilePrinter->trigger();
        QCOMPARE(seen, &w.Printer());
    }
};

QTEST_MAIN(TstFrmSeiseki)
#include "tst_frm_seiseki.moc"
