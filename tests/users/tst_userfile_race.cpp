// SPDX-License-Identifier: GPL-3.0-or-later
// Several copies of the program changing one user file at once, as two
// seats (or two windows) of one learner in a classroom do: every record a
// copy acknowledged is in the file, in its copy's order, and the file
// decodes; a password change racing the appends holds and loses nothing; a
// lock left by a killed copy is taken over, one still held is reported
// naming its holder; a stale lock of any kind (a folder, a link, a named
// pipe, a read-only file) is taken over at once or reported naming what to
// remove.
#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/UnitCode.h"
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

// How a lock file's name gets taken by something a copy cannot just open.
enum class StaleLock {
    Folder,
    FolderWithAFile,
    DanglingLink,
    LinkToTheUserFile,
    ReadOnlyOfAKilledCopy,
    ReadOnlyFromAnotherComputer,
    ReadOnlyOfARunningCopy,
    NamedPipe,
    GuardFolderBesideAKilledCopysLock,
    ReadOnlyInAFolderOfOthers,
};

// The learner the stale-lock test runs the program as when the test runs as
// root, for whom no file is read-only.
constexpr uid_t kLearnerUid = 65534;
constexpr gid_t kLearnerGid = 65534;

bool runAsRoot()
{
    return ::geteuid() == 0;
}

// Gives `path` and everything in it to the learner, links themselves
// included, but `except`.
void giveToLearner(const QString& path, const QString& except)
{
    if (path != except)
        ::lchown(QFile::encodeName(path).constData(), kLearnerUid, kLearnerGid);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        if (entry != except)
            ::lchown(QFile::encodeName(entry).constData(), kLearnerUid, kLearnerGid);
    }
}

} // namespace

class TstUserFileRace : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_userDir;
    std::vector<std::unique_ptr<QProcess>> m_copies;

    bool m_asLearner = false; // copies run as kLearnerUid

    QProcess* start(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        m_copies.push_back(std::make_unique<QProcess>());
        QProcess* p = m_copies.back().get();
        p->setProcessEnvironment(env);
        if (m_asLearner)
            p->setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kLearnerGid) != 0 || ::setuid(kLearnerUid) != 0)
                    ::_exit(3);
            });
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
        m_asLearner = false;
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

    void lockLeftOnAnotherComputer_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("mtimeOffsetS");
        const QByteArray older = "4242\nhotaru\nother-pc\n00000000000000000000000000000000\n"
                                 "00000000-0000-0000-0000-000000000000\n";
        // An older copy's lock, an hour old by this clock: the old rule took
        // it over at once.
        QTest::newRow("an older copy's, an hour old") << older << -3600;
        // Written by a seat whose clock is 10 minutes fast.
        QTest::newRow("an older copy's, from a fast clock") << older << 600;
        // This program's lock of a PC cloned from this one's image: the same
        // host name and machine id, another boot.
        const TLockInfo clone{4242, QSysInfo::machineHostName(), "11111111-2222-3333-4444-555555555555", "abc123"};
        QTest::newRow("a clone's, same host name") << LockFileText(clone, 7) << -3600;
    }
    // A lock left on another computer cannot be checked for its holder, and
    // its time is another clock's: it is waited for, whatever its age, until
    // this copy has watched it unchanged for the stale time, then taken over
    // without a word.
    void lockLeftOnAnotherComputer()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, mtimeOffsetS);
        QFile lock(UserFileLockPath(kUser));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(text);
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(mtimeOffsetS), QFileDevice::FileModificationTime));
        lock.close();

        try {
            const FileLock busy(UserFileLockPath(kUser), UserFilePath(kUser), 700);
            QFAIL("took a lock held on another computer");
        } catch (const FileError& e) {
            QCOMPARE(e.problem(), FileProblem::Busy);
            QVERIFY2(e.message().contains(QStringLiteral("4242")), qPrintable(e.message()));
        }
        QVERIFY(CheckPassword(kUser, QStringLiteral("pw0")));

        FileLock::SetStaleAfterForTests(1500);
        ScriptedMessageBoxes boxes;
        QElapsedTimer took;
        took.start();
        ChangePassword(kUser, QStringLiteral("other1"));
        FileLock::SetStaleAfterForTests(FileLock::StaleAfterMs);
        qInfo("taken over after %lld ms of watching", static_cast<long long>(took.elapsed()));
        QVERIFY(CheckPassword(kUser, QStringLiteral("other1")));
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(!QFile::exists(UserFileLockPath(kUser)));
    }

    // A lock another seat made again while this copy held it, as a network
    // client whose exclusive create is a plain one lets it (smbnetfs): its
    // file now names the other seat, or the other seat has removed it
    // already. The holder sees it before it commits a change (the change
    // is refused as for a lock waited for in vain) and at its release
    // (false: what it did may have been undone); it never removes or
    // rewrites the other seat's lock; the lock counts once as not kept.
    void aLockAnotherSeatMadeAgain_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("now the other seat's") << false;
        QTest::newRow("removed by the other seat") << true;
    }
    void aLockAnotherSeatMadeAgain()
    {
        QFETCH(bool, removed);
        const QString path = UserFileLockPath(kUser);
        const QByteArray other = LockFileText({4242, QStringLiteral("pc2"), "22222222-2222-2222-2222-222222222222", "0ther"}, 0);
        const int before = FileLock::NotKeptCount();
        FileLock lock(path, UserFilePath(kUser));
        QVERIFY(lock.StillHeld());
        QFile f(path);
        QVERIFY(removed ? f.remove() : f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(other) == other.size());
        f.close();
        QVERIFY(!lock.StillHeld());
        try {
            lock.CheckStillHeld();
            QFAIL("a change would be written under another seat's lock");
        } catch (const FileError& e) {
            QCOMPARE(e.problem(), FileProblem::Busy);
            QCOMPARE(e.path(), UserFilePath(kUser));
        }
        QVERIFY(!lock.Release());
        QCOMPARE(FileLock::NotKeptCount(), before + 1);
        QCOMPARE(QFileInfo::exists(path), !removed);
        if (!removed) {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), other);
        }
        QVERIFY(!lock.Release()); // once released, always
    }

    // Several copies find one stale lock at the same moment and each takes
    // it over: the guard lets only one remove it, so no copy removes the new
    // lock of another, and no record is lost.
    void copiesTakingOverOneStaleLock()
    {
        QFile lock(UserFileLockPath(kUser));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(LockFileText({4242, QStringLiteral("other-pc"), "boot-of-other-pc", "deadbeef"}, 3));
        lock.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOTARU_TEST_STALE_MS"), QStringLiteral("800"));
        const int copies = 4;
        for (int i = 0; i < copies; ++i) {
            QProcess* p = start(copyArgs("append", QString::number(i), 3), env);
            Q_UNUSED(p);
        }
        Said said;
        QVERIFY(finishAll(said));
        qsizetype inFile = 0;
        const QMap<QString, QList<long>> records = recordsInFile(&inFile);
        qInfo("%d copies took over one stale lock and appended %lld records; %lld in the file",
              copies, static_cast<long long>(said.ackedCount()), static_cast<long long>(inFile));
        QCOMPARE(records, said.acked);
        QCOMPARE(inFile, said.ackedCount());
        QVERIFY(said.ackedCount() > copies);
    }

    void staleLockOfEachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("told");
        const QString none;
        QTest::newRow("empty folder") << int(StaleLock::Folder) << true << none;
        // Moved aside, never emptied: a classmate's folder, which the
        // learner could not remove.
        QTest::newRow("folder with a file in it") << int(StaleLock::FolderWithAFile) << true << none;
        QTest::newRow("dangling link") << int(StaleLock::DanglingLink) << true << none;
        QTest::newRow("link to the user file") << int(StaleLock::LinkToTheUserFile) << true << none;
        QTest::newRow("read-only, of a killed copy") << int(StaleLock::ReadOnlyOfAKilledCopy) << true << none;
        QTest::newRow("read-only, from another computer long ago")
            << int(StaleLock::ReadOnlyFromAnotherComputer) << true << none;
        QTest::newRow("read-only, of a running copy")
            << int(StaleLock::ReadOnlyOfARunningCopy) << false << QStringLiteral("ほかのほたる君が使用中です");
        QTest::newRow("named pipe") << int(StaleLock::NamedPipe) << true << none;
        QTest::newRow("guard left as a folder beside a killed copy's lock")
            << int(StaleLock::GuardFolderBesideAKilledCopysLock) << true << none;
        QTest::newRow("read-only, in a folder where only its owner may remove it")
            << int(StaleLock::ReadOnlyInAFolderOfOthers) << false
            << QStringLiteral("古いロックファイルを消す権限がありません。先生に知らせてください");
    }
    // Each kind made as it happens (a killed copy, a folder made in its
    // place, a link from a copied folder...), then one set's record saved by
    // another copy of the program, as the learner (not root, for whom no
    // file is read-only): a stale lock is taken over at once without a
    // word, a lock still held is reported with its holder, and what the
    // program cannot remove is reported naming it, without a wait.
    void staleLockOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, saved);
        QFETCH(QString, told);
        const StaleLock how = StaleLock(kind);
        const QString lock = UserFileLockPath(kUser);
        const QByteArray nativeLock = QFile::encodeName(lock);
        m_asLearner = runAsRoot();
        QString keptByOthers;
        if (how == StaleLock::ReadOnlyInAFolderOfOthers) {
            if (!runAsRoot())
                QSKIP("needs root to make a folder of others");
            keptByOthers = lock;
        }
        auto leaveKilledCopysLock = [this, &lock] {
            QProcess* holder = startHolder();
            ::kill(static_cast<pid_t>(holder->processId()), SIGKILL);
            QVERIFY(holder->waitForFinished());
            QVERIFY(QFile::exists(lock));
        };
        QProcess* runningHolder = nullptr;
        if (m_asLearner) {
            QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                              | QFile::ExeGroup | QFile::ExeOther));
            giveToLearner(m_userDir, QString());
        }
        switch (how) {
        case StaleLock::Folder:
            QVERIFY(QDir().mkdir(lock));
            break;
        case StaleLock::FolderWithAFile:
            QVERIFY(QDir().mkdir(lock));
            QVERIFY(QFile(lock + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly));
            break;
        case StaleLock::DanglingLink:
            QVERIFY(QFile::link(m_userDir + QStringLiteral("gone/") + QFileInfo(lock).fileName(), lock));
            break;
        case StaleLock::LinkToTheUserFile:
            QVERIFY(QFile::link(UserFilePath(kUser), lock));
            break;
        case StaleLock::ReadOnlyOfAKilledCopy:
        case StaleLock::ReadOnlyInAFolderOfOthers:
            leaveKilledCopysLock();
            QCOMPARE(::chmod(nativeLock.constData(), 0444), 0);
            break;
        case StaleLock::ReadOnlyFromAnotherComputer: {
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("4242\nhotaru\nother-pc\n00000000000000000000000000000000\n"
                       "00000000-0000-0000-0000-000000000000\n");
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addMSecs(-FileLock::StaleAfterMs - 5000),
                                     QFileDevice::FileModificationTime));
            file.close();
            QCOMPARE(::chmod(nativeLock.constData(), 0444), 0);
            break;
        }
        case StaleLock::ReadOnlyOfARunningCopy:
            runningHolder = startHolder();
            QCOMPARE(::chmod(nativeLock.constData(), 0444), 0);
            break;
        case StaleLock::NamedPipe:
            QCOMPARE(::mkfifo(nativeLock.constData(), 0600), 0);
            break;
        case StaleLock::GuardFolderBesideAKilledCopysLock:
            leaveKilledCopysLock();
            QVERIFY(QDir().mkdir(lock + QStringLiteral(".rmlock")));
            break;
        }
        if (m_asLearner)
            giveToLearner(m_userDir, keptByOthers);
        if (how == StaleLock::ReadOnlyInAFolderOfOthers) {
            // A shared folder anyone may write, where a file goes only by
            // its owner's hand (/tmp's rule); the lock is root's.
            QCOMPARE(::lchown(nativeLock.constData(), 0, 0), 0);
            QCOMPARE(::lchown(QFile::encodeName(m_userDir).constData(), 0, 0), 0);
            QCOMPARE(::chmod(QFile::encodeName(m_userDir).constData(), 01777), 0);
        }
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = [] {
            QFile f(UserFilePath(kUser));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        // Another computer's lock is taken over once watched unchanged for
        // the stale time, made short here.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (how == StaleLock::ReadOnlyFromAnotherComputer)
            env.insert(QStringLiteral("HOTARU_TEST_STALE_MS"), QStringLiteral("1000"));
        QProcess* copy = start({QStringLiteral("once"), m_userDir}, env);
        const bool ended = copy->waitForFinished(FileLock::WaitMs + 20000);
        const QString out = QString::fromLocal8Bit(copy->readAllStandardOutput());
        qInfo("%s", qPrintable(out.trimmed().replace(u'\n', QStringLiteral(" | "))));
        QVERIFY2(ended, "the copy hung on the lock");
        QVERIFY2(out.endsWith(saved ? QStringLiteral("result: saved\n") : QStringLiteral("result: not saved\n")),
                 qPrintable(out));
        const QStringList boxes = out.split(u'\n').filter(QRegularExpression(QStringLiteral("^box: ")));
        const qint64 ms = QRegularExpression(QStringLiteral("ms (\\d+)")).match(out).captured(1).toLongLong();
        if (told.isEmpty()) {
            QCOMPARE(boxes, QStringList());
            QVERIFY2(ms < FileLock::WaitMs, qPrintable(out)); // taken over at once, not after a wait
            QVERIFY(!QFileInfo(lock).isSymLink() && !QFileInfo(lock).isDir());
            QVERIFY2(!out.contains(QStringLiteral("box: ")), qPrintable(out));
            QVERIFY(!QFileInfo::exists(lock));
            QCOMPARE(SplitLines(LoadSeiseki(kUser)).size(), 3);
        } else {
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].contains(told), qPrintable(boxes[0]));
            if (runningHolder)
                QVERIFY2(boxes[0].contains(QString::number(runningHolder->processId())), qPrintable(boxes[0]));
            else // nothing to wait for: told at once, naming what to remove
                QVERIFY2(boxes[0].endsWith(u' ' + lock) && ms < FileLock::WaitMs, qPrintable(out));
            QFile f(UserFilePath(kUser));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        if (how == StaleLock::ReadOnlyInAFolderOfOthers)
            ::chmod(QFile::encodeName(m_userDir).constData(), 0700);
        if (how == StaleLock::FolderWithAFile)
            QVERIFY(QFile::exists(lock + QStringLiteral(".moved0/notes.txt"))); // never emptied
    }
};

QTEST_GUILESS_MAIN(TstUserFileRace)
#include "tst_userfile_race.moc"
