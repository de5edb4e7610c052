// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// A lock for one read-change-write of a file, shared by every copy of the
// program that can reach the file, on this computer or on another one
// through a network folder (docs/lock-files.md). The lock is a file created
// exclusively; it holds the holder's process id, program name, host name
// and boot id in the lines an older copy's QLockFile reads, then a random
// token and a refresh count. While the lock is held its count is rewritten
// every RefreshMs, so a live holder's lock never stays the same for long.
//
// A lock is taken over only when this copy can tell its holder is gone:
// - it names this computer (host name and boot id both this one's) and its
//   process no longer runs; or
// - this copy has watched it unchanged for StaleAfterMs by its own
//   monotonic clock. No other computer's clock and no machine id decide.
// Anything else found at the lock file's name (a folder, a symbolic link,
// a named pipe) is no lock: it is removed, and a folder with something in it
// is moved aside. The removal is made under a guard ("<lock>.rmlock") and
// only of the very lock that was watched, so two copies taking over one
// stale lock never remove each other's new one. Nothing is kept open while
// it is removed (some network clients refuse to remove an open file).
//
// Some network clients (smbnetfs) pass an exclusive create to the server
// as a plain one: two seats creating the lock at the same moment both
// succeed. The lock file is read back after it is made, and holders check
// that it still names them before they commit a change (StillHeld) and
// when they release it (Release): what two seats then both did is seen,
// where it can be seen at all.
//
// Hold it only around the read and the write, never while a window waits
// for the user.
class FileLock {
public:
    static constexpr int WaitMs = 5000;
    static constexpr int StaleAfterMs = 30000;
    static constexpr int RefreshMs = 5000;

    // Takes the lock file `lockPath` for the file `guarded`, waiting up to
    // `waitMs` (and never beyond the end set by LimitWaits) for another
    // holder. Throws FileError naming `guarded`: FileProblem::Busy with the
    // holder's host and process when it is still held, NotWritable when the
    // lock file cannot be made (a read-only or full folder, a vanished
    // share), StuckLock naming what lies at the lock file's name when the
    // program cannot remove it (a file it may not delete, a folder it may
    // not move).
    FileLock(const QString& lockPath, const QString& guarded, int waitMs = WaitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Whether the lock file still names this holder; CheckStillHeld throws
    // FileError (FileProblem::Busy, naming the file guarded) when it does
    // not, as for a lock waited for in vain.
    bool StillHeld() const;
    void CheckStillHeld() const;
    // Releases the lock (the destructor does, unless this did); false when
    // it was not this holder's to the end (another seat made it again, or
    // took it over as stale): a change made under it may have been undone
    // by that seat's, or undone that seat's.
    bool Release();

    // How many locks this process had to wait for so far.
    static int WaitCount();
    // How many locks this process made turned out to name another seat:
    // made again by that seat at the same moment (read back after the
    // create), or not this holder's to the end (at a commit or a release;
    // each lock counted once).
    static int NotKeptCount();
    // How many stale locks this process took over, and how many times the
    // name looked taken on a client whose view was out of date.
    static int TakeOverCount();

    // From now on no lock waits more than `ms` more (the program is ending);
    // a negative value lifts the limit.
    static void LimitWaits(int ms);
    // Whether LimitWaits is in force: the program is ending, nobody is
    // there to answer a question.
    static bool WaitsLimited();
    // The stale time in force: StaleAfterMs, or what a test set.
    static int StaleAfter();
    static void SetStaleAfterForTests(int ms);

    // Called (on the waiting thread) once a lock has had to be waited for,
    // with the holder's words (「コンピューター pc2、プロセス 4242」). Set once
    // at start; the window shows that another seat is saving.
    static void SetWaitNotice(std::function<void(const QString& holder)> notice);

private:
    struct Held;
    std::unique_ptr<Held> FHeld;
    QString FGuarded;
};

// The lines a holder writes into its lock file, and what they say.
struct TLockInfo {
    qint64 Pid = 0;
    QString Host;
    QByteArray BootId;
    QByteArray Token; // empty in a lock of an older copy (QLockFile)
};
QByteArray LockFileText(const TLockInfo& info, qint64 refresh);
TLockInfo ParseLockFile(const QByteArray& text);

// This computer's boot id (random at every start of the system, so two
// computers cloned from one image still differ), or empty.
QByteArray ThisBootId();
