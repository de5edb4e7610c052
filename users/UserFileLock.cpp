// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/UserFileLock.h"
#include "settings/Settings.h"
#include "users/UserFile.h"
#include "users/UserFolderNames.h"

// Builds a learner's lock path from the scrambled user name alone, so locks taken for different
// guarded files of one learner contend for the same lock file.
QString UserFileLockPath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + LockSuffix;
}

UserFileLock::UserFileLock(const QString& userName) : UserFileLock(userName, UserFilePath(userName))
{
}

UserFileLock::UserFileLock(const QString& userName, const QString& guarded, int waitMs)
    : FLock(UserFileLockPath(userName), guarded, waitMs)
{
}
