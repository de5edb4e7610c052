#include "users/LogonDecision.h"
#include "common/AppState.h"
#include "common/AppError.h"
#include "common/ErrorReport.h"
#include "common/FileError.h"
#include "common/FileWriter.h"
#include "common/MessageBoxes.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"
#include "users/UserNames.h"
#include <QDir>
#include <QFileInfo>

namespace {

// Every text the logon dialog shows, in the order its steps can show them.
const QString kMsgNoUserFolder =
    QStringLiteral("ユーザーデータのフォルダが存在しません。新しくフォルダを作成しますか？");
const QString kMsgMakeUserFolder =
    QStringLiteral("ログオンするためにはユーザーデータのフォルダを作成してください");
const QString kMsgEnterUserName = QStringLiteral("ユーザー名を入力してください");
const QString kMsgEnterPassword = QStringLiteral("パスワードを入力してください");
const QString kMsgNameInUse = QStringLiteral("このユーザー名はすでに使用されています");
const QString kMsgLogOnExisting = QStringLiteral("既存のユーザー名でログオンしますか");
const QString kMsgWrongPassword = QStringLiteral("パスワードが間違っています");
// Names the user, so that a name typed wrongly is seen before it becomes a
// new learner.
const QString kMsgLogOnNew = QStringLiteral("新規のユーザー名「%1」でログオンしますか？");
// A name that differs from a registered one only in letter case or width
// would split one learner's results in two.
const QString kMsgLookAlike = QStringLiteral(
    "「%1」は、すでに登録されている「%2」と、大文字と小文字や全角と半角がちがうだけの名前です。"
    "「%1」で新しく登録すると、「%2」の成績とは別になります。新しく登録しますか？");
const QString kNameSeparator = QStringLiteral("」「");
const QString kMsgBadPassword = QStringLiteral("パスワードに不正な文字が使われています");
const QString kMsgNameTooLong =
    QStringLiteral("ユーザー名が長すぎて、ファイルの名前にできません。短いユーザー名にしてください");
const QString kMsgEnterCurrent = QStringLiteral("現パスワードを入力してください");
const QString kMsgEnterNew = QStringLiteral("新パスワードを入力してください");
const QString kMsgEnterReinput = QStringLiteral("新パスワードを再入力してください");
const QString kMsgWrongCurrent = QStringLiteral("現パスワードが間違っています");
const QString kMsgBadNew = QStringLiteral("新パスワードに不正な文字が使われています");
const QString kMsgSamePassword = QStringLiteral("現パスワードと新パスワードが同じです");
// The hyphen-minus in "パスワ-ド" is the program's own text, kept as it is.
const QString kMsgWrongReinput = QStringLiteral("新パスワ-ドの再入力が間違っています");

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
    if (AskWarning(kMsgNoUserFolder) == MsgAnswer::Ok) {
        MakePrivateFolder(Settings.UserPath);
        return true;
    }
    ShowMessage(kMsgMakeUserFolder);
    return false;
}

LogonDecision CheckExistingUser(const QString& userName, const QString& password)
{
    if (CheckPassword(userName, password))
        return act(LogonAction::LogOnExisting);
    return refuse(kMsgWrongPassword, {LogonBox::Password}, LogonBox::Password);
}

} // namespace

LogonDecision DecideLogon(const QString& userName, const QString& password, bool newUser)
{
    if (!EnsureUserFolder())
        return stay({}, LogonBox::None);
    if (userName.isEmpty())
        return refuse(kMsgEnterUserName, {}, LogonBox::UserName);
    if (password.isEmpty())
        return refuse(kMsgEnterPassword, {}, LogonBox::Password);

    const QList<LogonBox> nameAndPassword{LogonBox::UserName, LogonBox::Password};
    if (QFileInfo::exists(UserFilePath(userName))) {
        if (newUser) {
            if (AskWarning(kMsgNameInUse) != MsgAnswer::Ok)
                return stay(nameAndPassword, LogonBox::UserName);
            const MsgAnswer answer = AskConfirmation(kMsgLogOnExisting);
            if (answer == MsgAnswer::No)
                return stay(nameAndPassword, LogonBox::UserName);
            if (answer != MsgAnswer::Yes)
                return stay({}, LogonBox::None);
        }
        return CheckExistingUser(userName, password);
    }

    const QStringList alike = LookAlikeUserNames(userName, UserNamesInFolder(Settings.UserPath));
    if (!alike.isEmpty()) {
        if (AskWarning(kMsgLookAlike.arg(userName, alike.join(kNameSeparator))) != MsgAnswer::Ok)
            return stay(nameAndPassword, LogonBox::UserName);
    } else if (!newUser) {
        const MsgAnswer answer = AskConfirmation(kMsgLogOnNew.arg(userName));
        if (answer == MsgAnswer::No)
            return stay(nameAndPassword, LogonBox::UserName);
        if (answer != MsgAnswer::Yes)
            return stay({}, LogonBox::None);
    }
    // A name that cannot name its files would log on a learner whose
    // results can never be kept.
    if (!UserNameFitsFileNames(userName))
        return refuse(kMsgNameTooLong, {}, LogonBox::UserName);
    if (!IsValidPassword(password))
        return refuse(kMsgBadPassword, {LogonBox::Password}, LogonBox::Password);
    return act(LogonAction::RegisterNew);
}

LogonDecision DecidePasswordChange(const QString& userName, const QString& currentPassword,
                                   const QString& newPassword, const QString& reinput)
{
    if (!EnsureUserFolder())
        return act(LogonAction::Close);
    if (currentPassword.isEmpty())
        return refuse(kMsgEnterCurrent, {}, LogonBox::Password);
    if (newPassword.isEmpty())
        return refuse(kMsgEnterNew, {}, LogonBox::NewPassword);
    if (reinput.isEmpty())
        return refuse(kMsgEnterReinput, {}, LogonBox::NewPasswordReinput);
    if (!CheckPassword(userName, currentPassword))
        return refuse(kMsgWrongCurrent,
                      {LogonBox::Password, LogonBox::NewPassword, LogonBox::NewPasswordReinput},
                      LogonBox::Password);
    const QList<LogonBox> newAndReinput{LogonBox::NewPassword, LogonBox::NewPasswordReinput};
    if (!IsValidPassword(newPassword))
        return refuse(kMsgBadNew, newAndReinput, LogonBox::NewPassword);
    if (newPassword == currentPassword)
        return refuse(kMsgSamePassword, newAndReinput, LogonBox::NewPassword);
    if (reinput != newPassword)
        return refuse(kMsgWrongReinput, {LogonBox::NewPasswordReinput}, LogonBox::NewPasswordReinput);
    return act(LogonAction::ChangePassword);
}

void LogOnExistingUser(const QString& userName, const QString& password)
{
    LogonUserName = userName;
    LogonPassword = password;
    ReadIni();
}

bool RegisterNewUser(const QString& userName, const QString& password)
{
    LogonUserName = userName;
    LogonPassword = password;
    SetDefaultOption();
    // Another copy may have registered the name since the dialog looked:
    // the create is what decides, and its loser is told the name is taken.
    const bool created = Guarded([] {
        try {
            CreateUserFile(LogonUserName, LogonPassword);
        } catch (const FileError& e) {
            if (e.problem() == FileProblem::Exists)
                throw AppError(kMsgNameInUse);
            throw;
        }
    });
    if (!created)
        ClearLogon();
    return created;
}

void ApplyPasswordChange(const QString& userName, const QString& newPassword)
{
    ChangePassword(userName, newPassword);
    LogonPassword = newPassword;
}
