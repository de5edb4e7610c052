// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program on a 1024×768 screen and, with --scale2, on a
// 1920×1080 screen at scale 2 (960×540 for the windows): each one lies
// within the screen, whole, with room for its title bar and frame above and
// around it, with its buttons on it, and the windows with a 閉じる button
// close with Esc. The offscreen screen is made before the application starts.
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/QtMessageBoxes.h"
#include "common/TextFile.h"
#include "common/WindowLook.h"
#include "learning/LevelMapWindow.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "learning/TFrmLevelMap.h"
#include "quiz/BusyuTable.h"
#include "quiz/TFrmMain.h"
#include "results/TFrmSeiseki.h"
#include "settings/Settings.h"
#include "settings/TFrmHelp.h"
#include "settings/TFrmSetup.h"
#include "support/RealMessageBox.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/TFrmLogon.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include <QHeaderView>
#include <QTableView>
#include <memory>

namespace {

// The screen in device pixels, its scale, and what the windows see of it.
QSize ScreenPixels(1024, 768);
// Whole-number divisor from device pixels to the units the windows are laid out in. main() sets
// it, with SmallScreen, before the application exists, and the tests only read it.
int Scale = 1;
QRect SmallScreen(0, 0, 1024, 768);

// A window system frames a window with a title bar and borders of its own
// pixels; before it has done so the window must leave room for about this.
QMargins FrameRoom()
{
    // Both divisions round up, so the room is never too small: at scale 1 the border is 4 and the
    // title 30, at scale 2 they are 2 and 15.
    const int border = (4 + Scale - 1) / Scale, title = (30 + Scale - 1) / Scale;
    return QMargins(border, title, border, border);
}

using MakeWindow = std::function<QWidget*()>;

// The parts of a window a learner must reach: its buttons and scroll bars.
QStringList partsOffScreen(QWidget* window, const QRect& screen)
{
    QStringList off;
    QList<QWidget*> parts;
    // The search goes through all descendants, so it also returns buttons of windows parented to
    // this one; the loop below drops those.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        parts.append(b);
    for (QScrollBar* s : window->findChildren<QScrollBar*>())
        parts.append(s);
    for (QWidget* w : parts) {
        // Hidden parts, such as a scroll bar that is not needed, have no place to check, and a
        // part of another top-level window is not this window's to answer for.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        // Global coordinates, because a part's own position is relative to its parent and could
        // not be compared with the screen.
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        // The whole rectangle must lie inside: a button with only its last row of pixels below the
        // edge is reported too.
        if (!screen.contains(global))
            off.append(QString("%1 %2 at %3,%4 %5×%6")
                           .arg(w->metaObject()->className(), w->objectName().isEmpty() ? w->accessibleName()
                                                                                       : w->objectName())
                           .arg(global.x()).arg(global.y()).arg(global.width()).arg(global.height()));
    }
    return off;
}

} // namespace

// Lets a std::function be a column of test data, for addColumn and QFETCH below.
Q_DECLARE_METATYPE(MakeWindow)

class TstSmallScreen : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_oldCwd;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    // A member because the windows' FAnswers callbacks hand out a reference to it; it has to
    // outlive every window made here.
    THistoryAnswers m_noAnswers;

    void writeText(const QString& rel, const QString& text)
    {
        QFile f(m_dir.filePath(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    TFrmBusyuSeiseki* statisticsWindow()
    {
        // The caller owns the window. The callback spells out its reference return type, since a
        // deduced one would return a copy and leave the window with a dangling reference.
        auto* w = new TFrmBusyuSeiseki;
        w->FAnswers = [this]() -> const THistoryAnswers& { return m_noAnswers; };
        return w;
    }

    TFrmLevelMap* levelMapWindow()
    {
        TFrmLevelMap* w = NewLevelMapWindow(nullptr);
        // The tests own the window through a smart pointer and look at it after it has closed, so
        // it must not delete itself.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->FAnswers = [this]() -> const THistoryAnswers& { return m_noAnswers; };
        w->ShowLevel(QStringLiteral("6"));
        return w;
    }

    static TFrmSeiseki* resultsWindow()
    {
        auto* w = new TFrmSeiseki;
        // Canned file text in place of a user's file: name, password, then two results, where 70
        // is 7 of 10 in percent and 60 is 6 of 10.
        w->FLoadSeiseki = [](const QString&) {
            return QString("taro\r\npw\r\n70,7,10,-,6,2026/12/14\r\n60,6,10,-,5,2026/12/15\r\n");
        };
        return w;
    }

private slots:
    void initTestCase()
    {
        // Shows that the platform took the configuration written in main(), scale included;
        // otherwise the tests would measure against the wrong screen.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), SmallScreen);
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        for (const char* folder : {"mondai", "busyu"})
            QVERIFY(QDir().mkdir(folder));
        // The sample files agree with one another: 9, 30, 40 and 64 here each have a line in
        // busyu.dat, whose last fields 1 and 3 each have one in iti.dat.
        writeText("mondai/6.dat", "休,9,30,40,64,9\r\n");
        writeText("busyu/busyu.dat", "9,にんべん,1\r\n30,くち,1\r\n40,うかんむり,3\r\n64,てへん,1\r\n");
        writeText("busyu/iti.dat", "1,へん\r\n3,かんむり\r\n");
        writeText("readme.txt", "ほたる君の使い方\r\n");
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    void init()
    {
        ResetProgramState();
        ClearBusyuTables();
        SetProgramFolderForTesting(m_dir.path());
        Settings.MondaiPath = m_dir.filePath("mondai/");
        Settings.BusyuPath = Settings.BusyuItiPath = m_dir.filePath("busyu/");
        LogonUserName = "taro";
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
    }
    void cleanup() { m_boxes.reset(); }

    void everyWindowFits_data()
    {
        // The rows hold functions, not windows: this runs once, before init() has set the paths
        // for a row, so a window must be built only when its row runs.
        QTest::addColumn<MakeWindow>("make");
        QTest::newRow("main") << MakeWindow([] { return new TFrmMain; });
        QTest::newRow("logon") << MakeWindow([] { return new TFrmLogon; });
        QTest::newRow("setup") << MakeWindow([] { return new TFrmSetup(nullptr, SetupPage::Option); });
        QTest::newRow("help") << MakeWindow([] {
            auto* help = new TFrmHelp;
            help->Open();
            return help;
        });
        QTest::newRow("results") << MakeWindow([] { return resultsWindow(); });
        QTest::newRow("statistics") << MakeWindow([this] { return statisticsWindow(); });
        QTest::newRow("level map") << MakeWindow([this] { return levelMapWindow(); });
        QTest::newRow("level map over the main window") << MakeWindow([this] {
            auto* main = new TFrmMain;
            main->show();
            TFrmLevelMap* w = levelMapWindow();
            // Qt::Window keeps it a top-level window although it now has a parent. The test finds
            // the main window again through that parent.
            w->setParent(main, Qt::Window);
            PlaceOver(w, main);
            return w;
        });
        // Over the main window, placed as the program opens it.
        QTest::newRow("statistics over the main window") << MakeWindow([this] {
            auto* main = new TFrmMain;
            main->show();
            TFrmBusyuSeiseki* w = statisticsWindow();
            w->setParent(main, Qt::Window);
            return w;
        });
    }
    void everyWindowFits()
    {
        QFETCH(MakeWindow, make);
        QWidget* made = make();
        // Owns the topmost object only: a parent deletes its child window, so owning both would
        // delete the child twice.
        const std::unique_ptr<QWidget> owner(made->parentWidget() ? made->parentWidget() : made);
        made->show();
        QVERIFY(QTest::qWaitForWindowExposed(made));
        const QRect area = made->screen()->availableGeometry();
        // geometry() leaves out the frame, so its room is added here. At scale 1 a window of
        // 1016×734 at 4,30 just fits: with its frame it is 1024×768 at 0,0.
        const QRect framed = made->geometry().marginsAdded(FrameRoom());
        QVERIFY2(area.contains(framed),
                 qPrintable(QString("%1,%2 %3×%4 with its frame, on %5×%6").arg(framed.x()).arg(framed.y())
                                .arg(framed.width()).arg(framed.height()).arg(area.width()).arg(area.height())));
        const QStringList off = partsOffScreen(made, area);
        QVERIFY2(off.isEmpty(), qPrintable(off.join(", ")));
        // The table per radical shows its columns whole.
        if (auto* statistics = qobject_cast<TFrmBusyuSeiseki*>(made)) {
            const QTableView* table = statistics->StGrdBusyu;
            // A wider header would need sideways scrolling, which the check above lets pass as
            // long as the scroll bar itself is on the screen.
            QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                     qPrintable(QString("%1 > %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width())));
        }
    }

    // The message box, over the widest window.
    void messageBoxFits()
    {
        const std::unique_ptr<TFrmBusyuSeiseki> w(statisticsWindow());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The scripted boxes go first, so that the real ones set next stay in place and a
        // QMessageBox appears.
        m_boxes.reset();
        QtMessageBoxes real;
        setMessageBoxes(&real);
        QRect box;
        // Set up before the warning, which waits until its box is closed. The callback copies the
        // geometry while the box exists, then closes it so that the test goes on.
        WhenMessageBoxShows([&box](QMessageBox& b) {
            box = b.frameGeometry();
            b.done(0);
        });
        ShowWarning("成績データを削除しますか\n（解答の履歴と「部首別の成績」は消えません）");
        // `real` is local to this test, so the program must not keep a pointer to it.
        setMessageBoxes(nullptr);
        // Still empty if the callback never ran, which tells a box that did not appear from one
        // that lies off the screen.
        QVERIFY(!box.isEmpty());
        QVERIFY(SmallScreen.contains(box));
    }

    // Esc closes the results window as its 閉じる does, and the statistics
    // window and the level map as before.
    void escapeClosesTheWindowsWithAClose()
    {
        // This window deletes itself after closing, so a QPointer, which turns null then, watches
        // it; the check below waits because the deletion may come later from the event loop.
        QPointer<TFrmSeiseki> results = resultsWindow();
        // Set by hand, as nothing here opens the window the program's way; Esc must clear it.
        SeisekiOpen = true;
        results->show();
        QVERIFY(QTest::qWaitForWindowActive(results));
        QTest::keyClick(results, Qt::Key_Escape);
        QVERIFY(!SeisekiOpen);
        QTRY_VERIFY(!results);

        const std::unique_ptr<TFrmBusyuSeiseki> statistics(statisticsWindow());
        statistics->show();
        QVERIFY(QTest::qWaitForWindowActive(statistics.get()));
        QTest::keyClick(statistics.get(), Qt::Key_Escape);
        QVERIFY(!statistics->isVisible());

        const std::unique_ptr<TFrmLevelMap> map(levelMapWindow());
        map->show();
        QVERIFY(QTest::qWaitForWindowActive(map.get()));
        QTest::keyClick(map.get(), Qt::Key_Escape);
        QVERIFY(!map->isVisible());
    }
};

// The offscreen screen as a 1024×768 display, before the application opens it.
// --scale2 (not passed on to QtTest): a 1920×1080 screen at scale 2.
int main(int argc, char* argv[])
{
    std::vector<char*> args(argv, argv + argc);
    const auto scale2 = std::find_if(args.begin(), args.end(), [](const char* a) { return std::strcmp(a, "--scale2") == 0; });
    if (scale2 != args.end()) {
        // QtTest would refuse an option it does not know.
        args.erase(scale2);
        ScreenPixels = QSize(1920, 1080);
        Scale = 2;
        // Qt reads this while the application object is built, so it must be set before that.
        qputenv("QT_SCALE_FACTOR", "2");
    }
    SmallScreen = QRect(QPoint(), ScreenPixels / Scale);
    argc = int(args.size());
    // argv ends with a null pointer that argc does not count. data() is taken only after this,
    // since push_back may move the array.
    args.push_back(nullptr);
    argv = args.data();
    QTemporaryDir configDir;
    const QString config = configDir.filePath("screen.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    // The size is in device pixels; Qt applies the scale itself, so 1920×1080 becomes 960×540 for
    // the windows.
    f.write(QString(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                .arg(ScreenPixels.width()).arg(ScreenPixels.height()).toUtf8());
    // Puts the buffered text on disk before the platform plugin reads it.
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TstSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
