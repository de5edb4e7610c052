// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a process at random moments while it appends sets of answers to a
// history file, again and again, and checks after every kill that the file
// holds every acknowledged set whole and in order, that the set in flight
// left at most a run of its first answers and one cut line, and that nothing
// else was damaged. HOTARU_CRASH_KILLS sets the number of kills (default 200).
#include "HistoryCrashSet.h"
#include "LearningFixtures.h"
#include "learning/HistoryFile.h"
#include "support/KillTest.h"
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

namespace {

struct Tally {
    int kills = 0;
    int acknowledgedSets = 0;
    int lostAnswers = 0;
    int strayAnswers = 0;   // answers that belong to no set written in this order
    int inFlightKept = 0;   // answers of an unacknowledged set found in the file
    int cutLines = 0;
};

} // namespace

class TstHistoryCrash : public QObject {
    Q_OBJECT

private slots:
    void killedWhileAppending()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(CrashUser());
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        Tally tally;
        QList<int> acknowledged; // every set acknowledged so far, in order
        int next = 0;            // the first set the next victim writes
        for (int k = 0; k < CrashKills(200); ++k) {
            QProcess victim;
            victim.start(QStringLiteral(HISTORY_CRASH_VICTIM), {folder.path(), QString::number(next)});
            QVERIFY2(victim.waitForStarted(), qPrintable(victim.errorString()));
            // Kills fall among the appends, wherever the start-up ends.
            victim.waitForReadyRead(30000);
            QThread::usleep(rng.bounded(20000));
            victim.kill();
            victim.waitForFinished();
            QVERIFY2(victim.exitStatus() == QProcess::CrashExit, victim.readAllStandardError().constData());
            ++tally.kills;
            const int acked = LastAcknowledged(victim.readAllStandardOutput(), next - 1);
            for (int s = next; s <= acked; ++s)
                acknowledged.append(s);
            tally.acknowledgedSets += acked - next + 1;

            const THistoryRead read = ReadHistoryFile(path, CrashEpoch + 1000000000);
            tally.cutLines = read.Unreadable;
            QMap<int, QList<int>> places; // set → the places read back
            for (const THistoryAnswer& a : read.Answers) {
                places[CrashSetOf(a)].append(CrashPlaceOf(a));
                if (a != CrashSet(CrashSetOf(a)).at(CrashPlaceOf(a) % CrashSetSize))
                    ++tally.strayAnswers;
            }
            for (int s : std::as_const(acknowledged))
                tally.lostAnswers += CrashSetSize - int(places.value(s).size());
            // A set in flight keeps at most a run of its first answers.
            const int inFlight = acked + 1;
            const QList<int> kept = places.value(inFlight);
            for (int i = 0; i < kept.size(); ++i)
                if (kept[i] != i)
                    ++tally.strayAnswers;
            tally.inFlightKept += int(kept.size());
            next = inFlight + 1;
            if (tally.lostAnswers > 0 || tally.strayAnswers > 0)
                break;
        }
        const int answersRead = int(ReadHistoryFile(path, CrashEpoch + 1000000000).Answers.size());
        qInfo("history: seed %u, %d kills, %d acknowledged sets (%d answers), %d answers read back, "
              "%d answers lost, %d answers of a set in flight kept, %d cut lines, %d stray answers, "
              "files in the folder: %lld",
              seed, tally.kills, tally.acknowledgedSets, tally.acknowledgedSets * CrashSetSize, answersRead,
              tally.lostAnswers, tally.inFlightKept, tally.cutLines, tally.strayAnswers,
              static_cast<long long>(QDir(folder.path()).entryList(QDir::Files).size()));
        QCOMPARE(tally.lostAnswers, 0);
        QCOMPARE(tally.strayAnswers, 0);
        QVERIFY(tally.cutLines <= tally.kills);
        QVERIFY(tally.acknowledgedSets > 0);
    }
};

QTEST_GUILESS_MAIN(TstHistoryCrash)
#include "tst_historycrash.moc"
