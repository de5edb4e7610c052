// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

// What the logon dialog decides, apart from its widgets. Each decision asks
// its questions and shows its refusals through the message boxes
// (common/MessageBoxes.h) as the steps arise, and returns what the dialog
// must do next.

// The dialog's edit boxes, as a decision names them.
enum class LogonBox { None, UserName, Password, NewPassword, NewPasswordReinput };

enum class LogonAction {
    LogOnExisting,  // the typed password matched an existing user's file
    RegisterNew,    // a new user name with a valid password
    ChangePassword, // every check of the password change passed
    Stay,           // refused (any message already shown): empty, focus, stay open
    Close,          // end the dialog with Cancel, nothing changed
};

struct LogonDecision {
    LogonAction action = LogonAction::Stay;
    QList<LogonBox> boxesToEmpty;   // for Stay
    LogonBox focus = LogonBox::None; // for Stay; None leaves the focus where it is

    bool operator==(const LogonDecision&) const = default;
};

// Logon mode: the user folder first, then the name, the password and the
// user file. The password of an existing user is the one in the user file,
// or a new one the teacher left for the user (users/ResetRequest.h), which
// is then written into the user file. Throws AppError when an existing
// user file cannot be read, or the teacher's new password not written.
LogonDecision DecideLogon(const QString& userName, const QString& password, bool newUser);

// Registration asks the new password a second time. Once DecideLogon would
// register a new user, the dialog shows its box 再入力 (this tells the
// learner so); the next OK for the same name decides here: both boxes
// filled, a valid password typed the same twice.
LogonDecision AskPasswordAgain();
LogonDecision DecideRegistration(const QString& password, const QString& reinput);

// Password-change mode for `userName` (the logged-on user). Throws AppError
// when the user file cannot be read.
LogonDecision DecidePasswordChange(const QString& userName, const QString& currentPassword,
                                   const QString& newPassword, const QString& reinput);

// ---- carrying a decision out (window-free, used by TFrmLogon) ----

// Logs the user on and reads the user's settings file.
void LogOnExistingUser(const QString& userName, const QString& password);

// Logs the new user on, puts the settings to their defaults and creates the
// user file in the default user folder. A failure is shown by the general
// error report (a name taken meanwhile, or one that names the same file, as
// 「このユーザー名か、ほたる君には見分けのつかない別のユーザー名が、すでに使用されています」);
// then nobody is logged on and the dialog stays open (false): a learner is
// never logged on without a file that can keep their results.
bool RegisterNewUser(const QString& userName, const QString& password);

// Rewrites the user's password line; LogonPassword takes the new password
// only once the file holds it. Throws AppError on failure.
void ApplyPasswordChange(const QString& userName, const QString& newPassword);
