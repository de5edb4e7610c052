// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/UserFileLock.h"
#include "settings/Settings.h"
#include "users/UserFile.h"

QString UserFileLockPath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + QStringLiteral(".lock");
}

UserFileLock::UserFileLock(const QString& userName)
    : FLock(UserFileLockPath(userName), UserFilePath(userName))
{
}
