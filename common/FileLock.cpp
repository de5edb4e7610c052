// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileLock.h"
#include "common/FileError.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> waitCount{0};

// What lies at a lock file's name, as lstat() sees it (a link is not
// followed).
struct LockPlace {
    bool exists = false;
    struct stat st {};

    bool same(const LockPlace& other) const
    {
        return exists && other.exists && st.st_dev == other.st.st_dev && st.st_ino == other.st.st_ino;
    }
};

LockPlace lookAt(const QByteArray& native)
{
    LockPlace place;
    place.exists = ::lstat(native.constData(), &place.st) == 0;
    return place;
}

// QLockFile reads, judges and takes over only a lock that is a regular file
// it may open for writing. Anything else at the name (a folder, a link, a
// named pipe, a read-only file) it would wait for for ever; a pipe it would
// even hang on while reading it.
bool qlockFileCanTakeOver(const LockPlace& place, const QByteArray& native)
{
    return !place.exists || (S_ISREG(place.st.st_mode) && ::access(native.constData(), W_OK) == 0);
}

qint64 ageMs(const struct stat& st)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 ms = (qint64(now.tv_sec) - qint64(st.st_mtim.tv_sec)) * 1000
        + (qint64(now.tv_nsec) - qint64(st.st_mtim.tv_nsec)) / 1000000;
    return ms < 0 ? -ms : ms; // a time in the future counts as well
}

bool runsHere(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// The rule QLockFile applies to a regular lock file, for one it cannot
// open: its holder is gone from this host, or it is older than StaleAfterMs.
bool staleLockFile(const QString& path, const struct stat& st)
{
    qint64 pid = 0;
    QString host;
    QString program;
    const QLockFile reader(path);
    if (reader.getLockInfo(&pid, &host, &program) && (host.isEmpty() || host == QSysInfo::machineHostName())
        && !runsHere(pid))
        return true;
    return ageMs(st) > FileLock::StaleAfterMs;
}

QString holderText(const QLockFile& lock, const LockPlace& place)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!S_ISREG(place.st.st_mode) || !lock.getLockInfo(&pid, &host, &program))
        return QStringLiteral("使用者は不明です");
    return QStringLiteral("コンピューター %1、プロセス %2").arg(host).arg(pid);
}

// Why a lock file could not be made, asked of the folder itself: QLockFile
// only says "permission" or "unknown".
QString folderReason(const QString& lockPath)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(lockPath).absolutePath());
    if (::access(folder.constData(), W_OK) != 0)
        return ErrnoReason(errno);
    return ErrnoReason(ENOSPC);
}

// A stale lock that could not be removed: the learner is told what to
// remove, unless the folder itself refuses every change.
FileError removalError(const QString& lockPath, const QString& guarded, int err, bool folder)
{
    const QByteArray parent = QFile::encodeName(QFileInfo(lockPath).absolutePath());
    if (err == ENOTEMPTY || err == EEXIST)
        return FileError(FileProblem::StuckLock, lockPath,
                         QStringLiteral("ロックファイルの代わりにフォルダがあります。このフォルダを削除してください"));
    if ((err == EACCES || err == EPERM) && ::access(parent.constData(), W_OK) == 0)
        return FileError(FileProblem::StuckLock, lockPath,
                         folder ? QStringLiteral("ロックファイルの代わりにあるフォルダを消す権限がありません。このフォルダを削除してください")
                                : QStringLiteral("古いロックファイルを消す権限がありません。このファイルを削除してください"));
    return FileError(FileProblem::NotWritable, guarded, ErrnoReason(err));
}

// Removes what `seen` found at `path`, when it is still the same thing.
// True when the name is free now (or something new has taken it: look
// again).
bool removeIfSame(const QString& path, const QByteArray& native, const LockPlace& seen, const QString& guarded)
{
    const LockPlace now = lookAt(native);
    if (!now.same(seen))
        return true;
    const bool folder = S_ISDIR(now.st.st_mode);
    if ((folder ? ::rmdir(native.constData()) : ::unlink(native.constData())) == 0 || errno == ENOENT)
        return true;
    throw removalError(path, guarded, errno, folder);
}

// Takes over what lies at `path` when QLockFile cannot: a folder, a link
// (the link itself, never what it points to), a pipe or a socket is never a
// lock the program made and goes at once; a read-only lock file goes when it
// is stale by QLockFile's rule. The removal is made under `guard` (QLockFile's
// own ".rmlock" beside the lock), so that two copies never remove each
// other's new lock; an empty `guard` is the guard itself. True when the name
// may be free now; throws FileError with FileProblem::StuckLock when it can
// never be removed by the program.
bool takeOver(const QString& path, const LockPlace& seen, const QString& guard, const QString& guarded)
{
    const QByteArray native = QFile::encodeName(path);
    if (S_ISREG(seen.st.st_mode) && !staleLockFile(path, seen.st))
        return false;
    if (guard.isEmpty())
        return removeIfSame(path, native, seen, guarded);
    QLockFile guardLock(guard);
    guardLock.setStaleLockTime(FileLock::StaleAfterMs);
    if (!guardLock.tryLock(0))
        return false; // another copy is removing it
    return removeIfSame(path, native, seen, guarded);
}

// The guard QLockFile takes while it removes a stale lock; one that no
// QLockFile can take over is taken over here first.
void clearGuard(const QString& guard, const QString& guarded)
{
    const QByteArray native = QFile::encodeName(guard);
    const LockPlace place = lookAt(native);
    if (!qlockFileCanTakeOver(place, native))
        takeOver(guard, place, QString(), guarded);
}

} // namespace

FileLock::FileLock(const QString& lockPath, const QString& guarded) : FLock(lockPath)
{
    FLock.setStaleLockTime(StaleAfterMs);
    const QByteArray native = QFile::encodeName(lockPath);
    const QString guard = lockPath + QStringLiteral(".rmlock");
    QElapsedTimer waited;
    waited.start();
    bool counted = false;
    // Short, jittered tries rather than QLockFile's doubling sleeps: among
    // several copies appending, a doubling waiter would lose every time.
    for (;;) {
        clearGuard(guard, guarded);
        const LockPlace place = lookAt(native);
        bool freed = false;
        if (qlockFileCanTakeOver(place, native)) {
            errno = 0;
            if (FLock.tryLock(0))
                return;
            const int err = errno;
            if (FLock.error() != QLockFile::LockFailedError) {
                const bool knownErrno = FLock.error() == QLockFile::UnknownError && err != 0 && err != EEXIST;
                throw FileError(FileProblem::NotWritable, guarded,
                                knownErrno ? ErrnoReason(err) : folderReason(lockPath));
            }
        } else {
            freed = takeOver(lockPath, place, guard, guarded);
        }
        if (waited.elapsed() >= WaitMs)
            throw FileError(FileProblem::Busy, guarded, holderText(FLock, lookAt(native)));
        if (freed)
            continue;
        if (!counted) {
            counted = true;
            ++waitCount;
        }
        QThread::msleep(5 + QRandomGenerator::global()->bounded(25));
    }
}

FileLock::~FileLock()
{
    FLock.unlock();
}

int FileLock::WaitCount()
{
    return waitCount;
}
