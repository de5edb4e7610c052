#include "users/UserFileLock.h"
#include "settings/Settings.h"
#include "users/UserFile.h"

QString UserFileLockPath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + QStringLiteral(".lock");
}

UserFileLock::UserFileLock(const QString& userName)
    : m_lock(UserFileLockPath(userName), UserFilePath(userName))
{
}
