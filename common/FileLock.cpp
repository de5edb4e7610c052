// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileLock.h"
#include "common/FileError.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

std::atomic<int> waitCount{0};

QString holderText(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program))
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

} // namespace

FileLock::FileLock(const QString& lockPath, const QString& guarded) : FLock(lockPath)
{
    FLock.setStaleLockTime(StaleAfterMs);
    QElapsedTimer waited;
    waited.start();
    bool counted = false;
    // Short, jittered tries rather than QLockFile's doubling sleeps: among
    // several copies appending, a doubling waiter would lose every time.
    for (;;) {
        errno = 0;
        if (FLock.tryLock(0))
            return;
        const int err = errno;
        if (FLock.error() != QLockFile::LockFailedError) {
            const bool knownErrno = FLock.error() == QLockFile::UnknownError && err != 0 && err != EEXIST;
            throw FileError(FileProblem::NotWritable, guarded,
                            knownErrno ? ErrnoReason(err) : folderReason(lockPath));
        }
        if (waited.elapsed() >= WaitMs)
            throw FileError(FileProblem::Busy, guarded, holderText(FLock));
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
