// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/UserFolderNames.h"
#include "settings/IniFileName.h"
#include "users/InstallKeys.h"

TUserFolderName UserFolderNameKind(const QString& fileName)
{
    if (fileName.startsWith(u'.'))
        return TUserFolderName::Hidden;
    // QLockFile names the guard of a stale lock's take-over after the lock.
    if (fileName.endsWith(LockSuffix) || fileName.endsWith(QLatin1String(".rmlock")))
        return TUserFolderName::Lock;
    // The installation file lies there where the user folder is the program's.
    if (IsIniFileName(fileName) || fileName == QLatin1String(InstallSettingsFileName))
        return TUserFolderName::SettingsFile;
    if (fileName.endsWith(UserFileSuffix) && fileName.size() > UserFileSuffix.size())
        return TUserFolderName::UserFile;
    if (fileName.endsWith(ResetRequestSuffix) && fileName.size() > ResetRequestSuffix.size())
        return TUserFolderName::ResetRequest;
    return TUserFolderName::Other;
}
