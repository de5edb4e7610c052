// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Shows the logon dialog modally in logon mode; true when a user logged on.
bool RunLogonDialog(QWidget* parent);

// Shows the logon dialog modally in password-change mode for the logged-on
// user; true when the password was changed (LogonPassword then holds it).
bool RunPasswordChangeDialog(QWidget* parent);

// Wires the users subsystem into the program's seams: both logon dialog
// modes and the saving of a finished set's result.
void InstallUsersSeams();
