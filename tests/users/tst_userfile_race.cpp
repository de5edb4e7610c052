// SPDX-License-Identifier: GPL-3.0-or-later
// Several copies of the program changing one user file at once, as two
// seats (or two windows) of one learner in a classroom do: every record a
// copy acknowledged is in the file, in its copy's order, and the file
// decodes; a password change racing the appends holds and loses nothing; a
// lock left by a killed copy is taken over, one still held is reported
// naming its holder.
#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/UnitCode.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

namespace {

const QString kUser = QStringLiteral("race");

// What the copies said: the records each acknowledged, in order, the last
// password acknowledged and the locks they waited for.
struct Said {
    QMap<QString, QList<long>> acked;
    long password = 0;
    int waits = 0;

    void read(const QByteArray& out)
    {
        for (const QByteArray& line : out.split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.value(0) == "ack" && w.size() == 3)
                acked[QString::fromLatin1(w[1])].append(w[2].toLong());
            else if (w.value(0) == "pw" && w.size() == 2)
                password = std::max(password, w[1].toLong());
            else if (w.value(0) == "waits" && w.size() == 2)
                waits += w[1].toInt();
        }
    }
    qsizetype ackedCount() const
    {
        qsizetype n = 0;
        for (const QList<long>& records : acked)
            n += records.size();
        return n;
    }
};

} // namespace

class TstUserFileRace : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_userDir;
    std::vector<std::unique_ptr<QProcess>> m_copies;

    QProcess* start(const QStringList& args)
    {
        m_copies.push_back(std::make_unique<QProcess>());
        QProcess* p = m_copies.back().get();
        p->start(QStringLiteral(RACE_WORKER), args);
        return p;
    }
    // A copy that holds the user's lock until it is killed.
    QProcess* startHolder()
    {
        QProcess* holder = start({QStringLiteral("hold"), m_userDir});
        if (!holder->waitForReadyRead(30000) || holder->readLine() != "held\n")
            qWarning("the holder did not take the lock");
        return holder;
    }
    QStringList copyArgs(const char* mode, const QString& id, int seconds) const
    {
        return {QLatin1String(mode), m_userDir, id, QStringLiteral("0"), QString::number(seconds)};
    }
    // Waits for every copy to end by itself and gathers what they said.
    bool finishAll(Said& said)
    {
        for (const auto& p : m_copies) {
            if (!p->waitForFinished(120000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
                qWarning("a copy failed: %s", p->readAllStandardError().constData());
                return false;
            }
            said.read(p->readAllStandardOutput());
        }
        return true;
    }
    // The records of the file by copy, in file order; the file must decode
    // without a message.
    QMap<QString, QList<long>> recordsInFile(qsizetype* count)
    {
        ScriptedMessageBoxes boxes;
        const QStringList lines = SplitLines(LoadSeiseki(kUser));
        QMap<QString, QList<long>> records;
        *count = boxes.shown.isEmpty() ? std::max<qsizetype>(lines.size() - 2, 0) : -1;
        for (const QString& line : lines.mid(2)) {
            const QStringList idAndNumber = SplitFields(line).value(3).split(u'-');
            records[idAndNumber.value(0)].append(idAndNumber.value(1).toLong());
        }
        return records;
    }

private slots:
    void init()
    {
        ResetProgramState();
        m_dir = std::make_unique<QTemporaryDir>();
        m_userDir = m_dir->path() + QStringLiteral("/user/");
        QVERIFY(QDir().mkpath(m_userDir));
        Settings.UserPath = m_userDir;
        SetProgramFolderForTesting(m_userDir);
        CreateUserFile(kUser, QStringLiteral("pw0"));
    }
    void cleanup()
    {
        for (const auto& p : m_copies) {
            p->kill();
            p->waitForFinished();
        }
        m_copies.clear();
        ResetProgramState();
    }

    void copiesAppending_data()
    {
        QTest::addColumn<int>("copies");
        QTest::newRow("2 copies") << 2;
        QTest::newRow("4 copies") << 4;
        QTest::newRow("8 copies") << 8;
    }
    void copiesAppending()
    {
        QFETCH(int, copies);
        const int seconds = 2;
        for (int i = 0; i < copies; ++i)
            start(copyArgs("append", QString::number(i), seconds));
        Said said;
        QVERIFY(finishAll(said));

        qsizetype inFile = 0;
        const QMap<QString, QList<long>> records = recordsInFile(&inFile);
        qInfo("%d copies appending for %d s: %lld records acknowledged, %lld records in the file, "
              "%d lock waits",
              copies, seconds, static_cast<long long>(said.ackedCount()), static_cast<long long>(inFile),
              said.waits);
        QVERIFY2(inFile >= 0, "the file does not decode");
        QCOMPARE(said.acked.size(), copies);
        // Each copy's records in its own order, every acknowledged one there
        // and nothing else: the copies ended by themselves.
        QCOMPARE(records, said.acked);
        QCOMPARE(inFile, said.ackedCount());
        QVERIFY(CheckPassword(kUser, QStringLiteral("pw0")));
    }

    void passwordChangeRacingAppends()
    {
        const int seconds = 3;
        start(copyArgs("append", QStringLiteral("0"), seconds));
        start(copyArgs("append", QStringLiteral("1"), seconds));
        start({QStringLiteral("password"), m_userDir, QStringLiteral("p"), QStringLiteral("1"),
               QString::number(seconds)});
        Said said;
        QVERIFY(finishAll(said));
        qsizetype inFile = 0;
        const QMap<QString, QList<long>> records = recordsInFile(&inFile);
        qInfo("a password changed %ld times while 2 copies appended %lld records; %lld records in the file, "
              "%d lock waits",
              said.password, static_cast<long long>(said.ackedCount()), static_cast<long long>(inFile),
              said.waits);
        QVERIFY(said.password >= 1);
        QVERIFY(CheckPassword(kUser, QStringLiteral("pw%1").arg(said.password)));
        QCOMPARE(records, said.acked);
    }

    // A copy killed while it held the lock: the next one takes the lock
    // over at once and says nothing.
    void lockOfAKilledCopyIsTakenOver()
    {
        QProcess* holder = startHolder();
        ::kill(static_cast<pid_t>(holder->processId()), SIGKILL);
        QVERIFY(holder->waitForFinished());
        QVERIFY(QFile::exists(UserFileLockPath(kUser)));

        ScriptedMessageBoxes boxes;
        QElapsedTimer took;
        took.start();
        QCOMPARE(AddSeiseki(kUser, 1, 2, QStringLiteral("-"), QStringLiteral("3")), AddSeisekiOutcome::Saved);
        qInfo("a killed copy's lock taken over after %lld ms", static_cast<long long>(took.elapsed()));
        QVERIFY(took.elapsed() < FileLock::WaitMs);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(u' ')));
        QVERIFY(!QFile::exists(UserFileLockPath(kUser)));
    }

    // A lock still held: after the wait the learner is told who holds it
    // and may try again; nothing changes.
    void lockHeldByARunningCopy()
    {
        QProcess* holder = startHolder();
        const QByteArray before = [] {
            QFile f(UserFilePath(kUser));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        ScriptedMessageBoxes boxes;
        boxes.answer(MsgAnswer::No);
        QElapsedTimer took;
        took.start();
        QCOMPARE(AddSeiseki(kUser, 1, 2, QStringLiteral("-"), QStringLiteral("3")), AddSeisekiOutcome::NotSaved);
        QVERIFY(took.elapsed() >= FileLock::WaitMs);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, MsgKind::Confirmation);
        const QString& text = boxes.shown[0].text;
        QVERIFY2(text.contains(QSysInfo::machineHostName()), qPrintable(text));
        QVERIFY2(text.contains(QString::number(holder->processId())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("もう一度保存しますか")), qPrintable(text));
        QFile f(UserFilePath(kUser));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A lock left on another computer cannot be checked for its holder: it
    // is waited for until it is older than FileLock::StaleAfterMs.
    void lockLeftOnAnotherComputer()
    {
        QFile lock(UserFileLockPath(kUser));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nhotaru\nother-pc\n00000000000000000000000000000000\n"
                   "00000000-0000-0000-0000-000000000000\n");
        lock.close();

        ScriptedMessageBoxes boxes;
        boxes.answer(MsgAnswer::No);
        QVERIFY_THROWS_EXCEPTION(AppError, DeleteSeiseki(kUser));
        try {
            ChangePassword(kUser, QStringLiteral("other1"));
            QFAIL("changed under another computer's lock");
        } catch (const FileError& e) {
            QCOMPARE(e.problem(), FileProblem::Busy);
            QVERIFY2(e.message().contains(QStringLiteral("other-pc")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("4242")), qPrintable(e.message()));
        }
        QVERIFY(CheckPassword(kUser, QStringLiteral("pw0")));

        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addMSecs(-FileLock::StaleAfterMs - 5000),
                                 QFileDevice::FileModificationTime));
        lock.close();
        ChangePassword(kUser, QStringLiteral("other1"));
        QVERIFY(CheckPassword(kUser, QStringLiteral("other1")));
        QVERIFY(boxes.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstUserFileRace)
#include "tst_userfile_race.moc"
