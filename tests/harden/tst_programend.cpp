// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, started in a folder of its own as a learner starts it
// and played through its controls by the player (player.cpp), ended as a
// session ends it: SIGTERM (a logout, a shutdown), SIGHUP (the session or the
// terminal gone) and SIGINT (Ctrl+C) in the middle of a set, at the logon
// dialog and with a message box on screen, SIGKILL among them; and run under
// a file-size limit (ulimit -f) with SIGXFSZ at its default action, as a
// shell leaves it. HOTARU_CRASH_KILLS sets the rounds of the kill test
// (default 6).
#include "common/EndingBoxes.h"
#include "common/Leftovers.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "learning/HistoryFile.h"
#include "learning/LearningTexts.h"
#include "settings/Settings.h"
#include "support/KillTest.h"
#include "support/TestState.h"
#include "users/UnitCode.h"
#include "users/HeldSeiseki.h"
#include "users/UserFileLock.h"
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

const QString kUser = QStringLiteral("owari");
const QString kPassword = QStringLiteral("pw12");
constexpr int kWaitMs = 60000;

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int answersInHistory()
{
    return int(ReadHistoryFile(HistoryFilePath(kUser), QDateTime::currentSecsSinceEpoch()).Answers.size());
}

// A file holding "left", last changed `secondsAgo` seconds ago.
void writeAged(const QString& path, qint64 secondsAgo)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("left") != 4 || !f.flush()
        || !f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime))
        qFatal("cannot write %s", qPrintable(path));
}

// The highest "answered N" or "set N" the player reported.
int lastNumber(const QStringList& lines, const QString& word)
{
    int last = 0;
    for (const QString& line : lines)
        if (line.startsWith(word + u' '))
            last = std::max(last, line.mid(word.size() + 1).toInt());
    return last;
}

} // namespace

class TstProgramEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder; // the program's folder, and the folder it runs in
    QString m_report; // what the player said so far
    std::unique_ptr<QProcess> m_program;

    // The program's folder as the launcher makes it: the program, links to
    // the data set, a user folder holding the learner's file.
    void makeFolder()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + QStringLiteral("/hotaru/");
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("user")));
        QVERIFY(QFile::copy(QStringLiteral(HOTARU_PROGRAM), m_folder + QStringLiteral("hotaru")));
        for (const char* data : {"mondai", "busyu"})
            QVERIFY(QFile::link(QStringLiteral(HOTARU_DATA) + u'/' + QLatin1String(data),
                                m_folder + QLatin1String(data)));
        SetProgramFolderForTesting(m_folder);
        Settings.UserPath = m_folder + QStringLiteral("user/");
        CreateUserFile(kUser, kPassword);
    }

    // Starts the program with the player carrying out `plan`, under a
    // file-size limit of `sizeLimit` bytes unless it is negative.
    void start(const QString& plan, bool hold = false, qint64 sizeLimit = -1)
    {
        m_report.clear();
        m_program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HOTARU_PLAYER));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOTARU_PLAYER_LOGON"), kUser + u' ' + kPassword);
        env.insert(QStringLiteral("HOTARU_PLAYER_PLAN"), plan);
        env.insert(QStringLiteral("HOTARU_PLAYER_HOLD"), hold ? QStringLiteral("1") : QString());
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(m_folder);
        m_program->setChildProcessModifier([sizeLimit] {
            ::signal(SIGXFSZ, SIG_DFL); // as a shell leaves it, whatever the test's own
            if (sizeLimit < 0)
                return;
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(sizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        m_program->start(m_folder + QStringLiteral("hotaru"), {});
        QVERIFY2(m_program->waitForStarted(), qPrintable(m_program->errorString()));
    }

    // What the player said, one line each.
    QStringList report()
    {
        if (m_program) {
            m_program->waitForReadyRead(0);
            m_report += QString::fromUtf8(m_program->readAllStandardOutput());
        }
        QStringList lines;
        for (const QString& line : m_report.split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(QStringLiteral("player: ")))
                lines.append(line.mid(8));
        return lines;
    }

    // Waits until the player has reported `line`; false when the program
    // ended or the time ran out first.
    bool waitForReport(const QString& line)
    {
        QElapsedTimer waited;
        waited.start();
        while (!report().contains(line)) {
            if (m_program->state() == QProcess::NotRunning || waited.elapsed() > kWaitMs)
                return false;
            m_program->waitForReadyRead(100);
        }
        return true;
    }

    void send(int signal) { ::kill(pid_t(m_program->processId()), signal); }

    // The program ended by itself (not by a signal) with status 0.
    void expectOwnEnd()
    {
        QVERIFY2(m_program->waitForFinished(kWaitMs), "the program did not end");
        QVERIFY2(m_program->exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("ended by signal %1; %2")
                                .arg(m_program->exitCode())
                                .arg(QString::fromLocal8Bit(m_program->readAllStandardError()))));
        QCOMPARE(m_program->exitCode(), 0);
    }

    // Nothing a write or a lock left behind in the user folder.
    void expectNoLeftovers()
    {
        const QStringList left = QDir(Settings.UserPath)
                                     .entryList({QStringLiteral("*.lock*"), QStringLiteral(".hotaru-*")},
                                                QDir::Files | QDir::Hidden | QDir::System);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    QStringList boxes() { return report().filter(QRegularExpression(QStringLiteral("^box: "))); }

private slots:
    void init()
    {
        ResetProgramState();
        makeFolder();
    }
    void cleanup()
    {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished();
        }
        m_program.reset();
        m_dir.reset();
        ResetProgramState();
    }

    void endedInASet_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    // The answers of the set left open are saved, as when the window is
    // closed, and nothing is left behind.
    void endedInASet()
    {
        QFETCH(int, signal);
        start(QStringLiteral("answer 3"));
        QVERIFY2(waitForReport(QStringLiteral("ready")), qPrintable(report().join(u'|')));
        send(signal);
        expectOwnEnd();
        QCOMPARE(answersInHistory(), 3);
        QCOMPARE(boxes(), QStringList());
        expectNoLeftovers();
    }

    // Before anyone has logged on there is nothing to save: the program
    // ends at once, without opening its main window.
    void endedAtLogon()
    {
        start(QStringLiteral("logon"));
        QVERIFY(waitForReport(QStringLiteral("ready")));
        send(SIGTERM);
        expectOwnEnd();
        QCOMPARE(lastNumber(report(), QStringLiteral("answered")), 0);
        QVERIFY(!QFile::exists(HistoryFilePath(kUser)));
    }

    // A file-size limit below the user file's next size: every set's
    // record is refused like on a full disk, the learner is told once why
    // and that it is kept, the user file stays as it was, the records wait
    // in the file of held results (small enough for the limit), and the
    // program goes on to the next set and ends normally. The next start
    // without the limit adds them.
    void underAFileSizeLimit()
    {
        const QString userFile = UserFilePath(kUser);
        const QByteArray before = readBytes(userFile);
        start(QStringLiteral("sets 2"), false, before.size());
        expectOwnEnd();
        const QStringList lines = report();
        qInfo("under ulimit -f %lld: %s", static_cast<long long>(before.size()), qPrintable(lines.join(u'|')));
        QCOMPARE(lastNumber(lines, QStringLiteral("set")), 2);
        const QString notWritten = QStringLiteral("box: ユーザーデータのファイルに書き込めません（ファイルの大きさの上限を超えます）。成績はとっておいて、次に保存するときに書き込みます。 ")
            + QStringLiteral("./user/") + QFileInfo(userFile).fileName(); // the program's folders are relative
        QCOMPARE(boxes().count(notWritten), 1);
        // The history's message names its file; the journal beside it is
        // over the limit too, so the answers of both sets are counted lost
        // at the end, and why.
        const QStringList historyBoxes = boxes().filter(QStringLiteral("box: ") + LearningText::HistoryUnsaved);
        QCOMPARE(historyBoxes.size(), 1);
        QVERIFY2(historyBoxes.first().endsWith(QStringLiteral(".snh")), qPrintable(historyBoxes.first()));
        const QStringList lostBoxes = boxes().filter(QStringLiteral("box: ") + LearningText::HistoryLost.arg(20));
        QCOMPARE(lostBoxes.size(), 1);
        QVERIFY2(lostBoxes.first().endsWith(QStringLiteral(".snh")), qPrintable(lostBoxes.first()));
        QCOMPARE(readBytes(userFile), before);
        QCOMPARE(ReadHeldSeiseki(HeldSeisekiPath(kUser)).Records.size(), 2);
        QCOMPARE(answersInHistory(), 0);
        expectNoLeftovers();

        start(QStringLiteral("sets 0"));
        expectOwnEnd();
        QCOMPARE(SplitLines(LoadSeiseki(kUser)).size(), 2 + 2);
        QVERIFY(!QFileInfo::exists(HeldSeisekiPath(kUser)));
    }

    // SIGTERM with answers that could not be kept (a file-size limit
    // smaller than any of the files) and a result held: nothing waits for
    // a person. The program ends within 5 s, says on standard error and in
    // its log how many answers and results it could not keep, and shows
    // no box.
    void endedWithUnsavedAnswers()
    {
        start(QStringLiteral("answer 3"), true, 10); // a box would stay on screen, unanswered
        QVERIFY2(waitForReport(QStringLiteral("ready")), qPrintable(report().join(u'|')));
        QElapsedTimer took;
        took.start();
        send(SIGTERM);
        QVERIFY2(m_program->waitForFinished(kWaitMs), "the program did not end");
        const qint64 ms = took.elapsed();
        const QString err = QString::fromLocal8Bit(m_program->readAllStandardError());
        qInfo("ended %lld ms after SIGTERM with 3 answers it could not keep", static_cast<long long>(ms));
        QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
        QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
        QCOMPARE(boxes(), QStringList());
        QVERIFY2(err.contains(LearningText::HistoryLost.arg(3).replace(u'\n', u' ')), qPrintable(err));
    }

    // The session ends the program while another seat holds the learner's
    // lock, so that the end's saves wait (as long as an end may) with the
    // event loop running: no answer is taken once the program was asked to
    // end, and every answer judged before is in the history or counted on
    // standard error and in the log as lost, none silently; the learner is
    // told at the next logon, once.
    void endedWhileAnotherSeatHoldsTheLock()
    {
        const int before = answersInHistory();
        start(QStringLiteral("sets 1000"));
        QVERIFY(waitForReport(QStringLiteral("answered 3")));
        std::optional<UserFileLock> otherSeat;
        otherSeat.emplace(kUser);
        QElapsedTimer took;
        took.start();
        send(SIGTERM);
        QVERIFY2(m_program->waitForFinished(kWaitMs), "the program did not end");
        const qint64 ms = took.elapsed();
        otherSeat.reset();
        QCOMPARE(m_program->exitStatus(), QProcess::NormalExit);
        const QStringList lines = report();
        const qsizetype quit = lines.indexOf(QStringLiteral("quit"));
        QVERIFY2(quit >= 0, qPrintable(lines.join(u'|')));
        const QStringList afterQuit = lines.mid(quit).filter(QRegularExpression(QStringLiteral("^answered ")));
        QVERIFY2(afterQuit.isEmpty(), qPrintable(afterQuit.join(u'|')));
        const QString err = QString::fromLocal8Bit(m_program->readAllStandardError());
        const QStringList around = LearningText::HistoryLost.split(QStringLiteral("%1"));
        const QRegularExpressionMatch lostLine =
            QRegularExpression(QRegularExpression::escape(around.value(0)) + QStringLiteral("(\\d+)")
                               + QRegularExpression::escape(around.value(1)))
                .match(err);
        const int told = lostLine.hasMatch() ? lostLine.captured(1).toInt() : 0;
        const int answered = lastNumber(lines, QStringLiteral("answered"));
        const int kept = answersInHistory() - before;
        qInfo("ended %lld ms after SIGTERM with the lock held elsewhere: %d answers judged, %d kept, %d told lost",
              static_cast<long long>(ms), answered, kept, told);
        QCOMPARE(kept + told, answered);
        expectNoLeftovers();

        // The log has it for the learner, who is told at the next logon,
        // once.
        const QString lost = LearningText::HistoryLost.arg(told);
        QVERIFY2(QString::fromUtf8(readBytes(m_folder + QStringLiteral("hotaru.log"))).contains(lost),
                 qPrintable(QString::fromUtf8(readBytes(m_folder + QStringLiteral("hotaru.log")))));
        const QString toldAtLogon = QStringLiteral("box: ") + QString(EndText::Untold.arg(lost)).replace(u'\n', u' ');
        start(QStringLiteral("sets 0"));
        expectOwnEnd();
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes().first().startsWith(toldAtLogon) && boxes().first().endsWith(QStringLiteral(".snh")),
                 qPrintable(boxes().first())); // and why
        start(QStringLiteral("sets 0"));
        expectOwnEnd();
        QCOMPARE(boxes(), QStringList());
    }

    // A signal with a failure on screen: the box goes, the program ends
    // normally and nothing is damaged or left behind.
    void endedWithAMessageOnScreen()
    {
        const QByteArray before = readBytes(UserFilePath(kUser));
        start(QStringLiteral("sets 1"), true, before.size());
        QVERIFY2(waitForReport(QStringLiteral("ready")), qPrintable(report().join(u'|')));
        send(SIGTERM);
        expectOwnEnd();
        QCOMPARE(readBytes(UserFilePath(kUser)), before);
        expectNoLeftovers();
    }

    // What killed copies left in the folders the program writes goes at
    // the next start, once it is old: a writer's temporary file and a lock
    // guard's guard, in the user folder and the program's folder. A recent
    // one (another copy may be writing it), a link with such a name and
    // whatever it points to stay.
    void leftoversGoAtTheNextStart()
    {
        const qint64 old = LeftoverAgeMs / 1000 + 60;
        const QString user = Settings.UserPath;
        const QString keep = m_dir->path() + QStringLiteral("/keep.txt");
        writeAged(keep, old);
        const QStringList gone{user + QStringLiteral(".hotaru-5e1f00aa.tmp"),
                               user + MakeUserFileName(kUser) + QStringLiteral(".lock.rmlock.rmlock"),
                               m_folder + QStringLiteral(".hotaru-77c0ffee.tmp"),
                               m_folder + kUser + QStringLiteral("hotaru.ini.lock.rmlock.rmlock")};
        for (const QString& path : gone)
            writeAged(path, old);
        const QString recent = user + QStringLiteral(".hotaru-0badcafe.tmp");
        writeAged(recent, 5);
        const QString link = user + QStringLiteral(".hotaru-00c0ffee.tmp");
        QVERIFY(QFile::link(keep, link));

        start(QStringLiteral("answer 1"));
        QVERIFY(waitForReport(QStringLiteral("ready")));
        send(SIGTERM);
        expectOwnEnd();
        for (const QString& path : gone)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        QVERIFY(QFileInfo::exists(recent));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(keep), QByteArray("left"));
    }

    // Rounds of sets ended at random moments by SIGTERM, SIGHUP or SIGKILL.
    // A signal that asks the program to end loses no judged answer; a kill
    // loses at most the answers of the set on show (each ended set's are
    // saved at its end). The user file always decodes and holds one record
    // per ended set.
    void killedDuringSets()
    {
        const int ends[] = {SIGTERM, SIGHUP, SIGKILL};
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        QMap<int, int> kills, judged, kept, lost;
        int records = 0;
        for (int round = 0; round < CrashKills(6); ++round) {
            const int signal = ends[round % 3];
            const int before = answersInHistory();
            start(QStringLiteral("sets 1000"));
            QVERIFY(waitForReport(QStringLiteral("answered 1")));
            QThread::msleep(rng.bounded(1500));
            send(signal);
            QVERIFY(m_program->waitForFinished(kWaitMs));
            const QStringList lines = report();
            const int answered = lastNumber(lines, QStringLiteral("answered"));
            const int sets = lastNumber(lines, QStringLiteral("set"));
            const int now = answersInHistory() - before;
            // Acknowledged: every judged answer for a request to end, the
            // answers of the ended sets for a kill.
            const int acknowledged = signal == SIGKILL ? sets * Settings.MondaiKazu : answered;
            ++kills[signal];
            judged[signal] += answered;
            kept[signal] += now;
            lost[signal] += std::max(0, acknowledged - now);
            if (signal != SIGKILL)
                QVERIFY2(m_program->exitStatus() == QProcess::NormalExit, "ended by the signal");
            // A kill may fall after a set's record was written and before
            // the player saw the score.
            const int inFile = int(SplitLines(LoadSeiseki(kUser)).size()) - 2;
            QVERIFY2(inFile == records + sets || (signal == SIGKILL && inFile == records + sets + 1),
                     qPrintable(QStringLiteral("%1 records, %2 expected").arg(inFile).arg(records + sets)));
            records = inFile;
        }
        for (int signal : ends)
            qInfo("%s: seed %u, %d kills, %d answers judged, %d answers kept, %d acknowledged answers lost",
                  signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGKILL", seed, kills[signal],
                  judged[signal], kept[signal], lost[signal]);
        qInfo("%d records in the user file, one per ended set", records);
        expectNoLeftovers();
        for (int signal : ends)
            QCOMPARE(lost[signal], 0);
    }
};

QTEST_GUILESS_MAIN(TstProgramEnd)
#include "tst_programend.moc"
