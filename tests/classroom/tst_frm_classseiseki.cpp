// SPDX-License-Identifier: GPL-3.0-or-later
// The class window through its own controls: the tables, the period, the
// sort, a learner's results and 「部首別の成績」 (read-only), the CSV files,
// the print, the password reset, and the teacher's password that guards it.
#include "ClassFixtures.h"
#include "classroom/ClassTable.h"
#include "classroom/ClassWindow.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/TFrmClassSeiseki.h"
#include "classroom/TFrmPasswordReset.h"
#include "classroom/TFrmTeacherPassword.h"
#include "classroom/TeacherPassword.h"
#include "common/AppState.h"
#include "common/Fonts.h"
#include "common/Look.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "learning/TFrmLevelMap.h"
#include "results/SeisekiGrid.h"
#include "results/TFrmSeiseki.h"
#include "support/ScriptedMessageBoxes.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace ClassFixture;

namespace {

QStringList Column(const TCellTableModel& model, int column)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.Cell(r, column).Text);
    return out;
}

template <class T>
QList<T*> TopLevel()
{
    QList<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            found.append(t);
    return found;
}

QList<QStringList> ReadCsv(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"),
                                                                                         Qt::SkipEmptyParts))
        rows.append(SplitFields(line));
    return rows;
}

// Answers the dialog that exec() shows next, from inside its event loop.
template <class Dialog>
void WhenDialogShows(std::function<void(Dialog&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenDialogShows<Dialog>(act); // not up yet
            return;
        }
        act(*dialog);
    });
}

} // namespace

class TstFrmClassSeiseki : public QObject {
    Q_OBJECT

    QTemporaryDir m_made; // the class and the installation file, made once
    std::unique_ptr<ScratchFolder> m_folder;
    std::unique_ptr<TFrmClassSeiseki> m_window;
    QString m_savePath;

    void openWindow()
    {
        m_window = std::make_unique<TFrmClassSeiseki>();
        m_window->FNow = [] { return T0; };
        m_window->FZone = Zone;
        m_window->FDataKanzi = [] { return DataKanzi(); };
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->Reading(), ReadingWaitMs);
    }

    void selectLearner(const QString& name)
    {
        const QStringList names = Column(m_window->LearnerCells(), 0);
        const int row = int(names.indexOf(name));
        QVERIFY(row >= 0);
        m_window->StGrdLearners->selectRow(row);
        QCOMPARE(m_window->SelectedLearner()->UserName, name);
    }

private slots:
    void initTestCase()
    {
        InstallFontSubstitutions();
        ScratchFolder folder;
        MakeClass(folder.path());
        SetTeacherPassword("sensei123");
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(folder.path() + name, m_made.filePath(name)));
    }
    void init()
    {
        m_folder = std::make_unique<ScratchFolder>();
        LoadSmallTables();
        BusyuTablesLoaded = true;
        for (const QString& name : QDir(m_made.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(m_made.filePath(name), m_folder->path() + name));
        m_savePath = m_folder->path() + QStringLiteral("export/out.csv");
        QDir().mkpath(m_folder->path() + QStringLiteral("export"));
    }
    void cleanup()
    {
        m_window.reset();
        CloseClassWindow();
        // The windows a test opened (a learner's results, 部首別の成績).
        for (const QPointer<QWidget>& w : [] {
                 QList<QPointer<QWidget>> all;
                 for (QWidget* t : QApplication::topLevelWidgets())
                     all.append(t);
                 return all;
             }())
            if (w && !w->parentWidget())
                delete w.data();
        m_folder.reset();
    }

    void tablesAndPeriod()
    {
        openWindow();
        QCOMPARE(m_window->Period(), TClassPeriod::Month);
        QCOMPARE(Column(m_window->LearnerCells(), 0), (QStringList{"hanako", "Kenta", "locked", "taro"}));
        QCOMPARE(Column(m_window->LearnerCells(), 1), (QStringList{"", "山田 健太", "", ""}));
        QCOMPARE(Column(m_window->LearnerCells(), 4), (QStringList{"0", "3", "1", "4"}));
        QCOMPARE(Column(m_window->NotPractisedCells(), 0), QStringList{"hanako"});
        QCOMPARE(m_window->ProblemCells().rowCount(), 3);
        QCOMPARE(m_window->PgCntClass->tabText(2), ClassText::TabProblems.arg(3));
        QVERIFY(m_window->LblStatus->text().contains(QStringLiteral("4 人")));
        QCOMPARE(m_window->BusyuCells().rowCount(),
                 int(ClassBusyuSeiseki(m_window->Class(), TClassPeriod::Month).Rows.size()));
        QCOMPARE(Column(m_window->KanziCells(), 0).first(), QStringLiteral("郡"));

        m_window->CobPeriod->setCurrentIndex(m_window->CobPeriod->findData(int(TClassPeriod::All)));
        QCOMPARE(Column(m_window->LearnerCells(), 4), (QStringList{"0", "3", "1", "5"}));
        QCOMPARE(m_window->NotPractisedCells().rowCount(), 0);
        m_window->CobPeriod->setCurrentIndex(m_window->CobPeriod->findData(int(TClassPeriod::Week)));
        QCOMPARE(Column(m_window->LearnerCells(), 3), (QStringList{"0", "1", "1", "2"}));
        // The level columns are coloured by the latest rate against the pass line.
        QCOMPARE(m_window->LearnerCells().Cell(3, 6).Color, QColor(Colour::clGreen)); // taro ６級 70/70
    }

    void sortByTheColumnTitles()
    {
        openWindow();
        QHeaderView* header = m_window->StGrdLearners->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(4) + 5, header->height() / 2));
        QCOMPARE(Column(m_window->LearnerCells(), 0), (QStringList{"taro", "Kenta", "locked", "hanako"}));
        m_window->CobPeriod->setCurrentIndex(2);
        QCOMPARE(Column(m_window->LearnerCells(), 0).first(), QStringLiteral("taro")); // the sort stays
    }

    // The pages turn with the usual keys even while a table has the focus,
    // which would otherwise take them to move between its cells.
    void pagesTurnFromATable_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("Ctrl+Tab") << (Qt::CTRL | Qt::Key_Tab) << 1;
        QTest::newRow("Ctrl+PageDown") << (Qt::CTRL | Qt::Key_PageDown) << 1;
        QTest::newRow("Ctrl+Shift+Tab, round to the last") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << 2;
        QTest::newRow("Ctrl+Shift+Tab as Tab") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Tab) << 2;
        QTest::newRow("Ctrl+PageUp, round to the last") << (Qt::CTRL | Qt::Key_PageUp) << 2;
    }
    void pagesTurnFromATable()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(int, page);
        openWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->StGrdLearners->setFocus();
        QTRY_VERIFY(m_window->StGrdLearners->hasFocus());
        QTest::keyClick(m_window->StGrdLearners, key.key(), key.keyboardModifiers());
        QCOMPARE(m_window->PgCntClass->currentIndex(), page);
        // The focus stays where the keyboard can use it.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
    }

    void learnersResultsAreReadOnly()
    {
        openWindow();
        ScriptedMessageBoxes boxes;
        m_window->BtnSeiseki->click();
        QCOMPARE(boxes.texts(), QStringList{ClassText::ChooseLearner});
        QVERIFY(TopLevel<TFrmSeiseki>().isEmpty());

        selectLearner("Kenta");
        m_window->BtnSeiseki->click();
        const QList<TFrmSeiseki*> results = TopLevel<TFrmSeiseki>();
        QCOMPARE(results.size(), 1);
        TFrmSeiseki& seiseki = *results.first();
        QCOMPARE(seiseki.windowTitle(), QStringLiteral("山田 健太 さんの成績"));
        QCOMPARE(seiseki.StGrdSeiseki->RowCount(), 2);
        QVERIFY(!seiseki.MnuDataDelete->isVisible());
        seiseki.MnuDataDelete->trigger(); // even when asked, nothing is deleted
        QCOMPARE(ReadUserFileLines(UserFilePath("Kenta")).size(), 3);
        QVERIFY(!SeisekiOpen);

        seiseki.MnuFileBusyuSeiseki->trigger();
        const QList<TFrmBusyuSeiseki*> busyu = TopLevel<TFrmBusyuSeiseki>();
        QCOMPARE(busyu.size(), 1);
        QVERIFY(busyu.first()->windowTitle().endsWith(QStringLiteral("Kenta")));
        int asked = 0;
        for (const TBusyuRow& r : busyu.first()->ShownRows())
            asked += r.Counts.Asked;
        QCOMPARE(asked, 3); // Kenta's answers, not the session's
        QCOMPARE(boxes.texts(), QStringList{ClassText::ChooseLearner});
    }

    // 級の地図 of a learner: that learner's answers, judged by the class
    // window's clock; nothing is written into the user folder.
    void learnersLevelMap()
    {
        QFile six(m_folder->path() + QStringLiteral("6.dat"));
        QVERIFY(six.open(QIODevice::WriteOnly));
        six.write(QStringLiteral("池,85,30,9,163,85\r\n海,85,30,9,163,85\r\n").toUtf8().prepend("\xEF\xBB\xBF"));
        six.close();
        Settings.MondaiPath = m_folder->path();
        openWindow();
        ScriptedMessageBoxes boxes;
        m_window->BtnLevelMap->click();
        QCOMPARE(boxes.texts(), QStringList{ClassText::ChooseLearner});
        QVERIFY(TopLevel<TFrmLevelMap>().isEmpty());

        const QStringList before = QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden);
        selectLearner("Kenta");
        m_window->BtnLevelMap->click();
        const QList<TFrmLevelMap*> maps = TopLevel<TFrmLevelMap>();
        QCOMPARE(maps.size(), 1);
        const TFrmLevelMap& map = *maps.first();
        QCOMPARE(map.windowTitle(), QStringLiteral("級の地図 － Kenta"));
        QCOMPARE(map.LblCount->text(), QStringLiteral("６級 2字のうち 1字 おぼえた")); // 池, right two days before
        QCOMPARE(map.Map().count(TMapState::Unseen), 1);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
        QCOMPARE(boxes.texts(), QStringList{ClassText::ChooseLearner});
    }

    void exportsNameTheLearners_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("named"); // every row after the titles names a learner
        QTest::addColumn<int>("rows");
        QTest::newRow("learners") << 0 << true << 5;
        QTest::newRow("not practised") << 1 << true << 2;
        QTest::newRow("class per radical") << 2 << false << -1;
        QTest::newRow("each learner per radical") << 3 << true << -1;
        QTest::newRow("kanji missed") << 4 << false << 5;
        QTest::newRow("files not read") << 5 << false << 4;
    }
    void exportsNameTheLearners()
    {
        QFETCH(int, item);
        QFETCH(bool, named);
        QFETCH(int, rows);
        openWindow();
        ScriptedMessageBoxes boxes;
        boxes.saveCsvDialog = [this](QWidget*, const QString&) { return m_savePath; };
        const QList<QAction*> items = m_window->BtnExport->menu()->actions();
        items.at(item)->trigger();
        const QList<QStringList> csv = ReadCsv(m_savePath);
        QVERIFY(csv.size() > 1);
        if (rows >= 0)
            QCOMPARE(csv.size(), rows);
        if (named) {
            QCOMPARE(csv.first().first(), ClassText::ColName);
            for (qsizetype i = 1; i < csv.size(); ++i)
                QVERIFY2((QStringList{"hanako", "Kenta", "locked", "taro"}).contains(csv[i].first()),
                         qPrintable(csv[i].join(u',')));
        }
    }

    void printTheLearnersTable()
    {
        openWindow();
        const QString pdf = m_folder->path() + QStringLiteral("class.pdf");
        ScriptedMessageBoxes boxes;
        boxes.printDialog = [&pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        m_window->BtnPrint->click();
        QVERIFY(m_window->LastPrint().printed());
        QCOMPARE(m_window->LastPrint().pages, QList<int>{1});
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("クラスの成績")), qPrintable(printed));
        for (const char* name : {"hanako", "Kenta", "locked", "taro"})
            QVERIFY2(printed.contains(QLatin1String(name)), qPrintable(printed));
    }

    void resetThroughTheDialog()
    {
        openWindow();
        selectLearner("taro");
        ScriptedMessageBoxes boxes;
        WhenDialogShows<TFrmPasswordReset>([](TFrmPasswordReset& dialog) {
            QCOMPARE(dialog.EdtUserName->text(), QStringLiteral("taro"));
            dialog.EdtNewPassword->setText("fresh7");
            dialog.EdtAgain->setText("fresh8");
            dialog.BtnOk->click(); // refused: stays open, the second box emptied
            dialog.EdtAgain->setText("fresh7");
            dialog.BtnOk->click();
        });
        m_window->BtnResetPassword->click();
        QCOMPARE(boxes.texts(), (QStringList{ClassText::ResetMismatch, ClassText::ResetDone.arg("taro")}));
        QVERIFY(CheckPassword("taro", "fresh7"));
        QVERIFY(!CheckPassword("taro", PasswordOf("taro")));
        QCOMPARE(ReadUserFileLines(UserFilePath("taro")).size(), 6); // name, password, four records
    }

    // Without the teacher's password nobody sees the class: a learner who
    // types a wrong one, or cancels, gets no window.
    void onlyTheTeachersPasswordOpensIt()
    {
        ScriptedMessageBoxes boxes;
        WhenDialogShows<TFrmTeacherPassword>([](TFrmTeacherPassword& dialog) {
            dialog.EdtPassword->setText("guess1234");
            dialog.BtnOk->click();
            QVERIFY(dialog.EdtPassword->text().isEmpty());
            dialog.BtnCancel->click();
        });
        OpenClassWindow(nullptr);
        QCOMPARE(boxes.texts(), QStringList{ClassText::TeacherPasswordWrong});
        QVERIFY(TopLevel<TFrmClassSeiseki>().isEmpty());

        WhenDialogShows<TFrmTeacherPassword>([](TFrmTeacherPassword& dialog) {
            dialog.EdtPassword->setText("sensei123");
            dialog.BtnOk->click();
        });
        OpenClassWindow(nullptr);
        QCOMPARE(TopLevel<TFrmClassSeiseki>().size(), 1);
        OpenClassWindow(nullptr); // open already: to the front, not asked again
        QCOMPARE(TopLevel<TFrmClassSeiseki>().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!TopLevel<TFrmClassSeiseki>().first()->Reading(), ReadingWaitMs);
        CloseClassWindow();
        QVERIFY(TopLevel<TFrmClassSeiseki>().isEmpty());
        QCOMPARE(boxes.texts(), QStringList{ClassText::TeacherPasswordWrong});
    }

    void noTeachersPasswordSaysHowToSetOne()
    {
        QFile::remove(m_folder->path() + QLatin1String(InstallSettingsFileName));
        ScriptedMessageBoxes boxes;
        OpenClassWindow(nullptr);
        QCOMPARE(boxes.texts(), QStringList{ClassText::TeacherPasswordNotSet});
        QVERIFY(ClassText::TeacherPasswordNotSet.contains(QStringLiteral("hotaru --set-teacher-password")));
        QVERIFY(TopLevel<TFrmClassSeiseki>().isEmpty());
        QVERIFY(TopLevel<TFrmTeacherPassword>().isEmpty());
    }
};

QTEST_MAIN(TstFrmClassSeiseki)
#include "tst_frm_classseiseki.moc"
