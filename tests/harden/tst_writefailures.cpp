// SPDX-License-Identifier: GPL-3.0-or-later
// Every change of a file meets a disk that refuses it: a file-size limit
// just below what the write needs (RLIMIT_FSIZE, with SIGXFSZ at its
// default action as a shell leaves it: the child sets the signal aside as
// the program does at its start; no root needed), and where the test runs as root a tiny tmpfs that is full, has a
// few KB left, has no inode left or is read-only. Each time the caller does
// not report success, the learner is told why in words that say the file
// cannot be written (never that it is damaged), and every file stays byte
// for byte as it was, with nothing left beside it.
//
// A writer added to the program adds its change to write_child.cpp and a
// row here.
#include "CrashSteps.h"
#include "common/AppError.h"
#include "common/TextFile.h"
#include "learning/KadaiFile.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/UnitCode.h"
#include "users/HeldSeiseki.h"
#include "learning/HistoryFile.h"
#include "learning/SessionHistory.h"
#include <QDateTime>
#include "users/SeisekiRecord.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

enum class Refusal { SizeLimit, FullDisk, FewKbFree, NoInodes, ReadOnly };

const char* const kOps[] = {"create", "append", "password", "delete", "settings", "teacher", "kadai"};

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under `folder` (hidden ones included) with its bytes, but the
// filler that takes up the disk.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() != QLatin1String("filler"))
            files.insert(path.mid(folder.size()), readBytes(path));
    }
    return files;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to + QStringLiteral("user"));
    for (auto it = QDirIterator(from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile::copy(path, to + path.mid(from.size()));
    }
}

// Takes up the free space of the disk under `folder` but `pagesLeft` pages.
void fill(const QString& folder, int pagesLeft)
{
    QFile filler(folder + QStringLiteral("filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        qFatal("cannot make the filler");
    const QByteArray page(4096, 'f');
    while (filler.write(page) == page.size()) {
    }
    filler.resize((filler.size() / 4096 - pagesLeft) * 4096);
}

} // namespace

class TstWriteFailures : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    bool m_mounted = false;

    // The crash user with 199 records (a user file of some 10 KB, larger
    // than one page of a write buffer) and a settings file.
    void makeFiles(const QString& folder)
    {
        QVERIFY(QDir().mkpath(folder + QStringLiteral("user")));
        PrepareCrashFolder(folder);
        CreateUserFile(CrashUserName(), QStringLiteral("pw0"));
        QString text = LoadSeiseki(CrashUserName());
        for (int i = 0; i < 199; ++i)
            text += QStringLiteral("%1,%2,10,-,3,2026/12/16\r\n").arg(i % 11 * 10).arg(i % 11);
        SaveFileAtomically(UserFilePath(CrashUserName()),
                           EncodeFileText(EncodeText(text, ContentKey()) + QStringLiteral("\r\n"),
                                          TextEncoding::Cp932),
                           FileKind::UserFile);
        DoCrashStep(CrashMode::Settings, 1);
        DoCrashStep(CrashMode::Kadai, 1); // the class's assignments, two of them
        QFile install(folder + QLatin1String(InstallSettingsFileName)); // the default keys, and a comment
        QVERIFY(install.open(QIODevice::WriteOnly));
        install.write("; keys\r\n[Keys]\r\nContentKey=morilatvepo\r\nNameKey=gaptelromi\r\n");
    }

    // The file the change writes.
    QString target(const QByteArray& op, const QString& folder) const
    {
        if (op == "settings")
            return folder + CrashUserName() + QStringLiteral("hotaru.ini");
        if (op == "teacher")
            return folder + QLatin1String(InstallSettingsFileName);
        if (op == "kadai")
            return KadaiFilePath(folder + QStringLiteral("user/"));
        Settings.UserPath = folder + QStringLiteral("user/");
        return UserFilePath(op == "create" ? QStringLiteral("jiro") : CrashUserName());
    }

    // Runs the change in a child process, under a file-size limit when
    // `sizeLimit` is not negative.
    QString runChild(const QByteArray& op, const QString& folder, qint64 sizeLimit = -1)
    {
        QProcess child;
        child.setChildProcessModifier([sizeLimit] {
            ::signal(SIGXFSZ, SIG_DFL); // whatever the test's own
            if (sizeLimit < 0)
                return;
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(sizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        child.start(QStringLiteral(WRITE_CHILD), {QString::fromLatin1(op), folder});
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("(the child did not finish) ") + QString::fromLocal8Bit(child.readAllStandardError());
        return QString::fromLocal8Bit(child.readAllStandardOutput());
    }

    // Mounts a tiny tmpfs at m_folder; false (the test is skipped) where
    // mounting is not allowed.
    bool mountTmpfs()
    {
        if (::geteuid() != 0)
            return false;
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=1m,mode=0755") == 0;
        return m_mounted;
    }
    bool remount(const char* options, unsigned long flags = 0)
    {
        return ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT | flags, options) == 0;
    }

private slots:
    void init()
    {
        ResetProgramState();
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + QStringLiteral("/disk/");
        QVERIFY(QDir().mkpath(m_folder));
    }
    void cleanup()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        m_mounted = false;
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(m_folder + QStringLiteral("user"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir.reset();
        ResetProgramState();
    }

    void refusedWrite_data()
    {
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("reason");
        const QString full = QStringLiteral("ディスクの空きが足りません");
        for (const char* op : kOps) {
            QTest::addRow("%s, file-size limit", op) << QByteArray(op) << int(Refusal::SizeLimit)
                                                    << QStringLiteral("ファイルの大きさの上限を超えます");
            QTest::addRow("%s, full disk", op) << QByteArray(op) << int(Refusal::FullDisk) << full;
            QTest::addRow("%s, no inode left", op) << QByteArray(op) << int(Refusal::NoInodes) << full;
            QTest::addRow("%s, read-only folder", op) << QByteArray(op) << int(Refusal::ReadOnly) << QString();
        }
        // The measured loss: a user file of 199 records, a few KB free.
        QTest::newRow("append, a few KB free") << QByteArray("append") << int(Refusal::FewKbFree) << full;
    }
    void refusedWrite()
    {
        QFETCH(QByteArray, op);
        QFETCH(int, refusal);
        QFETCH(QString, reason);
        const Refusal how = Refusal(refusal);
        const bool onTmpfs = how != Refusal::SizeLimit && !(how == Refusal::ReadOnly && ::geteuid() != 0);
        if (onTmpfs && !mountTmpfs())
            QSKIP("needs root and a tmpfs mount");
        makeFiles(m_folder);
        if (QTest::currentTestFailed())
            return;

        qint64 sizeLimit = -1;
        if (how == Refusal::SizeLimit) {
            // Just below what the write needs, as the same change measures
            // in a copy of the folder.
            const QString copy = m_dir->path() + QStringLiteral("/copy/");
            copyFolder(m_folder, copy);
            QVERIFY(runChild(op, copy).endsWith(QLatin1String("result: saved\n")));
            sizeLimit = QFileInfo(target(op, copy)).size() - 1;
            QVERIFY(sizeLimit > 0);
        } else if (how == Refusal::FullDisk || how == Refusal::FewKbFree) {
            fill(m_folder, how == Refusal::FewKbFree ? 2 : 0); // a page for the lock, a page for the write
        } else if (how == Refusal::NoInodes) {
            struct statvfs fs {};
            QCOMPARE(::statvfs(QFile::encodeName(m_folder).constData(), &fs), 0);
            QVERIFY(remount(qPrintable(QStringLiteral("nr_inodes=%1").arg(fs.f_files - fs.f_ffree))));
        } else if (onTmpfs) {
            QVERIFY(remount("", MS_RDONLY));
        } else {
            QVERIFY(QFile::setPermissions(m_folder + QStringLiteral("user"), QFile::ReadOwner | QFile::ExeOwner));
            QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QMap<QString, QByteArray> before = snapshot(m_folder);

        const QString out = runChild(op, m_folder, sizeLimit);
        qInfo("%s", qPrintable(out.trimmed().replace(u'\n', QStringLiteral(" | "))));
        QVERIFY2(out.endsWith(QLatin1String("result: not saved\n")), qPrintable(out));
        const QStringList boxes = out.split(u'\n').filter(QStringLiteral("box: "));
        QVERIFY2(!boxes.isEmpty(), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("破壊されています")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("書き込めません")), qPrintable(out));
        if (!reason.isEmpty())
            QVERIFY2(out.contains(reason), qPrintable(out));
        // A result the user file did not take is held beside it where the
        // disk still takes that small file; nothing else changes.
        QMap<QString, QByteArray> after = snapshot(m_folder);
        const QString held = QStringLiteral("user/") + QFileInfo(HeldSeisekiPath(CrashUserName())).fileName();
        if (op == "append" && after.contains(held)) {
            QCOMPARE(ParseHeldSeiseki(after.take(held)).Records,
                     QStringList{MakeSeisekiRecord(3, 4, QStringLiteral("-"), QStringLiteral("3"),
                                                   SeisekiDateText(QDate::currentDate(), QLocale::system()))});
        }
        QCOMPARE(after, before);
    }

    // Six sets finished on a full disk: no result and no answer can be
    // written, the learner is told once for each kind, and once the space
    // is freed the next save writes all six results and all sixty answers,
    // each once.
    void fullDiskThenFreed()
    {
        if (!mountTmpfs())
            QSKIP("needs root and a tmpfs mount");
        makeFiles(m_folder);
        if (QTest::currentTestFailed())
            return;
        Settings.UserPath = m_folder + QStringLiteral("user/");
        const QString user = CrashUserName();
        SwitchHistoryUser(SessionHistory, user);
        const QByteArray before = readBytes(UserFilePath(user));
        fill(m_folder, 0);
        ScriptedMessageBoxes boxes;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (int set = 0; set < 6; ++set) {
            AddSeiseki(user, set, 10, QStringLiteral("-"), QStringLiteral("3"));
            for (int i = 0; i < 10; ++i)
                SessionHistory.Record({now, QStringLiteral("3"), QString(QChar(0x4E00 + set * 10 + i)), 9, 9, true, false});
            SessionHistory.EndSet();
        }
        qInfo("full disk: %s", qPrintable(boxes.texts().join(QStringLiteral(" | "))));
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(readBytes(UserFilePath(user)), before);
        QCOMPARE(HeldSeisekiCount(user), 6);

        QVERIFY(QFile::remove(m_folder + QStringLiteral("filler")));
        QCOMPARE(FlushHeldSeiseki(user), 0);
        SessionHistory.LogOff();
        const QStringList lines = SplitLines(LoadSeiseki(user));
        QCOMPARE(lines.size(), 2 + 199 + 6);
        for (int set = 0; set < 6; ++set)
            QVERIFY2(lines[2 + 199 + set].startsWith(QStringLiteral("%1,%2,10,-,3,").arg(set * 10).arg(set)),
                     qPrintable(lines[2 + 199 + set]));
        const THistoryRead read = ReadHistoryFile(HistoryFilePath(user), now + 60);
        QCOMPARE(read.Answers.size(), size_t(60));
        QCOMPARE(boxes.shown.size(), 2);
        QVERIFY(!QFile::exists(HeldSeisekiPath(user)));
    }

    // A user folder on a share that goes away in the middle of a set: the
    // record is not written, the learner is told, nothing is damaged, and
    // the next append, once the share is back, writes it with its own.
    void userFolderVanishesAndComesBack()
    {
        makeFiles(m_folder);
        const QString user = m_folder + QStringLiteral("user");
        const QMap<QString, QByteArray> before = snapshot(m_folder);
        QVERIFY(QDir().rename(user, m_folder + QStringLiteral("away")));

        ScriptedMessageBoxes boxes;
        QCOMPARE(AddSeiseki(CrashUserName(), 1, 2, QStringLiteral("-"), QStringLiteral("3")),
                 AddSeisekiOutcome::FileMissing);
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("ユーザーデータのファイルが見つかりません。成績の保存を中止します。")});
        QVERIFY_THROWS_EXCEPTION(AppError, ChangePassword(CrashUserName(), QStringLiteral("newpw9")));
        QVERIFY_THROWS_EXCEPTION(AppError, DeleteSeiseki(CrashUserName()));
        QVERIFY(!QFileInfo::exists(user));

        QVERIFY(QDir().rename(m_folder + QStringLiteral("away"), user));
        QCOMPARE(snapshot(m_folder), before);
        QCOMPARE(AddSeiseki(CrashUserName(), 1, 2, QStringLiteral("-"), QStringLiteral("3")),
                 AddSeisekiOutcome::Saved);
        QCOMPARE(SplitLines(LoadSeiseki(CrashUserName())).size(), 2 + 199 + 2);
    }
};

QTEST_GUILESS_MAIN(TstWriteFailures)
#include "tst_writefailures.moc"
