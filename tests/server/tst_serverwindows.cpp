// SPDX-License-Identifier: GPL-3.0-or-later
// The real logon dialog and main window on the school server (a cluster
// the test starts itself), wired as the program wires them: a learner
// registers and logs on through the dialog, answers a set, and the record
// and the answers are on the server; the server stopped in the middle of a
// set, or frozen, and the window goes on painting, the learner is told
// once, and the sets arrive, once, at the next logon or set.
#include "ServerFixture.h"
#include "common/AppError.h"
#include "common/AppState.h"
#include "common/OffThread.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "learning/SessionHistory.h"
#include "learning/StoreReads.h"
#include "learning/StoreSetEnd.h"
#include "quiz/BusyuTable.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TFrmMain.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "store/ProgramStore.h"
#include "support/PaintCounter.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/TFrmLogon.h"
#include "users/StoreSettings.h"
#include "users/UnitLogon.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString kKeptOnSeat = QStringLiteral(
    "学校のサーバーにつながらないので、成績と解答はこのパソコンにとっておきます。次に問題をといたときか、ログオンしたときに送ります。");

// The main window with its run's answers and results going to the store,
// as app/main.cpp wires it in server mode.
struct TServerSeat {
    TStoreSetEnd SetEnd;
    TFrmMain Frm;
    TServerSeat()
    {
        // Registering put the settings to their defaults: sets of one
        // question, drawn at random (the file's order would run out).
        Settings.MondaiKazu = 1;
        Settings.RandomMondai = true;
        SetEnd.SwitchUser(SessionHistory, LogonUserName);
        KeepRunAnswers(Frm.Run(), SessionHistory, Settings);
        QObject::connect(&Frm, &TFrmMain::SeisekiHandedOff, &Frm, [this](const TSeisekiHandOff& h) {
            SetEnd.AddRecord(h.SeikaiCount, h.MondaiKazu, h.Hindo, h.Level);
        });
        Frm.show();
    }
    ~TServerSeat() { SetEnd.SwitchUser(SessionHistory, QString()); }
};

// One question of level 6 answered (the first set from the level button,
// a later one with 新たな問題 on the score screen); then the score screen.
void answerASet(TFrmMain& frm, bool first, bool toTheScore = true)
{
    QTest::mouseClick(first ? frm.BtnLevel6 : frm.BtnNext, Qt::LeftButton);
    QTest::mouseClick(frm.RdBtnBusyus[1], Qt::LeftButton);
    QTest::keyClicks(frm.EdtBusyuMei, "ninnbenn");
    QTest::mouseClick(frm.BtnNext, Qt::LeftButton); // judge
    if (toTheScore)
        QTest::mouseClick(frm.BtnNext, Qt::LeftButton); // score screen
}

// Types into the logon dialog once it shows: a new learner registers
// (asked for the password again), an existing one logs on.
bool logOnThroughTheDialog(const QString& name, const QString& password, bool registering)
{
    bool typed = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TFrmLogon*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QTest::keyClicks(dlg->EdtUserName, name);
        QTest::keyClicks(dlg->EdtPassword, password);
        dlg->ChkNewUser->setChecked(registering);
        QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
        if (registering) {
            QTest::keyClicks(dlg->EdtNewPasswordReinput, password);
            QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
        }
        // A refusal leaves the dialog open: the learner gives up.
        if (dlg->isVisible())
            QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
        typed = true;
    });
    const bool loggedOn = RunLogonDialog(nullptr);
    return typed && loggedOn;
}

} // namespace

class TstServerWindows : public QObject {
    Q_OBJECT

    TServerFixture FFixture;
    QTemporaryDir FDir;
    QString FOldCwd;
    std::unique_ptr<TServerStore> FStore;

    void writeText(const QString& rel, const QString& text)
    {
        QFile f(FDir.filePath(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }
    void writeJpeg(const QString& rel)
    {
        QImage img(46, 46, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(FDir.filePath(rel), "JPG"));
    }

    // What the server holds of the learner, read at a seat of its own.
    void checkOnServer(const QString& name, const QString& password, int sets)
    {
        // A store's calls never run on the window thread.
        auto reader = FFixture.NewStore(QStringLiteral("reader"));
        TStoreReply<TLogonInfo> logon;
        TStoreReply<std::vector<TStoreRecord>> records;
        TStoreReply<TStoreHistory> history;
        WaitOffWindowThread([&] {
            logon = reader->LogOn(name, password);
            records = reader->LoadSeiseki(name);
            history = reader->ReadAnswers(name);
        });
        QVERIFY2(logon.ok(), qPrintable(logon.Reason));
        QVERIFY2(records.ok(), qPrintable(records.Reason));
        QCOMPARE(int(records.Value.size()), sets);
        for (const TStoreRecord& r : records.Value) {
            QCOMPARE(r.MondaiKazu, 1);
            QCOMPARE(r.Level, QStringLiteral("6"));
            QVERIFY(!r.Seat.isEmpty());
        }
        QVERIFY2(history.ok(), qPrintable(history.Reason));
        QCOMPARE(int(history.Value.Answers.size()), sets);
        // Each set's one answer, right where its record says so.
        for (int i = 0; i < sets; ++i) {
            const TStoreAnswer& a = history.Value.Answers[size_t(i)];
            QCOMPARE(a.Kanzi, QStringLiteral("休"));
            QCOMPARE(a.Picked == 9 && a.NameRight, records.Value[size_t(i)].SeikaiCount == 1);
        }
    }

    // A learner registered through the dialog, logged on.
    void registerThroughTheDialog(QString& name, QString& password)
    {
        name = UniqueName(QStringLiteral("mado"));
        password = RandomPassword();
        QVERIFY(logOnThroughTheDialog(name, password, true));
        QCOMPARE(LogonUserName, name);
    }

private slots:
    void initTestCase()
    {
        HOTARU_START_SERVER(FFixture);
        ResetProgramState();
        ClearBusyuTables();
        FOldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(FDir.path()));
        SetProgramFolderForTesting(FDir.path());
        for (const char* folder : {"mondai", "busyu", "user"})
            QVERIFY(QDir().mkdir(QString::fromLatin1(folder)));
        writeText(QStringLiteral("mondai/6.dat"), QStringLiteral("休,9,30,40,64,9\r\n"));
        writeText(QStringLiteral("busyu/busyu.dat"),
                  QStringLiteral("9,にんべん,1\r\n30,くち+くちへん,1\r\n40,うかんむり,3\r\n64,てへん,1\r\n"));
        writeText(QStringLiteral("busyu/iti.dat"), QStringLiteral("1,へん\r\n3,かんむり\r\n"));
        for (int n : {9, 30, 40, 64})
            writeJpeg(QStringLiteral("busyu/%1.jpg").arg(n));
        writeJpeg(QStringLiteral("busyu/iti1.jpg"));
        // Short limits: a frozen server is given up on within 1.5 s.
        FStore = FFixture.NewStore(QStringLiteral("seat-window"), TStoreTimeouts{1500, 30000});
        SetProgramStore(FStore.get());
    }
    void cleanupTestCase()
    {
        SetProgramStore(nullptr);
        FStore.reset();
        QDir::setCurrent(FOldCwd);
    }
    void cleanup()
    {
        ClearLogon();
        FFixture.Cluster().Thaw();
    }

    // Registered through the dialog, a wrong password refused, logged on
    // again, a set answered: its record and answer are on the server, and
    // the user folder holds no file of the learner.
    void registerLogOnAndASet()
    {
        ScriptedMessageBoxes boxes;
        QString name, password;
        registerThroughTheDialog(name, password);
        QVERIFY(!logOnThroughTheDialog(name, password + QStringLiteral("x"), false));
        QVERIFY(boxes.texts().contains(QStringLiteral("パスワードが間違っています")));
        QVERIFY(logOnThroughTheDialog(name, password, false));
        {
            TServerSeat seat;
            QVERIFY(QTest::qWaitForWindowActive(&seat.Frm));
            answerASet(seat.Frm, true);
            QCOMPARE(seat.SetEnd.LastOutcome(), std::optional<TSaveOutcome>(TSaveOutcome::Sent));
        }
        checkOnServer(name, password, 1);
        QVERIFY(QDir(FDir.filePath(QStringLiteral("user"))).isEmpty());
    }

    // The server stops while the learner is in the middle of a set: the set
    // and the next are kept on the seat, the learner is told once; the
    // server starts again, the learner logs on, and both sets arrive once.
    void serverStoppedMidSet()
    {
        ScriptedMessageBoxes boxes;
        QString name, password;
        registerThroughTheDialog(name, password);
        {
            TServerSeat seat;
            QVERIFY(QTest::qWaitForWindowActive(&seat.Frm));
            answerASet(seat.Frm, true, false);
            FFixture.Cluster().Stop(false);
            QTest::mouseClick(seat.Frm.BtnNext, Qt::LeftButton); // score screen
            QCOMPARE(seat.SetEnd.LastOutcome(), std::optional<TSaveOutcome>(TSaveOutcome::Kept));
            answerASet(seat.Frm, false, false); // the next set
            QTest::mouseClick(seat.Frm.BtnNext, Qt::LeftButton);
            QCOMPARE(seat.SetEnd.LastOutcome(), std::optional<TSaveOutcome>(TSaveOutcome::Kept));
            QCOMPARE(boxes.texts().count(kKeptOnSeat), 1);
        }
        FFixture.Cluster().Start();
        QVERIFY(logOnThroughTheDialog(name, password, false));
        checkOnServer(name, password, 2);
        // Logged on again, nothing is sent twice.
        QVERIFY(logOnThroughTheDialog(name, password, false));
        checkOnServer(name, password, 2);
    }

    // Another learner logs on while a set is running: the answers given so
    // far are the first learner's on the server, never the next one's.
    void anotherLogsOnMidSet()
    {
        ScriptedMessageBoxes boxes;
        QString first, firstPassword, next, nextPassword;
        registerThroughTheDialog(next, nextPassword);
        registerThroughTheDialog(first, firstPassword);
        {
            TServerSeat seat;
            QVERIFY(QTest::qWaitForWindowActive(&seat.Frm));
            answerASet(seat.Frm, true, false); // judged, not yet scored
            seat.SetEnd.BeforeLogon(SessionHistory);
            QVERIFY(logOnThroughTheDialog(next, nextPassword, false));
            seat.SetEnd.SwitchUser(SessionHistory, LogonUserName);
        }
        TStoreReply<TStoreHistory> firsts, nexts;
        auto reader = FFixture.NewStore(QStringLiteral("reader"));
        WaitOffWindowThread([&] {
            reader->LogOn(first, firstPassword);
            firsts = reader->ReadAnswers(first);
            reader->LogOn(next, nextPassword);
            nexts = reader->ReadAnswers(next);
        });
        QVERIFY2(firsts.ok() && nexts.ok(), qPrintable(firsts.Reason + nexts.Reason));
        QCOMPARE(int(firsts.Value.Answers.size()), 1);
        QCOMPARE(int(nexts.Value.Answers.size()), 0);
    }

    // The settings saved at one seat are the learner's at the next: saved
    // to the server after the settings dialog, brought into the seat's
    // settings file at logon and read from it.
    void settingsFollowTheLearner()
    {
        ScriptedMessageBoxes boxes;
        QString name, password;
        registerThroughTheDialog(name, password);
        const QStringList told = boxes.texts(); // registering asks for the password again
        ChangeUserIni(name, [](TMemIniFile& ini) {
            ini.WriteString(QStringLiteral("IniFile"), QStringLiteral("LoadIniFile"), QStringLiteral("1"));
            ini.WriteString(QStringLiteral("Option"), QStringLiteral("MondaiKazu"), QStringLiteral("7"));
            ini.WriteString(QStringLiteral("Option"), QStringLiteral("FullName"), QStringLiteral("山田 花子"));
        });
        SendStoreSettings(name);
        // Another seat: no settings file of the learner's there.
        QVERIFY(QFile::remove(IniFilePath(name)));
        Settings.MondaiKazu = 10;
        Settings.FullName.clear();
        QVERIFY(logOnThroughTheDialog(name, password, false));
        QCOMPARE(Settings.MondaiKazu, 7);
        QCOMPARE(Settings.FullName, QStringLiteral("山田 花子"));
        QVERIFY(QFile::exists(IniFilePath(name)));
        QCOMPARE(boxes.texts(), told);
    }

    // The results window's read and its データの削除 on the server: the
    // records as a user file's text, deleted, then the answers; the server
    // gone, the learner is told and the window shows none.
    void resultsReadAndDeletedOnTheServer()
    {
        ScriptedMessageBoxes boxes;
        QString name, password;
        registerThroughTheDialog(name, password);
        TServerSeat seat;
        QVERIFY(QTest::qWaitForWindowActive(&seat.Frm));
        answerASet(seat.Frm, true);
        const QStringList lines = SplitLines(StoreSeisekiText(name));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], name);
        QVERIFY2(lines[2].startsWith(QStringLiteral("100,1,1,-,6,")), qPrintable(lines[2]));
        QCOMPARE(SplitFields(lines[2]).size(), 6);

        DeleteStoreSeiseki();
        QCOMPARE(SplitLines(StoreSeisekiText(name)).size(), 2);
        QCOMPARE(int(SessionHistory.Answers().size()), 1);
        DeleteStoreHistory(SessionHistory);
        QVERIFY(SessionHistory.Answers().empty());
        QCOMPARE(SessionHistory.UserName(), name);
        checkOnServer(name, password, 0);

        FFixture.Cluster().Stop(false);
        const qsizetype told = boxes.shown.size();
        QVERIFY(StoreSeisekiText(name).isEmpty());
        QCOMPARE(boxes.shown.size(), told + 1);
        QVERIFY_THROWS_EXCEPTION(AppError, DeleteStoreSeiseki());
        FFixture.Cluster().Start();
    }

    // A server that vanished from the network (frozen): the window goes on
    // painting while the seat waits for it, no longer than its limit, and
    // the set goes with the next one once the server answers again.
    void serverFrozenWindowPaints()
    {
        ScriptedMessageBoxes boxes;
        QString name, password;
        registerThroughTheDialog(name, password);
        TServerSeat seat;
        QVERIFY(QTest::qWaitForWindowActive(&seat.Frm));
        int paints = 0;
        PaintCounter counter(paints);
        seat.Frm.installEventFilter(&counter);
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &seat.Frm, [&seat] { seat.Frm.update(); });
        tick.start(50);
        answerASet(seat.Frm, true, false);
        FFixture.Cluster().Freeze();
        QElapsedTimer waited;
        waited.start();
        paints = 0;
        QTest::mouseClick(seat.Frm.BtnNext, Qt::LeftButton); // score screen
        const qint64 ms = waited.elapsed();
        QCOMPARE(seat.SetEnd.LastOutcome(), std::optional<TSaveOutcome>(TSaveOutcome::Kept));
        qInfo("frozen server: the set kept after %lld ms, %d paints meanwhile", ms, paints);
        QVERIFY2(paints >= 5, qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints).arg(ms)));
        QVERIFY2(ms < 20000, qPrintable(QString::number(ms)));
        QCOMPARE(boxes.texts().count(kKeptOnSeat), 1);
        FFixture.Cluster().Thaw();
        answerASet(seat.Frm, false);
        QCOMPARE(seat.SetEnd.LastOutcome(), std::optional<TSaveOutcome>(TSaveOutcome::Sent));
        checkOnServer(name, password, 2);
    }
};

QTEST_MAIN(TstServerWindows)
#include "tst_serverwindows.moc"
