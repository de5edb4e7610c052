// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppState.h"

QString LogonUserName;
QString LogonPassword;
bool SeisekiOpen = false;

void ClearLogon()
{
    LogonUserName.clear();
    // Overwrite the characters before dropping them, so the password does
    // not linger in freed memory.
    LogonPassword.fill(QChar(u'\0'));
    LogonPassword.clear();
}

QString ShownUserName(const QString& fullName)
{
    return ShownUserName(fullName, LogonUserName);
}

QString ShownUserName(const QString& fullName, const QString& userName)
{
    return fullName.isEmpty() ? userName : fullName;
}
