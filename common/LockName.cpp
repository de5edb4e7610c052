// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/LockName.h"
#include "common/FileError.h"
#include "common/FileLock.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>

namespace LockName {

namespace {

constexpr int kMaxLockBytes = 4096;
// An older copy's lock has no token: the same text may come back with each
// lock it takes, so it counts as unchanged only while it is looked at often.
constexpr qint64 kMaxGapMs = 2000;
// How long a release or a take-over tries again when a network client
// refuses to remove a file another seat has open for a moment.
constexpr int kRemoveTriesMs = 2000;

std::atomic<int> takeOvers{0};
std::atomic<int> staleAfter{FileLock::StaleAfterMs};

} // namespace

qint64 MonotonicMs()
{
    return Platform::MonotonicMs();
}

LockPlace PlaceOf(const QString& path)
{
    LockPlace place;
    if (const std::optional<Platform::FileStatus> st = Platform::StatusOf(path)) {
        place.exists = true;
        place.st = *st;
    }
    return place;
}

// Reads a lock file whole, without following a link or opening a pipe. A
// network client may cut a read at a size it remembers from before: the
// size asked of the open file afterwards tells, and the file is read again.
Seen Look(const QString& path)
{
    Seen seen;
    seen.place = PlaceOf(path);
    if (!seen.place.exists)
        return seen;
    if (seen.place.st.type != Platform::FileType::Regular) {
        seen.kind = Seen::Other;
        return seen;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = Platform::OpenToRead(path, true);
        if (fd < 0) {
            if (errno == ENOENT)
                return Seen{Seen::Missing, {}, {}};
            if (errno == ELOOP || errno == ENXIO) {
                seen.kind = Seen::Other;
                return seen;
            }
            // Unreadable (another owner's mode): its identity stands in.
            seen.kind = Seen::Lock;
            seen.text = "unreadable " + QByteArray::number(seen.place.st.fileId) + ' '
                + QByteArray::number(seen.place.st.size) + ' '
                + QByteArray::number(seen.place.st.modifiedNs / 1000000000) + '.'
                + QByteArray::number(seen.place.st.modifiedNs % 1000000000);
            return seen;
        }
        QByteArray text(kMaxLockBytes, Qt::Uninitialized);
        qsizetype got = 0;
        qint64 n = 0;
        while (got < text.size() && (n = Platform::Read(fd, text.data() + got, text.size() - got)) > 0)
            got += n;
        const std::optional<Platform::FileStatus> after = Platform::StatusOf(fd);
        const bool whole = after && (after->size == got || got == text.size());
        Platform::Close(fd);
        text.truncate(got);
        seen.kind = Seen::Lock;
        seen.text = text;
        if (whole)
            break;
    }
    return seen;
}

namespace {

// A lock this computer made in this boot, whose process has ended. Host
// name and boot id must both be this computer's: PCs cloned from one image
// may share a machine id and even a host name, never a boot id.
bool holderGoneFromHere(const TLockInfo& info)
{
    return !info.BootId.isEmpty() && info.BootId == ThisBootId() && info.Host == QSysInfo::machineHostName()
        && info.Pid > 0 && !Platform::ProcessRuns(info.Pid);
}

// Locks this copy has been watching: what each looked like, since when and
// when it was last looked at, by this computer's monotonic clock.
struct Watch {
    QByteArray text;
    qint64 since = 0;
    qint64 last = 0;
};
std::mutex watchMutex;
std::map<QString, Watch> watches;

// True when the lock at `path` has looked like `text` for StaleAfterMs.
bool watchedUnchanged(const QString& path, const QByteArray& text, bool hasToken)
{
    const qint64 now = MonotonicMs();
    const std::lock_guard<std::mutex> guard(watchMutex);
    Watch& w = watches[path];
    if (w.last == 0 || w.text != text || (!hasToken && now - w.last > kMaxGapMs)) {
        w.text = text;
        w.since = now;
    }
    w.last = now;
    return now - w.since >= staleAfter.load();
}

} // namespace

void Forget(const QString& path)
{
    const std::lock_guard<std::mutex> guard(watchMutex);
    watches.erase(path);
}

bool IsStale(const QString& path, const Seen& seen)
{
    const TLockInfo info = ParseLockFile(seen.text);
    if (holderGoneFromHere(info))
        return true;
    return watchedUnchanged(path, seen.text, !info.Token.isEmpty());
}

QString HolderText(const Seen& seen)
{
    const TLockInfo info = ParseLockFile(seen.text);
    if (seen.kind != Seen::Lock || info.Host.isEmpty())
        return QStringLiteral("使用者は不明です");
    return QStringLiteral("コンピューター %1、プロセス %2").arg(info.Host).arg(info.Pid);
}

// Why a lock file could not be made, asked of the folder itself.
QString FolderReason(const QString& lockPath, int err)
{
    if (!Platform::CanWriteIn(QFileInfo(lockPath).absolutePath()))
        return ErrnoReason(errno);
    return ErrnoReason(err == EPERM || err == EACCES ? ENOSPC : err);
}

bool FolderWritable(const QString& lockPath)
{
    return Platform::CanWriteIn(QFileInfo(lockPath).absolutePath());
}

// Removes a file (never a folder), trying again for a while when a network
// client refuses to remove a file that someone has open for a moment.
bool UnlinkPatiently(const QString& path, int* err)
{
    QElapsedTimer tried;
    tried.start();
    for (;;) {
        if (Platform::Remove(path) || errno == ENOENT)
            return true;
        if (errno != EBUSY || tried.elapsed() > kRemoveTriesMs) {
            if (err)
                *err = errno;
            return false;
        }
        QThread::msleep(20);
    }
}

namespace {

FileError stuckError(const QString& lockPath, const QString& reason)
{
    return FileError(FileProblem::StuckLock, lockPath, reason);
}

const QString kNoRightToRemove = QStringLiteral("古いロックファイルを消す権限がありません。先生に知らせてください");

// Why a lock file (or what lies at its name) could not be removed: no right
// to, in a folder this copy may write (a sticky shared folder, someone
// else's file), is a lock stuck there for the teacher to remove; anything
// else a folder the lock cannot be written in.
[[noreturn]] void throwNotRemoved(const QString& path, const QString& guarded, int err)
{
    if ((err == EACCES || err == EPERM) && Platform::CanWriteIn(QFileInfo(path).absolutePath()))
        throw stuckError(path, kNoRightToRemove);
    throw FileError(FileProblem::NotWritable, guarded, ErrnoReason(err));
}

// A folder at the lock's name goes: an empty one is removed, one with
// something in it moved aside (never emptied: someone may want it), as
// "<lock>.movedN" beside it.
void clearFolder(const QString& path, const QString& guarded)
{
    if (Platform::RemoveFolder(path) || errno == ENOENT)
        return;
    int err = errno;
    if (err == ENOTEMPTY || err == EEXIST) {
        for (int n = 0; n < 16; ++n) {
            const QString aside = path + QStringLiteral(".moved") + QString::number(n, 16);
            if (Platform::StatusOf(aside))
                continue;
            if (Platform::Replace(path, aside) || errno == ENOENT)
                return;
            err = errno;
            break;
        }
    }
    if (err == ENOTEMPTY || err == EEXIST
        || ((err == EACCES || err == EPERM) && Platform::CanWriteIn(QFileInfo(path).absolutePath())))
        throw stuckError(path, QStringLiteral("ロックファイルの代わりにフォルダがあり、ほたる君には動かせません。先生に知らせてください"));
    throw FileError(FileProblem::NotWritable, guarded, ErrnoReason(err));
}

} // namespace

// Removes what lies at `path` when it is still what `seen` found: anything
// but a regular file is no lock the program made (a link goes itself, never
// what it points to; a pipe is never opened).
void ClearNonLock(const QString& path, const Seen& seen, const QString& guarded)
{
    const LockPlace now = PlaceOf(path);
    if (!now.same(seen.place))
        return;
    if (now.st.type == Platform::FileType::Folder) {
        clearFolder(path, guarded);
        return;
    }
    int err = 0;
    if (!UnlinkPatiently(path, &err))
        throwNotRemoved(path, guarded, err);
}

QByteArray NewToken()
{
    QByteArray token(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), 4);
    return token.toHex();
}

// Removes the stale lock `watched` saw, when it still is that lock. A
// regular file goes only under the guard, so that of two copies that found
// one stale lock at once, the second cannot remove the new lock of the first.
void RemoveStale(const QString& path, const Seen& watched, const QString& guarded)
{
    const QString guard = path + QStringLiteral(".rmlock");
    const int fd = Platform::CreateNew(guard, 0644);
    if (fd < 0) {
        const Seen guardSeen = Look(guard);
        if (guardSeen.kind == Seen::Other)
            ClearNonLock(guard, guardSeen, guarded);
        else if (guardSeen.kind == Seen::Lock && IsStale(guard, guardSeen) && Look(guard).text == guardSeen.text) {
            // A guard left by a copy killed in the middle of a take-over.
            int err = 0;
            if (!UnlinkPatiently(guard, &err) && (err == EACCES || err == EPERM))
                throw stuckError(guard, kNoRightToRemove);
            Forget(guard);
        }
        return;
    }
    const QByteArray text = LockFileText({Platform::ProcessId(), QSysInfo::machineHostName(), ThisBootId(), NewToken()}, 0);
    [[maybe_unused]] const qint64 written = Platform::Write(fd, text.constData(), text.size());
    Platform::Close(fd);
    const Seen now = Look(path);
    int err = 0;
    bool refused = false;
    if (now.kind == Seen::Lock && now.text == watched.text) {
        refused = !UnlinkPatiently(path, &err);
        if (!refused)
            ++takeOvers;
    }
    UnlinkPatiently(guard);
    Forget(path);
    if (refused)
        throwNotRemoved(path, guarded, err);
}

// Whether what a look found is the lock of the holder with `token`.
bool NamesHolder(const Seen& seen, const QByteArray& token)
{
    return seen.kind == Seen::Lock && ParseLockFile(seen.text).Token == token;
}

int StaleAfterMs()
{
    return staleAfter;
}

void SetStaleAfterMs(int ms)
{
    staleAfter = ms;
}

int TakeOverCount()
{
    return takeOvers;
}

} // namespace LockName
