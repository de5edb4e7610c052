// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/LogonDecision.h"
#include "common/AppState.h"
#include "common/AppError.h"
#include "common/ErrorReport.h"
#include "common/FileError.h"
#include "common/FileWriter.h"
#include "common/MessageBoxes.h"
#include "settings/Settings.h"
#include "store/ProgramStore.h"
#include "users/LogonTexts.h"
#include "users/Password.h"
#include "users/ResetRequest.h"
#include "users/StoreSettings.h"
#include "users/UnitCode.h"
#include "users/UserNames.h"
#include <QDir>
#include <QFileInfo>

namespace {

LogonDecision act(LogonAction action)
{
    return LogonDecision{action, {}, LogonBox::None};
}

LogonDecision refuse(const QString& message, QList<LogonBox> empty, LogonBox focus)
{
    ShowMessage(message);
    return LogonDecision{LogonAction::Stay, std::move(empty), focus};
}

LogonDecision stay(QList<LogonBox> empty, LogonBox focus)
{
    return LogonDecision{LogonAction::Stay, std::move(empty), focus};
}

// True when the user folder exists or has just been made (one level; a
// failure to make it shows up later as a missing or unwritable file).
bool EnsureUserFolder()
{
    if (QDir(Settings.UserPath).exists())
        return true;
    if (AskWarning(LogonText::NoUserFolder) == MsgAnswer::Ok) {
        MakePrivateFolder(Settings.UserPath);
        return true;
    }
    ShowMessage(LogonText::MakeUserFolder);
    return false;
}

// A refusal the store gave, told with its own words.
LogonDecision refuseAsStore(const QString& reason, QList<LogonBox> empty, LogonBox focus)
{
    return refuse(reason.isEmpty() ? LogonText::WrongPassword : reason, std::move(empty), focus);
}

// Whether the name is someone's; nothing once the learner was told that
// the store could not say.
std::optional<bool> UserExists(const QString& userName)
{
    if (!ProgramStore())
        return QFileInfo::exists(UserFilePath(userName));
    const TStoreReply<bool> r =
        CallProgramStore<TStoreReply<bool>>([&](TStore& s) { return s.UserExists(userName); });
    if (r.ok())
        return r.Value;
    ShowMessage(r.Reason);
    return std::nullopt;
}

// The store checks the password and logs on (sending what its journal kept).
LogonDecision LogOnThroughStore(const QString& userName, const QString& password)
{
    const TStoreReply<TLogonInfo> r =
        CallProgramStore<TStoreReply<TLogonInfo>>([&](TStore& s) { return s.LogOn(userName, password); });
    if (r.ok()) {
        NoteStoreLogon(r.Value);
        return act(LogonAction::LogOnExisting);
    }
    if (r.Outcome == TStoreOutcome::WrongPassword)
        return refuse(LogonText::WrongPassword, {LogonBox::Password}, LogonBox::Password);
    return refuseAsStore(r.Reason, {}, LogonBox::Password);
}

LogonDecision CheckExistingUser(const QString& userName, const QString& password)
{
    if (ProgramStore())
        return LogOnThroughStore(userName, password);
    if (CheckPassword(userName, password))
        return act(LogonAction::LogOnExisting);
    // The teacher's new password, left where the teacher could not write it
    // into the learner's own file: the learner's program writes it now.
    if (ResetRequestMatches(userName, password)) {
        ChangePassword(userName, password);
        return act(LogonAction::LogOnExisting);
    }
    return refuse(LogonText::WrongPassword, {LogonBox::Password}, LogonBox::Password);
}

} // namespace

LogonDecision DecideLogon(const QString& userName, const QString& password, bool newUser)
{
    // The user folder is the files' own; a school server keeps none.
    if (!ProgramStore() && !EnsureUserFolder())
        return stay({}, LogonBox::None);
    if (userName.isEmpty())
        return refuse(LogonText::EnterUserName, {}, LogonBox::UserName);
    if (password.isEmpty())
        return refuse(LogonText::EnterPassword, {}, LogonBox::Password);

    const QList<LogonBox> nameAndPassword{LogonBox::UserName, LogonBox::Password};
    const std::optional<bool> exists = UserExists(userName);
    if (!exists)
        return stay({}, LogonBox::None);
    if (*exists) {
        if (newUser) {
            if (AskWarning(LogonText::NameInUse) != MsgAnswer::Ok)
                return stay(nameAndPassword, LogonBox::UserName);
            const MsgAnswer answer = AskConfirmation(LogonText::LogOnExisting);
            if (answer == MsgAnswer::No)
                return stay(nameAndPassword, LogonBox::UserName);
            if (answer != MsgAnswer::Yes)
                return stay({}, LogonBox::None);
        }
        return CheckExistingUser(userName, password);
    }

    // Only the files' names can look alike: a server keeps names as typed.
    const QStringList alike =
        ProgramStore() ? QStringList() : LookAlikeUserNames(userName, UserNamesInFolder(Settings.UserPath));
    if (!alike.isEmpty()) {
        if (AskWarning(LogonText::LookAlike.arg(userName, alike.join(LogonText::NameSeparator))) != MsgAnswer::Ok)
            return stay(nameAndPassword, LogonBox::UserName);
    } else if (!newUser) {
        const MsgAnswer answer = AskConfirmation(LogonText::LogOnNew.arg(userName));
        if (answer == MsgAnswer::No)
            return stay(nameAndPassword, LogonBox::UserName);
        if (answer != MsgAnswer::Yes)
            return stay({}, LogonBox::None);
    }
    // A name that cannot name its files would log on a learner whose
    // results can never be kept.
    if (!ProgramStore() && !UserNameFitsFileNames(userName))
        return refuse(LogonText::NameTooLong, {}, LogonBox::UserName);
    if (!IsValidPassword(password))
        return refuse(LogonText::BadPassword, {LogonBox::Password}, LogonBox::Password);
    if (!IsLongEnoughPassword(password))
        return refuse(LogonText::ShortPassword.arg(LearnerPasswordMinLength), {LogonBox::Password}, LogonBox::Password);
    return act(LogonAction::RegisterNew);
}

LogonDecision AskPasswordAgain()
{
    return refuse(LogonText::ReinputNew, {LogonBox::NewPasswordReinput}, LogonBox::NewPasswordReinput);
}

LogonDecision DecideRegistration(const QString& password, const QString& reinput)
{
    const QList<LogonBox> both{LogonBox::Password, LogonBox::NewPasswordReinput};
    if (password.isEmpty())
        return refuse(LogonText::EnterPassword, {}, LogonBox::Password);
    if (reinput.isEmpty())
        return refuse(LogonText::ReinputNew, {}, LogonBox::NewPasswordReinput);
    if (!IsValidPassword(password))
        return refuse(LogonText::BadPassword, both, LogonBox::Password);
    if (reinput != password)
        return refuse(LogonText::ReinputDiffers, both, LogonBox::Password);
    return act(LogonAction::RegisterNew);
}

LogonDecision DecidePasswordChange(const QString& userName, const QString& currentPassword,
                                   const QString& newPassword, const QString& reinput)
{
    if (!ProgramStore() && !EnsureUserFolder())
        return act(LogonAction::Close);
    if (currentPassword.isEmpty())
        return refuse(LogonText::EnterCurrent, {}, LogonBox::Password);
    if (newPassword.isEmpty())
        return refuse(LogonText::EnterNew, {}, LogonBox::NewPassword);
    if (reinput.isEmpty())
        return refuse(LogonText::EnterReinput, {}, LogonBox::NewPasswordReinput);
    // The store checks the current password again when it changes it.
    if (ProgramStore() ? currentPassword != LogonPassword : !CheckPassword(userName, currentPassword))
        return refuse(LogonText::WrongCurrent,
                      {LogonBox::Password, LogonBox::NewPassword, LogonBox::NewPasswordReinput},
                      LogonBox::Password);
    const QList<LogonBox> newAndReinput{LogonBox::NewPassword, LogonBox::NewPasswordReinput};
    if (!IsValidPassword(newPassword))
        return refuse(LogonText::BadNew, newAndReinput, LogonBox::NewPassword);
    if (!IsLongEnoughPassword(newPassword))
        return refuse(LogonText::ShortNew.arg(LearnerPasswordMinLength), newAndReinput, LogonBox::NewPassword);
    if (newPassword == currentPassword)
        return refuse(LogonText::SamePassword, newAndReinput, LogonBox::NewPassword);
    if (reinput != newPassword)
        return refuse(LogonText::WrongReinput, {LogonBox::NewPasswordReinput}, LogonBox::NewPasswordReinput);
    return act(LogonAction::ChangePassword);
}

void LogOnExistingUser(const QString& userName, const QString& password)
{
    LogonUserName = userName;
    LogonPassword = password;
    AdoptOldIniFile(userName, [](const QString& name) { return QFileInfo::exists(UserFilePath(name)); });
    if (ProgramStore())
        BringStoreSettings(userName);
    ReadIni();
}

namespace {

// Registers on the store; the loser of a name taken meanwhile is told so.
bool RegisterThroughStore(const QString& userName, const QString& password)
{
    const TStoreReply<TLogonInfo> r =
        CallProgramStore<TStoreReply<TLogonInfo>>([&](TStore& s) { return s.CreateUser(userName, password); });
    if (r.ok()) {
        NoteStoreLogon(r.Value);
        return true;
    }
    ShowError(r.Outcome == TStoreOutcome::NameTaken ? LogonText::NameInUse : r.Reason);
    ClearLogon();
    return false;
}

} // namespace

bool RegisterNewUser(const QString& userName, const QString& password)
{
    LogonUserName = userName;
    LogonPassword = password;
    SetDefaultOption();
    if (ProgramStore())
        return RegisterThroughStore(userName, password);
    // Another copy may have registered the name since the dialog looked:
    // the create is what decides, and its loser is told the name is taken.
    const bool created = Guarded([] {
        try {
            CreateUserFile(LogonUserName, LogonPassword);
        } catch (const FileError& e) {
            if (e.problem() == FileProblem::Exists)
                throw AppError(LogonText::NameInUse);
            throw;
        }
    });
    if (!created)
        ClearLogon();
    return created;
}

void ApplyPasswordChange(const QString& userName, const QString& newPassword)
{
    if (ProgramStore()) {
        const TStoreReply<TNothing> r = CallProgramStore<TStoreReply<TNothing>>(
            [&](TStore& s) { return s.ChangePassword(LogonPassword, newPassword); });
        if (!r.ok())
            throw AppError(r.Reason.isEmpty() ? LogonText::WrongCurrent : r.Reason);
        NoteStoreLogon({});
    } else {
        ChangePassword(userName, newPassword);
    }
    LogonPassword = newPassword;
}
