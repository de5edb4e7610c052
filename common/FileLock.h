// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLockFile>
#include <QString>

// A lock for one read-change-write of a file, shared by every copy of the
// program that can reach the file, on this computer or on another one
// through a network folder. The lock is a file (Qt's QLockFile): created
// exclusively, it holds the holder's process id, program name and host
// name, and is removed when the lock is released. A lock whose holder is
// gone from this host, or that is older than StaleAfterMs, is taken over,
// read-only or not; anything else found at the lock file's name (a folder,
// a symbolic link, a named pipe) is no lock and is removed at once.
//
// Hold it only around the read and the write, never while a window waits
// for the user.
class FileLock {
public:
    static constexpr int WaitMs = 5000;
    static constexpr int StaleAfterMs = 30000;

    // Takes the lock file `lockPath` for the file `guarded`, waiting up to
    // WaitMs for another holder. Throws FileError naming `guarded`:
    // FileProblem::Busy with the holder's host and process when it is still
    // held, NotWritable when the lock file cannot be made (a read-only or
    // full folder, a vanished share), StuckLock naming what lies at the
    // lock file's name when the program cannot remove it (a folder with
    // something in it, a file it may not delete).
    FileLock(const QString& lockPath, const QString& guarded);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // How many locks this process had to wait for so far.
    static int WaitCount();

private:
    QLockFile FLock;
};
