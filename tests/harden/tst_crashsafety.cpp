// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a process at random moments while it changes the password of a
// user file, saves a settings file, sets the teacher's password in the
// installation file, changes the class's assignments or adds to the log of
// the program's ends, many times over (SIGKILL, SIGTERM and SIGHUP in turn),
// and checks after each kill that every file still decodes and holds every
// acknowledged change.
// HOTARU_CRASH_KILLS sets the kills per kind of change (default 25).
#include "CrashSteps.h"
#include "common/AppError.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "support/KillTest.h"
#include "support/TestState.h"
#include "users/UnitCode.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>

namespace {

const int kKillSignals[] = {SIGKILL, SIGTERM, SIGHUP};

struct CrashTally {
    int kills = 0;
    int acknowledged = 0;
    int losses = 0;
    int damaged = 0;
};

} // namespace

class TstCrashSafety : public QObject {
    Q_OBJECT

private:
    QStringList records(const QString& text) { return SplitLines(text).mid(2); }

private slots:
    void init() { ResetProgramState(); }
    void cleanup() { ResetProgramState(); }

    void killedWhileChanging_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("password change") << int(CrashMode::Password);
        QTest::newRow("settings save") << int(CrashMode::Settings);
        QTest::newRow("teacher's password") << int(CrashMode::TeacherPassword);
        QTest::newRow("the class's assignments") << int(CrashMode::Kadai);
        QTest::newRow("end log") << int(CrashMode::EndLog);
    }
    void killedWhileChanging()
    {
        QFETCH(int, kind);
        const CrashMode mode = CrashMode(kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + u'/';
        QVERIFY(QDir(folder).mkpath(QStringLiteral("user")));
        PrepareCrashFolder(folder);

        // The user file also carries records, which no password change may lose.
        CreateUserFile(CrashUserName(), QStringLiteral("pw0"));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(AddSeiseki(CrashUserName(), i, 10, QStringLiteral("-"), QStringLiteral("3")),
                     AddSeisekiOutcome::Saved);
        const QStringList recordsBefore = records(LoadSeiseki(CrashUserName()));
        QCOMPARE(recordsBefore.size(), 3);
        // Kills fall anywhere in the victim's start and its first few steps.
        DoCrashStep(mode, 0);
        QElapsedTimer stepTimer;
        stepTimer.start();
        DoCrashStep(mode, 0);
        const int window = 200 + 3 * int(stepTimer.elapsed());

        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        CrashTally tally;
        int held = 0;
        for (int k = 0; k < CrashKills(25); ++k) {
            QProcess victim;
            victim.start(QStringLiteral(CRASH_VICTIM),
                         {CrashModeName(mode), folder, QString::number(held + 1)});
            QVERIFY2(victim.waitForStarted(), qPrintable(victim.errorString()));
            QThread::msleep(rng.bounded(window));
            ::kill(pid_t(victim.processId()), kKillSignals[k % 3]);
            victim.waitForFinished();
            QVERIFY2(victim.exitStatus() == QProcess::CrashExit,
                     victim.readAllStandardError().constData()); // it ran until it was killed
            ++tally.kills;
            const int acked = LastAcknowledged(victim.readAllStandardOutput(), held);
            tally.acknowledged += acked - held;
            try {
                // The step in flight at the kill may or may not have landed.
                const int now = HeldCrashStep(mode, held, acked + 1);
                if (now < acked) {
                    ++tally.losses;
                    qWarning("kill %d: acknowledged step %d, the files hold %d", k, acked, now);
                }
                held = std::max(now, held);
            } catch (const AppError& e) {
                ++tally.damaged;
                qWarning("kill %d: %s", k, e.what());
                break;
            }
        }
        if (mode == CrashMode::Password)
            QCOMPARE(records(LoadSeiseki(CrashUserName())), recordsBefore);
        // Temporary files a kill left beside the real ones; they harm nothing.
        // (The user file, the installation file, the settings file and the end log are no strays.)
        const int strays = QDir(folder + QStringLiteral("user")).entryList(QDir::Files).size()
            + QDir(folder).entryList(QDir::Files).size() - (mode == CrashMode::Settings || mode == CrashMode::EndLog ? 3 : 2);
        qInfo("%s: seed %u, kill window %d ms, %d kills (SIGKILL, SIGTERM and SIGHUP in turn), %d acknowledged steps, %d losses, %d damaged, "
              "%d stray temporary files",
              qPrintable(CrashModeName(mode)), seed, window, tally.kills, tally.acknowledged,
              tally.losses, tally.damaged, strays);
        QCOMPARE(tally.losses, 0);
        QCOMPARE(tally.damaged, 0);
    }
};

QTEST_GUILESS_MAIN(TstCrashSafety)
#include "tst_crashsafety.moc"
