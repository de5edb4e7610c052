// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileLock.h"
#include "common/FileError.h"
#include "common/LockName.h"
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace LockName;

namespace {

std::atomic<int> waitCount{0};
std::atomic<int> notKeptCount{0};
// The monotonic time (ms) after which no lock waits any more.
std::atomic<qint64> waitsEndAt{LLONG_MAX};
std::mutex noticeMutex;
std::function<void(const QString&)> waitNotice;

// Line 4 is where QLockFile keeps the machine id. This marker is never one,
// so an older copy never judges this program's locks by a process check of
// its own computer: it waits until the lock is StaleAfterMs old by its clock,
// which the refreshes keep from happening while the lock is held.
const QByteArray kNotAMachineId = "hotaru-lock";

void tellWaiting(const Seen& seen)
{
    std::function<void(const QString&)> notice;
    {
        const std::lock_guard<std::mutex> guard(noticeMutex);
        notice = waitNotice;
    }
    if (notice)
        notice(HolderText(seen));
}

void writeAllTo(int fd, const QByteArray& bytes, qint64 at)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = Platform::WriteAt(fd, bytes.constData() + done, bytes.size() - done, at + done);
        if (n <= 0)
            throw FileError(FileProblem::NotWritable, QString(), ErrnoReason(n < 0 ? errno : ENOSPC));
        done += n;
    }
}

} // namespace

// The lock while it is held: its file, its lines and the thread that
// rewrites its refresh count.
struct FileLock::Held {
    QString path;
    TLockInfo info;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread refresher;
    std::atomic<bool> notKept{false};

    // Counts the lock once as not kept; false when it was counted before.
    void markNotKept()
    {
        if (!notKept.exchange(true))
            ++notKeptCount;
    }

    void refresh()
    {
        qint64 count = 0;
        std::unique_lock<std::mutex> lock(mutex);
        while (!wake.wait_for(lock, std::chrono::milliseconds(RefreshMs), [this] { return stop; })) {
            lock.unlock();
            // Another seat's lock made again at the same moment is never
            // written over.
            const int fd = NamesHolder(Look(path), info.Token) ? Platform::OpenToWrite(path) : -1;
            if (fd >= 0) {
                try {
                    writeAllTo(fd, LockFileText(info, ++count), 0);
                } catch (const FileError&) {
                }
                Platform::Close(fd);
            }
            lock.lock();
        }
    }
};

FileLock::FileLock(const QString& lockPath, const QString& guarded, int waitMs) : FGuarded(guarded)
{
    const TLockInfo me{Platform::ProcessId(), QSysInfo::machineHostName(), ThisBootId(), NewToken()};
    const QByteArray text = LockFileText(me, 0);
    const qint64 start = MonotonicMs();
    bool counted = false;
    // Short, jittered tries: among several copies saving, a waiter that
    // slept longer each time would lose every time.
    for (;;) {
        const int fd = Platform::CreateNew(lockPath, 0644);
        Seen seen;
        if (fd >= 0) {
            try {
                Platform::SetPermissions(fd, 0644); // readable by every seat, whatever the umask: it names the holder
                writeAllTo(fd, text, 0);
            } catch (const FileError& e) {
                Platform::Close(fd);
                Platform::Remove(lockPath);
                throw FileError(FileProblem::NotWritable, guarded, e.reason());
            }
            if (!Platform::Close(fd) && errno != EINTR) {
                const int err = errno;
                Platform::Remove(lockPath);
                throw FileError(FileProblem::NotWritable, guarded, ErrnoReason(err));
            }
            // Read back: a client whose exclusive create is a plain one lets
            // another seat make the same lock at the same moment; it is
            // theirs then.
            seen = Look(lockPath);
            if (NamesHolder(seen, me.Token)) {
                FHeld = std::make_unique<Held>();
                FHeld->path = lockPath;
                FHeld->info = me;
                FHeld->refresher = std::thread([held = FHeld.get()] { held->refresh(); });
                Forget(lockPath);
                return;
            }
            ++notKeptCount;
        } else {
            const int err = errno;
            // sshfs answers EPERM, not EEXIST, to an exclusive create of a name
            // another seat has just taken, and may still show it missing: in a
            // folder this copy may write, that is a lock held.
            const bool taken = err == EEXIST
                || ((err == EPERM || err == EACCES) && (PlaceOf(lockPath).exists || FolderWritable(lockPath)));
            if (!taken)
                throw FileError(FileProblem::NotWritable, guarded,
                                err == EPERM || err == EACCES ? FolderReason(lockPath, err) : ErrnoReason(err));
            seen = Look(lockPath);
            if (seen.kind == Seen::Missing)
                continue; // a client that remembered the name: gone at the server, the look told it so
            if (seen.kind == Seen::Other)
                ClearNonLock(lockPath, seen, guarded);
            else if (IsStale(lockPath, seen))
                RemoveStale(lockPath, seen, guarded);
        }
        const qint64 now = MonotonicMs();
        if (now - start >= waitMs || now >= waitsEndAt.load())
            throw FileError(FileProblem::Busy, guarded, HolderText(Look(lockPath)));
        if (!counted) {
            counted = true;
            ++waitCount;
            tellWaiting(seen);
        }
        QThread::msleep(5 + QRandomGenerator::global()->bounded(25));
    }
}

FileLock::~FileLock()
{
    if (FHeld)
        Release();
}

bool FileLock::StillHeld() const
{
    if (!FHeld)
        return false;
    const bool held = NamesHolder(Look(FHeld->path), FHeld->info.Token);
    if (!held)
        FHeld->markNotKept();
    return held;
}

void FileLock::CheckStillHeld() const
{
    if (!StillHeld())
        throw FileError(FileProblem::Busy, FGuarded, QStringLiteral("ほかの席が同じときに保存しています"));
}

bool FileLock::Release()
{
    if (!FHeld)
        return false;
    {
        const std::lock_guard<std::mutex> lock(FHeld->mutex);
        FHeld->stop = true;
    }
    FHeld->wake.notify_all();
    FHeld->refresher.join();
    // Removed only while it is still this copy's: a copy that found it
    // stale (this one stalled for StaleAfterMs), or made it again at the
    // same moment, has its own there now.
    const bool held = NamesHolder(Look(FHeld->path), FHeld->info.Token);
    if (held)
        UnlinkPatiently(FHeld->path);
    else
        FHeld->markNotKept();
    FHeld.reset();
    return held;
}

int FileLock::WaitCount()
{
    return waitCount;
}

int FileLock::TakeOverCount()
{
    return LockName::TakeOverCount();
}

int FileLock::NotKeptCount()
{
    return notKeptCount;
}

void FileLock::LimitWaits(int ms)
{
    waitsEndAt = ms < 0 ? LLONG_MAX : MonotonicMs() + ms;
}

bool FileLock::WaitsLimited()
{
    return waitsEndAt.load() != LLONG_MAX;
}

int FileLock::StaleAfter()
{
    return LockName::StaleAfterMs();
}

void FileLock::SetStaleAfterForTests(int ms)
{
    LockName::SetStaleAfterMs(ms);
}

void FileLock::SetWaitNotice(std::function<void(const QString& holder)> notice)
{
    const std::lock_guard<std::mutex> guard(noticeMutex);
    waitNotice = std::move(notice);
}

QByteArray LockFileText(const TLockInfo& info, qint64 refresh)
{
    // The count has a fixed width: a rewrite never changes the file's size.
    return QByteArray::number(info.Pid) + "\nhotaru\n" + info.Host.toUtf8() + '\n' + kNotAMachineId + '\n'
        + info.BootId + "\ntoken " + info.Token + "\nrefresh " + QByteArray::number(refresh).rightJustified(12, '0')
        + '\n';
}

TLockInfo ParseLockFile(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    TLockInfo info;
    if (lines.size() < 3)
        return info;
    bool ok = false;
    info.Pid = lines[0].toLongLong(&ok);
    if (!ok)
        info.Pid = 0;
    info.Host = QString::fromUtf8(lines[2]);
    info.BootId = lines.value(4).trimmed();
    for (const QByteArray& line : lines.mid(5))
        if (line.startsWith("token "))
            info.Token = line.mid(6);
    return info;
}

QByteArray ThisBootId()
{
    static const QByteArray id = Platform::BootId();
    return id;
}
