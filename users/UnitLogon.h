// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Shows the logon dialog modally in logon mode; true when a user logged on.
// One who logged on with a password shorter than a new one may be is asked
// to change it (the password-change dialog follows).
bool RunLogonDialog(QWidget* parent);

// Shows the logon dialog modally in password-change mode for the logged-on
// user; true when the password was changed (LogonPassword then holds it).
bool RunPasswordChangeDialog(QWidget* parent);

// Appends a finished set's result to the user's file; a user file missing
// from the user folder is warned of, and the learner is then shown where the
// folder is set.
void AddSeisekiOrShowFolder(const QString& user, int seikaiCount, int mondaiKazu, const QString& hindo,
                            const QString& level);
