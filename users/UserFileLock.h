// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FileLock.h"
#include <QString>

// The lock of one learner's files: the user file and everything kept beside
// it for the same learner (the answer history). Every read-change-write of
// those files holds it, so two copies of the program (two windows, two
// seats in a classroom) never undo each other's change. The lock file lies
// beside the user file: UserPath + MakeUserFileName + ".lock". Reading
// alone needs no lock: a file is only ever replaced whole.
//
//   { UserFileLock lock(userName); read; change; write; }
//
// Throws FileError like FileLock (FileProblem::Busy naming the holder),
// naming the user file, or `guarded` when the lock is taken for another of
// the learner's files: a lock that cannot be made tells the learner which
// file the change was for.
class UserFileLock {
public:
    explicit UserFileLock(const QString& userName);
    UserFileLock(const QString& userName, const QString& guarded, int waitMs = FileLock::WaitMs);

    // As FileLock's: whether the lock still names this holder, and its
    // release, false when it was not this holder's to the end.
    bool StillHeld() const { return FLock.StillHeld(); }
    void CheckStillHeld() const { FLock.CheckStillHeld(); }
    bool Release() { return FLock.Release(); }

private:
    FileLock FLock;
};

// The lock file of a learner's files.
QString UserFileLockPath(const QString& userName);
