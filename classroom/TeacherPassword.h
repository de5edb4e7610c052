// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// The teacher's password: it opens the class window, in the main window's
// menu as at `hotaru --teacher`. It is kept only as an Argon2id hash in the
// installation file (users/InstallKeys.h), set from a terminal by whoever
// may write that file, and never written or shown in the clear.

enum class TTeacherCheck {
    Right,
    Wrong,
    NotSet,   // no teacher's password yet: the window says how to set one
    Unusable, // the line is no hash the program makes (a password in the clear, damage)
};

// Whether a teacher's password is set (whatever its line holds).
bool TeacherPasswordIsSet();

// Checks a typed password against the installation file's line (a fraction
// of a second: the hash is slow on purpose). Throws AppError when the
// installation file cannot be read.
TTeacherCheck CheckTeacherPassword(const QString& password);

// Why `password` cannot be the teacher's; nothing when it can: only the
// characters a learner's password may hold, and strong enough by
// libpwquality (classroom/PasswordQuality.h).
std::optional<QString> TeacherPasswordRefusal(const QString& password);

// Hashes the password and writes it into the installation file. Throws
// FileError when the file cannot be read or written, AppError when the
// hashing cannot run.
void SetTeacherPassword(const QString& password);

// Where `hotaru --set-teacher-password` talks: a prompt, then a line read
// without showing what is typed; and what it tells the user.
class TTerminal {
public:
    virtual ~TTerminal() = default;
    // Nothing at the end of the input.
    virtual std::optional<QString> ReadSecret(const QString& prompt) = 0;
    virtual void Say(const QString& text) = 0;
};

// The terminal the program was started from: standard input with its echo
// off while a password is typed (put back even when Ctrl+C ends the
// program), standard error for prompts and messages.
class TConsoleTerminal final : public TTerminal {
public:
    std::optional<QString> ReadSecret(const QString& prompt) override;
    void Say(const QString& text) override;
};

// `hotaru --set-teacher-password`: asks for the new password twice and sets
// it. 0 when it was set; 1 when it was refused, the two differed, the input
// ended or the file could not be written (the password is then unchanged).
int RunSetTeacherPassword(TTerminal& terminal);
