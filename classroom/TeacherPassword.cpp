// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/TeacherPassword.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/PasswordQuality.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "users/InstallKeys.h"
#include "users/Password.h"
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Hashes as the program writes them; anything else in the line is refused
// rather than taken for a password in the clear.
bool isHashLine(const QString& line)
{
    return line.startsWith(QLatin1String("$argon2id$"));
}

// The terminal's settings while its echo is off, put back by a signal that
// ends the program in the middle of a typed password.
struct termios savedTerminal {};
volatile std::sig_atomic_t echoIsOff = 0;

void restoreEcho()
{
    if (echoIsOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    echoIsOff = 0;
}

extern "C" void restoreEchoAndDie(int sig)
{
    restoreEcho();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

bool TeacherPasswordIsSet()
{
    return !TeacherPasswordLine().isEmpty();
}

TTeacherCheck CheckTeacherPassword(const QString& password)
{
    const QString line = TeacherPasswordLine();
    if (line.isEmpty())
        return TTeacherCheck::NotSet;
    if (!isHashLine(line))
        return TTeacherCheck::Unusable;
    const std::optional<bool> matches = PasswordLineMatches(line, password);
    if (!matches)
        return TTeacherCheck::Unusable;
    return *matches ? TTeacherCheck::Right : TTeacherCheck::Wrong;
}

std::optional<QString> TeacherPasswordRefusal(const QString& password)
{
    if (!IsValidPassword(password))
        return ClassText::SetBadChar;
    if (const std::optional<QString> weak = WeakPasswordReason(password))
        return ClassText::SetWeak.arg(*weak);
    return std::nullopt;
}

void SetTeacherPassword(const QString& password)
{
    WriteTeacherPasswordLine(HashPassword(password));
}

std::optional<QString> TConsoleTerminal::ReadSecret(const QString& prompt)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (tty) {
        std::signal(SIGINT, restoreEchoAndDie);
        std::signal(SIGTERM, restoreEchoAndDie);
        std::signal(SIGHUP, restoreEchoAndDie);
        struct termios quiet = savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        echoIsOff = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    std::string line;
    const bool got = bool(std::getline(std::cin, line));
    if (tty) {
        restoreEcho();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
    }
    if (!got)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString text = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return text;
}

void TConsoleTerminal::Say(const QString& text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

int RunSetTeacherPassword(TTerminal& terminal)
{
    try {
        const QString path = InstallSettingsPath();
        terminal.Say((TeacherPasswordIsSet() ? ClassText::SetChangeIntro : ClassText::SetIntro).arg(path));
        terminal.Say(ClassText::SetRules.arg(TeacherPasswordMinLength).arg(TeacherPasswordMinClasses));
        const std::optional<QString> first = terminal.ReadSecret(ClassText::SetAsk);
        if (!first) {
            terminal.Say(ClassText::SetUnchanged);
            return 1;
        }
        if (const std::optional<QString> refusal = TeacherPasswordRefusal(*first)) {
            terminal.Say(*refusal + ClassText::SetUnchanged);
            return 1;
        }
        const std::optional<QString> again = terminal.ReadSecret(ClassText::SetAskAgain);
        if (!again || *again != *first) {
            terminal.Say(ClassText::SetMismatch + ClassText::SetUnchanged);
            return 1;
        }
        SetTeacherPassword(*first);
        terminal.Say(ClassText::SetDone);
        return 0;
    } catch (const FileError& e) {
        terminal.Say(ClassText::SetNotWritable.arg(e.path(), e.reason()) + u'\n' + ClassText::SetUnchanged);
    } catch (const AppError& e) {
        terminal.Say(e.message() + u'\n' + ClassText::SetUnchanged);
    }
    return 1;
}
