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
#include <climits>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> waitCount{0};
std::atomic<int> takeOverCount{0};
std::atomic<int> notKeptCount{0};
// The monotonic time (ms) after which no lock waits any more.
std::atomic<qint64> waitsEndAt{LLONG_MAX};
std::atomic<int> staleAfterMs{FileLock::StaleAfterMs};
std::mutex noticeMutex;
std::function<void(const QString&)> waitNotice;

// Line 4 is where QLockFile keeps the machine id. This marker is never one,
// so an older copy never judges this program's locks by a process check of
// its own computer: it waits until the lock is StaleAfterMs old by its clock,
// which the refreshes keep from happening while the lock is held.
const QByteArray kNotAMachineId = "hotaru-lock";
constexpr int kMaxLockBytes = 4096;
// An older copy's lock has no token: the same text may come back with each
// lock it takes, so it counts as unchanged only while it is looked at often.
constexpr qint64 kMaxGapMs = 2000;
// How long a release or a take-over tries again when a network client
// refuses to remove a file another seat has open for a moment.
constexpr int kRemoveTriesMs = 2000;

qint64 monotonicMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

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

// What a look at the lock file gave.
struct Seen {
    enum Kind { Missing, Lock, Other } kind = Missing;
    QByteArray text; // a lock's content, or how it looked when it cannot be read
    LockPlace place;
};

// Reads a lock file whole, without following a link or opening a pipe. A
// network client may cut a read at a size it remembers from before: the
// size asked of the open file afterwards tells, and the file is read again.
Seen look(const QByteArray& native)
{
    Seen seen;
    seen.place = lookAt(native);
    if (!seen.place.exists)
        return seen;
    if (!S_ISREG(seen.place.st.st_mode)) {
        seen.kind = Seen::Other;
        return seen;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                return Seen{Seen::Missing, {}, {}};
            if (errno == ELOOP || errno == ENXIO) {
                seen.kind = Seen::Other;
                return seen;
            }
            // Unreadable (another owner's mode): its identity stands in.
            seen.kind = Seen::Lock;
            seen.text = "unreadable " + QByteArray::number(qulonglong(seen.place.st.st_ino)) + ' '
                + QByteArray::number(qlonglong(seen.place.st.st_size)) + ' '
                + QByteArray::number(qlonglong(seen.place.st.st_mtim.tv_sec)) + '.'
                + QByteArray::number(qlonglong(seen.place.st.st_mtim.tv_nsec));
            return seen;
        }
        QByteArray text(kMaxLockBytes, Qt::Uninitialized);
        qsizetype got = 0;
        ssize_t n = 0;
        while (got < text.size() && (n = ::read(fd, text.data() + got, size_t(text.size() - got))) != 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            got += n;
        }
        struct stat after {};
        const bool whole = ::fstat(fd, &after) == 0 && (after.st_size == got || got == text.size());
        ::close(fd);
        text.truncate(got);
        seen.kind = Seen::Lock;
        seen.text = text;
        if (whole)
            break;
    }
    return seen;
}

bool runsHere(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// A lock this computer made in this boot, whose process has ended. Host
// name and boot id must both be this computer's: PCs cloned from one image
// may share a machine id and even a host name, never a boot id.
bool holderGoneFromHere(const TLockInfo& info)
{
    return !info.BootId.isEmpty() && info.BootId == ThisBootId() && info.Host == QSysInfo::machineHostName()
        && info.Pid > 0 && !runsHere(info.Pid);
}

// Locks this copy has been watching: what each looked like, since when and
// when it was last looked at, by this computer's monotonic clock.
struct Watch {
    QByteArray text;
    qint64 since = 0;
    qint64 last = 0;
};
std::mutex watchMutex;
std::map<QByteArray, Watch> watches;

// True when the lock at `native` has looked like `text` for StaleAfterMs.
bool watchedUnchanged(const QByteArray& native, const QByteArray& text, bool hasToken)
{
    const qint64 now = monotonicMs();
    const std::lock_guard<std::mutex> guard(watchMutex);
    Watch& w = watches[native];
    if (w.last == 0 || w.text != text || (!hasToken && now - w.last > kMaxGapMs)) {
        w.text = text;
        w.since = now;
    }
    w.last = now;
    return now - w.since >= staleAfterMs.load();
}

void forget(const QByteArray& native)
{
    const std::lock_guard<std::mutex> guard(watchMutex);
    watches.erase(native);
}

bool stale(const QByteArray& native, const Seen& seen)
{
    const TLockInfo info = ParseLockFile(seen.text);
    if (holderGoneFromHere(info))
        return true;
    return watchedUnchanged(native, seen.text, !info.Token.isEmpty());
}

QString holderText(const Seen& seen)
{
    const TLockInfo info = ParseLockFile(seen.text);
    if (seen.kind != Seen::Lock || info.Host.isEmpty())
        return QStringLiteral("使用者は不明です");
    return QStringLiteral("コンピューター %1、プロセス %2").arg(info.Host).arg(info.Pid);
}

// Why a lock file could not be made, asked of the folder itself.
QString folderReason(const QString& lockPath, int err)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(lockPath).absolutePath());
    if (::access(folder.constData(), W_OK) != 0)
        return ErrnoReason(errno);
    return ErrnoReason(err == EPERM || err == EACCES ? ENOSPC : err);
}

bool folderWritable(const QString& lockPath)
{
    return ::access(QFile::encodeName(QFileInfo(lockPath).absolutePath()).constData(), W_OK) == 0;
}

// Removes a file (never a folder), trying again for a while when a network
// client refuses to remove a file that someone has open for a moment.
bool unlinkPatiently(const QByteArray& native, int* err = nullptr)
{
    QElapsedTimer tried;
    tried.start();
    for (;;) {
        if (::unlink(native.constData()) == 0 || errno == ENOENT)
            return true;
        if (errno != EBUSY || tried.elapsed() > kRemoveTriesMs) {
            if (err)
                *err = errno;
            return false;
        }
        QThread::msleep(20);
    }
}

FileError stuckError(const QString& lockPath, const QString& reason)
{
    return FileError(FileProblem::StuckLock, lockPath, reason);
}

// A folder at the lock's name goes: an empty one is removed, one with
// something in it moved aside (never emptied: someone may want it), as
// "<lock>.movedN" beside it.
void clearFolder(const QString& path, const QByteArray& native, const QString& guarded)
{
    if (::rmdir(native.constData()) == 0 || errno == ENOENT)
        return;
    int err = errno;
    if (err == ENOTEMPTY || err == EEXIST) {
        for (int n = 0; n < 16; ++n) {
            const QByteArray aside = native + ".moved" + QByteArray::number(n, 16);
            struct stat st {};
            if (::lstat(aside.constData(), &st) == 0)
                continue;
            if (::rename(native.constData(), aside.constData()) == 0 || errno == ENOENT)
                return;
            err = errno;
            break;
        }
    }
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    if (err == ENOTEMPTY || err == EEXIST || ((err == EACCES || err == EPERM) && ::access(parent.constData(), W_OK) == 0))
        throw stuckError(path, QStringLiteral("ロックファイルの代わりにフォルダがあり、ほたる君には動かせません。先生に知らせてください"));
    throw FileError(FileProblem::NotWritable, guarded, ErrnoReason(err));
}

// Removes what lies at `path` when it is still what `seen` found: anything
// but a regular file is no lock the program made (a link goes itself, never
// what it points to; a pipe is never opened).
void clearOther(const QString& path, const QByteArray& native, const Seen& seen, const QString& guarded)
{
    const LockPlace now = lookAt(native);
    if (!now.same(seen.place))
        return;
    if (S_ISDIR(now.st.st_mode)) {
        clearFolder(path, native, guarded);
        return;
    }
    int err = 0;
    if (unlinkPatiently(native, &err))
        return;
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    if ((err == EACCES || err == EPERM) && ::access(parent.constData(), W_OK) == 0)
        throw stuckError(path, QStringLiteral("古いロックファイルを消す権限がありません。先生に知らせてください"));
    throw FileError(FileProblem::NotWritable, guarded, ErrnoReason(err));
}

QByteArray newToken()
{
    QByteArray token(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), 4);
    return token.toHex();
}

// Removes the stale lock `watched` saw, when it still is that lock. A
// regular file goes only under the guard, so that of two copies that found
// one stale lock at once, the second cannot remove the new lock of the first.
void removeStale(const QString& path, const QByteArray& native, const Seen& watched, const QString& guarded)
{
    const QString guardPath = path + QStringLiteral(".rmlock");
    const QByteArray guard = QFile::encodeName(guardPath);
    const int fd = ::open(guard.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const Seen guardSeen = look(guard);
        if (guardSeen.kind == Seen::Other)
            clearOther(guardPath, guard, guardSeen, guarded);
        else if (guardSeen.kind == Seen::Lock && stale(guard, guardSeen) && look(guard).text == guardSeen.text) {
            // A guard left by a copy killed in the middle of a take-over.
            int err = 0;
            if (!unlinkPatiently(guard, &err) && (err == EACCES || err == EPERM))
                throw stuckError(guardPath, QStringLiteral("古いロックファイルを消す権限がありません。先生に知らせてください"));
            forget(guard);
        }
        return;
    }
    const QByteArray text = LockFileText({qint64(::getpid()), QSysInfo::machineHostName(), ThisBootId(), newToken()}, 0);
    [[maybe_unused]] const ssize_t written = ::write(fd, text.constData(), size_t(text.size()));
    ::close(fd);
    const Seen now = look(native);
    int err = 0;
    bool refused = false;
    if (now.kind == Seen::Lock && now.text == watched.text) {
        refused = !unlinkPatiently(native, &err);
        if (!refused)
            ++takeOverCount;
    }
    unlinkPatiently(guard);
    forget(native);
    if (refused) {
        const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
        if ((err == EACCES || err == EPERM) && ::access(parent.constData(), W_OK) == 0)
            throw stuckError(path, QStringLiteral("古いロックファイルを消す権限がありません。先生に知らせてください"));
        throw FileError(FileProblem::NotWritable, guarded, ErrnoReason(err));
    }
}

// Whether what a look found is the lock of the holder with `token`.
bool namesHolder(const Seen& seen, const QByteArray& token)
{
    return seen.kind == Seen::Lock && ParseLockFile(seen.text).Token == token;
}

void tellWaiting(const Seen& seen)
{
    std::function<void(const QString&)> notice;
    {
        const std::lock_guard<std::mutex> guard(noticeMutex);
        notice = waitNotice;
    }
    if (notice)
        notice(holderText(seen));
}

void writeAllTo(int fd, const QByteArray& bytes, off_t at)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileError(FileProblem::NotWritable, QString(), ErrnoReason(n < 0 ? errno : ENOSPC));
        done += n;
    }
}

} // namespace

// The lock while it is held: its file, its lines and the thread that
// rewrites its refresh count.
struct FileLock::Held {
    QByteArray native;
    TLockInfo info;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread refresher;

    void refresh()
    {
        qint64 count = 0;
        std::unique_lock<std::mutex> lock(mutex);
        while (!wake.wait_for(lock, std::chrono::milliseconds(RefreshMs), [this] { return stop; })) {
            lock.unlock();
            const int fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                try {
                    writeAllTo(fd, LockFileText(info, ++count), 0);
                } catch (const FileError&) {
                }
                ::close(fd);
            }
            lock.lock();
        }
    }
};

FileLock::FileLock(const QString& lockPath, const QString& guarded, int waitMs)
{
    const QByteArray native = QFile::encodeName(lockPath);
    const TLockInfo me{qint64(::getpid()), QSysInfo::machineHostName(), ThisBootId(), newToken()};
    const QByteArray text = LockFileText(me, 0);
    const qint64 start = monotonicMs();
    bool counted = false;
    // Short, jittered tries: among several copies saving, a waiter that
    // slept longer each time would lose every time.
    for (;;) {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        Seen seen;
        if (fd >= 0) {
            try {
                ::fchmod(fd, 0644); // readable by every seat, whatever the umask: it names the holder
                writeAllTo(fd, text, 0);
            } catch (const FileError& e) {
                ::close(fd);
                ::unlink(native.constData());
                throw FileError(FileProblem::NotWritable, guarded, e.reason());
            }
            if (::close(fd) != 0 && errno != EINTR) {
                const int err = errno;
                ::unlink(native.constData());
                throw FileError(FileProblem::NotWritable, guarded, ErrnoReason(err));
            }
            // Read back: a client whose exclusive create is a plain one lets
            // another seat make the same lock at the same moment; it is
            // theirs then.
            seen = look(native);
            if (namesHolder(seen, me.Token)) {
                FHeld = std::make_unique<Held>();
                FHeld->native = native;
                FHeld->info = me;
                FHeld->refresher = std::thread([held = FHeld.get()] { held->refresh(); });
                forget(native);
                return;
            }
            ++notKeptCount;
        } else {
            const int err = errno;
            // sshfs answers EPERM, not EEXIST, to an exclusive create of a name
            // another seat has just taken, and may still show it missing: in a
            // folder this copy may write, that is a lock held.
            const bool taken = err == EEXIST
                || ((err == EPERM || err == EACCES) && (lookAt(native).exists || folderWritable(lockPath)));
            if (!taken)
                throw FileError(FileProblem::NotWritable, guarded,
                                err == EPERM || err == EACCES ? folderReason(lockPath, err) : ErrnoReason(err));
            seen = look(native);
            if (seen.kind == Seen::Missing)
                continue; // a client that remembered the name: gone at the server, the look told it so
            if (seen.kind == Seen::Other)
                clearOther(lockPath, native, seen, guarded);
            else if (stale(native, seen))
                removeStale(lockPath, native, seen, guarded);
        }
        const qint64 now = monotonicMs();
        if (now - start >= waitMs || now >= waitsEndAt.load())
            throw FileError(FileProblem::Busy, guarded, holderText(look(native)));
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
    const bool held = FHeld && namesHolder(look(FHeld->native), FHeld->info.Token);
    if (!held)
        ++notKeptCount;
    return held;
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
    const bool held = namesHolder(look(FHeld->native), FHeld->info.Token);
    if (held)
        unlinkPatiently(FHeld->native);
    else
        ++notKeptCount;
    FHeld.reset();
    return held;
}

int FileLock::WaitCount()
{
    return waitCount;
}

int FileLock::TakeOverCount()
{
    return takeOverCount;
}

int FileLock::NotKeptCount()
{
    return notKeptCount;
}

void FileLock::LimitWaits(int ms)
{
    waitsEndAt = ms < 0 ? LLONG_MAX : monotonicMs() + ms;
}

bool FileLock::WaitsLimited()
{
    return waitsEndAt.load() != LLONG_MAX;
}

int FileLock::StaleAfter()
{
    return staleAfterMs;
}

void FileLock::SetStaleAfterForTests(int ms)
{
    staleAfterMs = ms;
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
    static const QByteArray id = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }();
    return id;
}
