// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a process at random moments while it appends sets of answers to a
// history file, again and again, and checks after every kill that the file
// holds every acknowledged set whole and in order, that the set in flight
// left at most a run of its first answers and one cut line, and that nothing
// else was damaged. The same while the history rolls its oldest answers
// over into the summary (nothing lost, nothing counted twice), and while
// sets are kept in the journal and the journal is added to the history
// (every acknowledged answer read exactly once). HOTARU_CRASH_KILLS sets the
// number of kills (default 200; half of it for each of the other two).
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

// Starts the victim from set `next` and kills it at a random moment; gives
// the last set it acknowledged.
int KillVictim(const QString& folder, int next, const QString& how, QRandomGenerator& rng)
{
    QProcess victim;
    victim.start(QStringLiteral(HISTORY_CRASH_VICTIM), {folder, QString::number(next), how});
    if (!victim.waitForStarted())
        qFatal("the victim did not start");
    victim.waitForReadyRead(30000);
    QThread::usleep(rng.bounded(20000));
    victim.kill();
    victim.waitForFinished();
    if (victim.exitStatus() != QProcess::CrashExit)
        qFatal("the victim ended by itself: %s", victim.readAllStandardError().constData());
    return LastAcknowledged(victim.readAllStandardOutput(), next - 1);
}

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

    // Every answer acknowledged is counted once, in the summary or one by
    // one; of the set in flight at most its answers; the summary counts
    // only answers older than those kept one by one.
    void killedWhileRollingOver()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(CrashUser());
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        int kills = 0, next = 0, rollOvers = 0, wrong = 0;
        qint64 lastSummarised = 0;
        for (; kills < CrashKills(200) / 2 && wrong == 0; ++kills) {
            const int acked = KillVictim(folder.path(), next, QStringLiteral("rollover"), rng);
            const THistoryRead read = ReadHistoryFile(path, CrashEpoch + 1000000000);
            const qint64 acknowledged = qint64(acked + 1) * CrashSetSize;
            const qint64 total = read.Summary.Answers + qint64(read.Answers.size());
            QSet<qint64> seen;
            for (const THistoryAnswer& a : read.Answers) {
                if (seen.contains(a.When) || a.When <= read.Summary.Last || CrashSetOf(a) > acked + 1
                    || a != CrashSet(CrashSetOf(a)).at(CrashPlaceOf(a)))
                    ++wrong;
                seen.insert(a.When);
            }
            if (total < acknowledged || total > acknowledged + CrashSetSize || read.Unreadable > kills + 1)
                ++wrong;
            rollOvers += read.Summary.Answers != lastSummarised;
            lastSummarised = read.Summary.Answers;
            // What got in of the set in flight stays; the next victim goes on after it.
            next = total == acknowledged ? acked + 1 : acked + 2;
        }
        qInfo("roll-over: seed %u, %d kills, %d sets acknowledged, %d roll-overs seen, %d wrong readings",
              seed, kills, next, rollOvers, wrong);
        QCOMPARE(wrong, 0);
        QVERIFY(rollOvers > 3);
    }

    // Sets kept in the journal and the journal added to the history: every
    // acknowledged answer is read exactly once, the set in flight wholly or
    // not at all.
    void killedWhileKeepingInTheJournal()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(CrashUser());
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        int kills = 0, next = 0, wrong = 0, flushed = 0;
        for (; kills < CrashKills(200) / 2 && wrong == 0; ++kills) {
            const int acked = KillVictim(folder.path(), next, QStringLiteral("journal"), rng);
            const THistoryRead read = ReadHistoryFile(path, CrashEpoch + 1000000000);
            QMap<int, int> perSet;
            QSet<qint64> seen;
            for (const THistoryAnswer& a : read.Answers) {
                if (seen.contains(a.When) || a != CrashSet(CrashSetOf(a)).at(CrashPlaceOf(a)))
                    ++wrong;
                seen.insert(a.When);
                ++perSet[CrashSetOf(a)];
            }
            for (int set = 0; set <= acked; ++set)
                wrong += perSet.value(set) != CrashSetSize;
            const int inFlight = perSet.value(acked + 1);
            wrong += (inFlight != 0 && inFlight != CrashSetSize) || read.Unreadable > 0
                || (!perSet.isEmpty() && perSet.lastKey() > acked + 1);
            flushed = std::max(flushed, int(read.Answers.size()) - read.Journaled);
            next = inFlight == 0 ? acked + 1 : acked + 2;
        }
        qInfo("journal: seed %u, %d kills, %d sets acknowledged, %d answers in the history itself, %d wrong readings",
              seed, kills, next, flushed, wrong);
        QCOMPARE(wrong, 0);
        QVERIFY(flushed > 0);
    }
};

QTEST_GUILESS_MAIN(TstHistoryCrash)
#include "tst_historycrash.moc"
