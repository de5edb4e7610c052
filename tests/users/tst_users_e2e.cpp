// SPDX-License-Identifier: GPL-3.0-or-later
// From the logon dialog to the user file: a learner logs on through the
// real dialog, runs a set in the real main window to its score screen, and
// the user file holds one more record.
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/AppEvents.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include "quiz/MondaiSet.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TCaptionPanel.h"
#include "quiz/TFrmMain.h"
#include "settings/Settings.h"
#include "support/PaintCounter.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/TFrmLogon.h"
#include "users/UnitCode.h"
#include "users/UnitLogon.h"
#include "users/HeldSeiseki.h"
#include <QLabel>
#include <QProcess>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The main window hands a finished set's result to the users subsystem, as
// the program wires it.
void keepResultsOf(TFrmMain& frm)
{
    QObject::connect(&frm, &TFrmMain::SeisekiHandedOff, [](const TSeisekiHandOff& h) {
        AddSeisekiOrShowFolder(h.User, h.SeikaiCount, h.MondaiKazu, h.Hindo, h.Level);
    });
}

class TstUsersE2e : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_oldCwd;

    void writeText(const QString& rel, const QString& text)
    {
        QFile f(m_dir.filePath(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    void writeJpeg(const QString& rel)
    {
        QImage img(46, 46, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(m_dir.filePath(rel), "JPG"));
    }

private slots:
    void initTestCase()
    {
        ResetProgramState();
        ClearBusyuTables();
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        SetProgramFolderForTesting(m_dir.path());
        for (const char* folder : {"mondai", "busyu", "user"})
            QVERIFY(QDir().mkdir(folder));
        // The settings keep their relative start folders: ./mondai/ and so on.
        writeText("mondai/6.dat", "休,9,30,40,64,9\r\n");
        writeText("busyu/busyu.dat", "9,にんべん,1\r\n30,くち+くちへん,1\r\n40,うかんむり,3\r\n64,てへん,1\r\n");
        writeText("busyu/iti.dat", "1,へん\r\n3,かんむり\r\n");
        for (int n : {9, 30, 40, 64})
            writeJpeg(QString("busyu/%1.jpg").arg(n));
        writeJpeg("busyu/iti1.jpg");
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    void logOnRunASetAndFindTheRecord()
    {
        CreateUserFile("taro", "pass1");
        QCOMPARE(AddSeiseki("taro", 3, 10, "-", "5"), AddSeisekiOutcome::Saved);
        const QStringList before = SplitLines(LoadSeiseki("taro"));
        QCOMPARE(before.size(), 3);
        Settings.MondaiKazu = 1;
        Settings.RandomMondai = false;
        ScriptedMessageBoxes boxes;

        // Start-up: the logon dialog before any window of the program.
        bool typed = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TFrmLogon*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QTest::keyClicks(dlg->EdtUserName, "taro");
            QTest::keyClick(dlg->EdtUserName, Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), "pass1");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            typed = true;
        });
        RunLogonDialog(nullptr);
        QVERIFY(typed);
        QCOMPARE(LogonUserName, "taro");

        TFrmMain frm;
        keepResultsOf(frm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QTest::mouseClick(frm.BtnLevel6, Qt::LeftButton);
        QTest::mouseClick(frm.RdBtnBusyus[1], Qt::LeftButton);
        QTest::keyClicks(frm.EdtBusyuMei, "ninnbenn");
        QTest::mouseClick(frm.BtnNext, Qt::LeftButton); // judge
        QTest::mouseClick(frm.BtnNext, Qt::LeftButton); // score screen
        QVERIFY(boxes.shown.isEmpty());

        const QStringList after = SplitLines(LoadSeiseki("taro"));
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(after.mid(0, before.size()), before);
        QVERIFY2(after.last().startsWith("100,1,1,-,6,"), qPrintable(after.last()));
        QCOMPARE(SplitFields(after.last()).size(), 6);
        QVERIFY(CheckPassword("taro", "pass1"));
    }

    // The learner's file went from the user folder during the set: at the
    // score the learner is told, then shown where the folder is set.
    void userFileGoneBeforeTheScore()
    {
        LogonUserName = "gone";
        Settings.MondaiKazu = 1;
        Settings.RandomMondai = true; // the file order ended with the set before
        ScriptedMessageBoxes boxes;
        QList<qsizetype> boxesBeforePage2;
        QObject::connect(&AppEvents(), &TAppEvents::SetupRequested, [&](SetupPage page) {
            if (page == SetupPage::Env)
                boxesBeforePage2.append(boxes.shown.size());
        });
        TFrmMain frm;
        keepResultsOf(frm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QTest::mouseClick(frm.BtnLevel6, Qt::LeftButton);
        QTest::mouseClick(frm.RdBtnBusyus[1], Qt::LeftButton);
        QTest::mouseClick(frm.BtnNext, Qt::LeftButton); // judge
        QTest::mouseClick(frm.BtnNext, Qt::LeftButton); // score screen
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("ユーザーデータのファイルが見つかりません。成績の保存を中止します。")});
        QCOMPARE(boxesBeforePage2, QList<qsizetype>{1});
        QVERIFY(!QFile::exists(UserFilePath("gone")));
    }

    // Another copy of the program holds the learner's lock while a set
    // reaches its score: the window goes on repainting during the whole
    // wait and says that another seat is saving, naming it; the learner is
    // then asked whether to try again, and the result, not saved, is held
    // and goes into the file with the next one once the lock is free.
    void windowRepaintsWhileAnotherCopyHoldsTheLock()
    {
        CreateUserFile("race", "pass1"); // the learner whose lock the other copy holds
        LogonUserName = "race";
        Settings.MondaiKazu = 1;
        Settings.RandomMondai = true; // the file order ended with the sets before
        QProcess holder;
        holder.start(QStringLiteral(RACE_WORKER), {QStringLiteral("hold"), Settings.UserPath});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine(), QByteArray("held\n"));
        ScriptedMessageBoxes boxes;
        for (int i = 0; i < 4; ++i) // a box before the question would otherwise leave it a はい
            boxes.answer(MsgAnswer::No);

        TFrmMain frm;
        keepResultsOf(frm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        int paints = 0;
        int ticks = 0;
        QString lineShown;
        PaintCounter counter(paints);
        frm.installEventFilter(&counter);
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            if (frm.LblSaving->isVisible())
                lineShown = frm.LblSaving->text();
            frm.repaint(); // paints at once, when the window thread is free to
        });
        QTest::mouseClick(frm.BtnLevel6, Qt::LeftButton);
        QTest::mouseClick(frm.RdBtnBusyus[1], Qt::LeftButton);
        QTest::mouseClick(frm.BtnNext, Qt::LeftButton); // judge
        paints = 0;
        tick.start(100);
        QTest::mouseClick(frm.BtnNext, Qt::LeftButton); // score screen: the save waits
        tick.stop();
        qInfo("while the lock was held elsewhere: %d timer ticks, %d repaints", ticks, paints);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY2(paints >= 5, qPrintable(QString::number(paints)));
        QVERIFY2(lineShown.contains(QString::number(holder.processId())), qPrintable(lineShown));
        QVERIFY(!frm.LblSaving->isVisible());
        QVERIFY(frm.PnlMondai->isVisible()); // the score screen
        QVERIFY2(boxes.shown.size() == 1, qPrintable(boxes.texts().join(u'|')));
        QVERIFY2(boxes.shown[0].text.contains(QStringLiteral("もう一度保存しますか")), qPrintable(boxes.shown[0].text));
        QCOMPARE(SplitLines(LoadSeiseki("race")).size(), 2);

        holder.kill();
        QVERIFY(holder.waitForFinished());
        QCOMPARE(AddSeiseki("race", 3, 10, "-", "5"), AddSeisekiOutcome::Saved);
        const QStringList lines = SplitLines(LoadSeiseki("race"));
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[2].startsWith("0,0,1,-,6,"), qPrintable(lines[2])); // the held result, first
        QVERIFY(!QFile::exists(HeldSeisekiPath("race")));
    }
};

QTEST_MAIN(TstUsersE2e)
#include "tst_users_e2e.moc"
