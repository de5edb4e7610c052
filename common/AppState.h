// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The logged-on user: an empty name is a guest. The password typed at logon
// (or set by a change) is held in memory only, shown only masked, and
// emptied at log-off.
extern QString LogonUserName;
extern QString LogonPassword;

// True while a results window is open.
extern bool SeisekiOpen;

// The name the windows call the logged-on user by: the full name the user
// gave in the settings, else the user name.
QString ShownUserName(const QString& fullName);
// The same for any learner.
QString ShownUserName(const QString& fullName, const QString& userName);

// Forgets the logged-on user (log-off and Cancel at logon).
void ClearLogon();
