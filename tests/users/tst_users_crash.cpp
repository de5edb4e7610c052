// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileLock.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "support/KillTest.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/HeldSeiseki.h"
#include "users/UserFileLock.h"
#include "users/UnitCode.h"
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <memory>

namespace {

const int kKillSignals[] = {SIGKILL, SIGTERM, SIGHUP};

int killSignal(int round)
{
    return kKillSignals[round % 3];
}

// Starts the crash worker from record `first` and kills it by the signal of
// `round` at a random moment among its writes (wherever the start-up ends:
// a sanitizer build starts several times slower). Gives the number after
// the last record it acknowledged ("ack N", in order from `first`), and
// counts the kill; -1 when the worker did not run until it was killed or
// acknowledged out of order.
int runAndKill(const QStringList& args, int first, QRandomGenerator& rng, int round, int& kills,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess worker;
    worker.setProcessEnvironment(env);
    worker.start(QStringLiteral(CRASH_WORKER), args);
    if (!worker.waitForStarted())
        return -1;
    worker.waitForReadyRead(30000);
    QThread::msleep(rng.bounded(10, 160));
    if (worker.state() == QProcess::Running) {
        ::kill(static_cast<pid_t>(worker.processId()), killSignal(round));
        ++kills;
    }
    if (!worker.waitForFinished() || worker.exitStatus() != QProcess::CrashExit) {
        qWarning("the worker ended by itself: %s", worker.readAllStandardError().constData());
        return -1;
    }
    int acked = first;
    const QList<QByteArray> out = worker.readAllStandardOutput().split('\n');
    for (const QByteArray& line : out.mid(0, out.size() - 1)) {
        if (line != "ack " + QByteArray::number(acked))
            return -1;
        ++acked;
    }
    return acked;
}

// The numbers the worker gave `records` (their frequency field).
QList<int> numbersOf(const QStringList& records)
{
    QList<int> numbers;
    for (const QString& record : records)
        numbers.append(SplitFields(record).value(3).toInt());
    return numbers;
}

QString numbersText(const QList<int>& numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts.append(QString::number(n));
    return texts.join(' ');
}

QList<int> countingUpTo(int n)
{
    QList<int> numbers;
    for (int i = 0; i < n; ++i)
        numbers.append(i);
    return numbers;
}

} // namespace

// A worker appends records in a loop and is killed at random moments, by
// SIGKILL, SIGTERM or SIGHUP in turn (a worker, unlike the program's window,
// has the default action for each: it ends at once). After every kill the
// user file must decode and hold every record the worker acknowledged, in
// order; at most the one record in flight may have been written without its
// acknowledgement.
class TstUsersCrash : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A fresh user folder holding the file of `user`.
    QString userFolderWith(const QString& user)
    {
        ResetProgramState();
        m_dir = std::make_unique<QTemporaryDir>();
        const QString userDir = m_dir->path() + "/";
        Settings.UserPath = userDir;
        SetProgramFolderForTesting(userDir);
        CreateUserFile(user, "pw");
        return userDir;
    }

private slots:
    void killedWhileAppending()
    {
        const QString userDir = userFolderWith("crash");

        QRandomGenerator rng(20261215);
        const int rounds = 100;
        int kills = 0, losses = 0, inFlightKept = 0;
        qsizetype recordCount = 0;
        for (int round = 0; round < rounds; ++round) {
            const qsizetype acked =
                runAndKill({userDir, QString::number(recordCount)}, int(recordCount), rng, round, kills);
            QVERIFY(acked >= 0);

            ScriptedMessageBoxes boxes;
            const QStringList lines = SplitLines(LoadSeiseki("crash"));
            QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(' ')));
            QVERIFY(lines.size() >= 2);
            const QStringList records = lines.mid(2);
            for (qsizetype i = 0; i < records.size(); ++i)
                QCOMPARE(SplitFields(records[i]).value(3), QString::number(i));
            if (records.size() < acked)
                losses += acked - records.size();
            QVERIFY(records.size() <= acked + 1);
            if (records.size() == acked + 1)
                ++inFlightKept;
            recordCount = records.size();
        }
        const QStringList leftovers = QDir(userDir).entryList(QDir::Files);
        qInfo("%d rounds, %d kills (SIGKILL, SIGTERM and SIGHUP in turn), %lld records acknowledged or kept, %d records lost, "
              "%d kills after a write before its acknowledgement, files in the folder: %lld",
              rounds, kills, static_cast<long long>(recordCount), losses, inFlightKept,
              static_cast<long long>(leftovers.size()));
        QCOMPARE(losses, 0);
        QVERIFY(kills > rounds / 2);
        QVERIFY(recordCount > 0);
        QVERIFY(CheckPassword("crash", "pw"));
        // A kill in the middle of a rewrite may leave the half-written
        // temporary file beside the user file, never in its place.
        const QString userFile = QFileInfo(UserFilePath("crash")).fileName();
        for (const QString& name : leftovers)
            QVERIFY2(name == userFile || !name.endsWith(".snb"), qPrintable(name));
    }

    // Results a full disk refused are held beside the user file (.snr) and
    // added before the next result saved. The worker holds two results of
    // three and saves the third, and is killed at random moments, while it
    // holds results and while they go into the user file. After every kill
    // each acknowledged result is in the user file or held and not yet in
    // it, exactly once and in order, the one in flight at most once; every
    // other round the test logs on as the next start does, which adds the
    // held results, and then the user file alone holds them so.
    void killedWhileResultsAreHeld()
    {
        const QString userDir = userFolderWith("crash");
        const QString heldPath = HeldSeisekiPath("crash");
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        const int rounds = CrashKills(100);
        int kills = 0, inFlightKept = 0, heldAtKill = 0, addingAtKill = 0, logons = 0;
        int kept = 0; // results in the user file or held, numbered 0 …
        // A kill between the lock's exclusive create and its first line
        // leaves an empty lock, taken over once watched for the stale time:
        // a second here, not the program's 30.
        int emptyLocks = 0;
        const QString lockPath = UserFileLockPath("crash");
        FileLock::SetStaleAfterForTests(1000);
        const auto staleAgain = qScopeGuard([] { FileLock::SetStaleAfterForTests(FileLock::StaleAfterMs); });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOTARU_TEST_STALE_MS"), QStringLiteral("1000"));
        for (int round = 0; round < rounds; ++round) {
            const int acked = runAndKill({userDir, QString::number(kept), "held"}, kept, rng, round, kills, env);
            QVERIFY(acked >= 0);

            emptyLocks += QFileInfo::exists(lockPath) && QFileInfo(lockPath).size() == 0;
            ScriptedMessageBoxes boxes;
            const QStringList lines = SplitLines(LoadSeiseki("crash"));
            QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(' ')));
            const THeldSeiseki held = ReadHeldSeiseki(heldPath);
            QCOMPARE(held.Unreadable, 0);
            heldAtKill += held.Exists;
            addingAtKill += held.Mark.has_value();
            const QList<int> all = numbersOf(lines.mid(2) + HeldNotYetIn(held, lines));
            QVERIFY2(all == countingUpTo(acked) || all == countingUpTo(acked + 1),
                     qPrintable(QStringLiteral("seed %1: 0 to %2 acknowledged, kept %3")
                                    .arg(seed)
                                    .arg(acked - 1)
                                    .arg(numbersText(all))));
            inFlightKept += int(all.size()) - acked;
            kept = int(all.size());
            if (round % 2 == 1) {
                QCOMPARE(FlushHeldSeiseki("crash"), 0);
                ++logons;
                QVERIFY(!QFileInfo::exists(heldPath));
                QCOMPARE(numbersOf(SplitLines(LoadSeiseki("crash")).mid(2)), countingUpTo(kept));
                QVERIFY(boxes.shown.isEmpty());
            }
        }
        qInfo("held results: seed %u, %d rounds, %d kills (SIGKILL, SIGTERM and SIGHUP in turn), %d results "
              "acknowledged or kept, %d kills with results held, %d of them marked as going into the user "
              "file, %d kills after a result was kept before its acknowledgement, %d logons adding them, "
              "%d empty locks left",
              seed, rounds, kills, kept, heldAtKill, addingAtKill, inFlightKept, logons, emptyLocks);
        QVERIFY(kills > rounds / 2);
        QVERIFY(heldAtKill > 0);
        QVERIFY(CheckPassword("crash", "pw"));
    }

    // Two copies appending to one user file (two seats of one learner), both
    // killed at random moments: after every round each copy's records are in
    // the file in its order, every acknowledged one there, and at most the
    // one in flight of each copy kept without its acknowledgement.
    void killedWhileTwoCopiesAppend()
    {
        const QString userDir = userFolderWith("race");

        QRandomGenerator rng(20261216);
        const int rounds = 50;
        const QStringList ids{"0", "1"};
        int kills = 0, losses = 0, inFlightKept = 0;
        qsizetype acknowledged = 0;
        QMap<QString, qsizetype> held{{"0", 0}, {"1", 0}};
        for (int round = 0; round < rounds; ++round) {
            QMap<QString, qsizetype> acked;
            std::vector<std::unique_ptr<QProcess>> copies;
            for (const QString& id : ids) {
                copies.push_back(std::make_unique<QProcess>());
                copies.back()->start(QStringLiteral(RACE_WORKER),
                                     {"append", userDir, id, QString::number(held[id]), "0"});
                QVERIFY(copies.back()->waitForStarted());
            }
            for (const auto& copy : copies)
                copy->waitForReadyRead(30000);
            for (const auto& copy : copies) {
                QThread::msleep(rng.bounded(0, 120));
                if (copy->state() == QProcess::Running) {
                    ::kill(static_cast<pid_t>(copy->processId()), killSignal(round + kills));
                    ++kills;
                }
            }
            for (int c = 0; c < 2; ++c) {
                QVERIFY(copies[c]->waitForFinished());
                qsizetype n = held[ids[c]];
                const QList<QByteArray> out = copies[c]->readAllStandardOutput().split('\n');
                for (const QByteArray& line : out.mid(0, out.size() - 1)) {
                    QCOMPARE(line, "ack " + ids[c].toLatin1() + ' ' + QByteArray::number(n));
                    ++n;
                }
                acked[ids[c]] = n;
                acknowledged += n - held[ids[c]];
            }

            ScriptedMessageBoxes boxes;
            const QStringList lines = SplitLines(LoadSeiseki("race"));
            QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(' ')));
            QMap<QString, qsizetype> count;
            for (const QString& record : lines.mid(2)) {
                const QStringList idAndNumber = SplitFields(record).value(3).split('-');
                QCOMPARE(idAndNumber.value(1), QString::number(count[idAndNumber.value(0)]++));
            }
            for (const QString& id : ids) {
                if (count[id] < acked[id])
                    losses += acked[id] - count[id];
                QVERIFY(count[id] <= acked[id] + 1);
                if (count[id] == acked[id] + 1)
                    ++inFlightKept;
                held[id] = count[id];
            }
        }
        qInfo("2 copies, %d rounds, %d kills (SIGKILL, SIGTERM and SIGHUP in turn), %lld records acknowledged, %lld records in the file, "
              "%d records lost, %d kills after a write before its acknowledgement",
              rounds, kills, static_cast<long long>(acknowledged), static_cast<long long>(held["0"] + held["1"]),
              losses, inFlightKept);
        QCOMPARE(losses, 0);
        QVERIFY(kills > rounds);
        QVERIFY(held["0"] > 0 && held["1"] > 0);
        QVERIFY(CheckPassword("race", "pw"));
    }
};

QTEST_GUILESS_MAIN(TstUsersCrash)
#include "tst_users_crash.moc"
