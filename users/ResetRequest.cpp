// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/ResetRequest.h"
#include "common/AppError.h"
#include "common/FileOwner.h"
#include "common/FileWriter.h"
#include "common/Platform.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/Password.h"
#include "users/Scrambler.h"
#include "users/UserFile.h"
#include "users/UserFileLock.h"
#include "users/UserFolderNames.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Leaves a new password beside a learner's user file and later tests a typed password against it.
// WriteResetRequest ties the request to the file through a SHA-256 fingerprint of its second line,
// the password line. ResetRequestMatches computes the fingerprint afresh, so a request lapses once
// that line changes. Neither changes the user file itself.
const QString kKind = QStringLiteral("RESET");

QString fingerprint(const QString& passwordLine)
{
    return QString::fromLatin1(QCryptographicHash::hash(passwordLine.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QString ResetRequestPath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + ResetRequestSuffix;
}

bool ReplacingTakesTheFile(const QString& path)
{
    return BelongsToAnotherAccount(path);
}

void WriteResetRequest(const QString& userName, const QString& password)
{
    const QString hash = HashPassword(password); // a fraction of a second: not under the lock
    const QString path = ResetRequestPath(userName);
    const UserFileLock lock(userName, path);
    const QStringList user = ReadUserFileLines(UserFilePath(userName));
    if (user.size() < 2)
        throw AppError(QStringLiteral("ユーザーデータのファイルが破壊されています: %1").arg(UserFilePath(userName)));
    const QString line = EncodeText(JoinLines({kKind, fingerprint(user.at(1)), hash}), ContentKey()) + QStringLiteral("\r\n");
    // Asked before the save, after which the file has an owner in either case.
    const bool fresh = !OwnerOf(path);
    SaveFileAtomically(path, line.toLatin1(), FileKind::ResetRequest);
    if (fresh) // the learner's program reads it; the teacher alone writes it
        Platform::SetPermissions(path, 0644);
}

bool ResetRequestMatches(const QString& userName, const QString& password)
{
    const QString path = ResetRequestPath(userName);
    const std::optional<TAccountId> owner = OwnerOf(path);
    const std::optional<TAccountId> teacher = OwnerOf(QDir(Settings.UserPath).absolutePath());
    // With no owner found for the folder, a request's owner still compares unequal to it, so only
    // an administrator's request passes.
    if (!owner || (!IsAdministrator(*owner) && owner != teacher))
        return false;
    try {
        const QStringList request = ReadUserFileLines(path);
        const QStringList user = ReadUserFileLines(UserFilePath(userName));
        if (request.size() < 3 || request.at(0) != kKind || user.size() < 2 || request.at(1) != fingerprint(user.at(1)))
            return false;
        // PasswordLineMatches also accepts a line that is the password in the clear; the second
        // test refuses such a line, so only a hash counts. A hash with a foreign cost gives
        // nullopt and is taken as no match.
        return PasswordLineMatches(request.at(2), password).value_or(false) && !IsValidPassword(request.at(2));
    } catch (const AppError&) {
        return false;
    }
}
