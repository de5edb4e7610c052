// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/PasswordReset.h"
#include "classroom/ClassroomTexts.h"
#include "common/AppError.h"
#include "users/Password.h"
#include "users/ResetRequest.h"
#include "users/UserFile.h"
#include <QDir>
#include <QFileInfo>

std::optional<TResetRefusal> PasswordResetRefusal(const QString& password, const QString& again)
{
    // The first broken rule decides the message and the box. The new password is judged completely
    // before the repeat, so a password that is too short is reported even when the repeat differs
    // too.
    if (password.isEmpty())
        return TResetRefusal{ClassText::ResetEnterNew, TResetBox::NewPassword};
    if (!IsValidPassword(password))
        return TResetRefusal{ClassText::ResetBadChar, TResetBox::NewPassword};
    if (!IsLongEnoughPassword(password))
        return TResetRefusal{ClassText::ResetTooShort.arg(LearnerPasswordMinLength), TResetBox::NewPassword};
    if (again.isEmpty())
        return TResetRefusal{ClassText::ResetEnterAgain, TResetBox::Again};
    if (again != password)
        return TResetRefusal{ClassText::ResetMismatch, TResetBox::Again};
    return std::nullopt;
}

TResetWay ResetLearnerPassword(const TLearner& learner, const QString& folder, const QString& password)
{
    // The one writer finds the file from the user folder setting: it must
    // still be the folder the class was read from.
    const QString target = QFileInfo(UserFilePath(learner.FileUserName)).absoluteFilePath();
    // Both sides are made absolute before they are compared, and the check comes before any write,
    // so a changed folder setting leaves both folders untouched.
    if (target != QFileInfo(QDir(folder), learner.FileName).absoluteFilePath())
        throw AppError(ClassText::FolderChanged);
    // Returning here keeps ChangePassword from replacing a file that belongs to another account.
    if (ReplacingTakesTheFile(target)) {
        WriteResetRequest(learner.FileUserName, password);
        return TResetWay::Left;
    }
    // A failure leaves as an exception, so Written is returned only after the change went through.
    ChangePassword(learner.FileUserName, password);
    return TResetWay::Written;
}
