// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/TeacherPassword.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/PasswordQuality.h"
#include "common/AppError.h"
#include "common/FileError.h"
#include "common/Platform.h"
#include "users/InstallKeys.h"
#include "users/Password.h"
#include <cstdio>

namespace {

// Hashes as the program writes them; anything else in the line is refused
// rather than taken for a password in the clear.
bool isHashLine(const QString& line)
{
    return line.startsWith(QLatin1String("$argon2id$"));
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
    return Platform::ReadSecretLine();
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
