// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/UserFileLock.h"
#include "settings/Settings.h"
#include "users/UserFile.h"

QString UserFileLockPath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + QStringLiteral(".lock");
}

UserFileLock::UserFileLock(const QString& userName) : UserFileLock(userName, UserFilePath(userName))
{
}

UserFileLock::UserFileLock(const QString& userName, const QString& guarded, int waitMs)
    : FLock(UserFileLockPath(userName), guarded, waitMs)
{
}
