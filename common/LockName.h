// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/Platform.h"
#include <QByteArray>
#include <QString>

// What lies at a lock file's name, as FileLock (common/FileLock.h) sees it:
// read without following a link or opening a pipe, a lock judged stale by
// what this computer watched, and what may be cleared away: a stale lock
// (under its guard, only the very lock watched) or anything else that took
// the name. For FileLock alone.
namespace LockName {

// This computer's monotonic clock, in milliseconds.
qint64 MonotonicMs();

// What lies at a lock file's name (a link is not followed).
struct LockPlace {
    bool exists = false;
    Platform::FileStatus st;

    bool same(const LockPlace& other) const { return exists && other.exists && st.sameFile(other.st); }
};
LockPlace PlaceOf(const QString& path);

// What a look at the lock file gave.
struct Seen {
    enum Kind { Missing, Lock, Other } kind = Missing;
    QByteArray text; // a lock's content, or how it looked when it cannot be read
    LockPlace place;
};
// Reads a lock file whole, without following a link or opening a pipe; a
// read a network client cut short is made again.
Seen Look(const QString& path);
// Whether what a look found is the lock of the holder with `token`.
bool NamesHolder(const Seen& seen, const QByteArray& token);
// The holder in words (「コンピューター pc2、プロセス 4242」).
QString HolderText(const Seen& seen);

// Whether the lock seen can be taken over: its holder is gone from this
// computer and boot, or this copy has watched it unchanged for the stale
// time. Forget ends the watch of a name (a lock made, or removed).
bool IsStale(const QString& path, const Seen& seen);
void Forget(const QString& path);
// The stale time in force, and how many stale locks this process took over.
int StaleAfterMs();
void SetStaleAfterMs(int ms);
int TakeOverCount();

// Removes the stale lock `watched` saw, under the guard "<lock>.rmlock",
// when it still is that lock. Throws FileError.
void RemoveStale(const QString& path, const Seen& watched, const QString& guarded);
// Removes what else lies at `path` (a folder moved aside when it holds
// anything) when it is still what `seen` found. Throws FileError.
void ClearNonLock(const QString& path, const Seen& seen, const QString& guarded);
// Removes a file, trying again for a while when a network client refuses
// to remove a file someone has open for a moment.
bool UnlinkPatiently(const QString& path, int* err = nullptr);

// A random token for a lock.
QByteArray NewToken();
// Whether this copy may write the lock's folder, and why a lock file could
// not be made there, asked of the folder itself.
bool FolderWritable(const QString& lockPath);
QString FolderReason(const QString& lockPath, int err);

} // namespace LockName
