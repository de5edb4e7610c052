// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassSeiseki.h"
#include <QString>
#include <optional>

// The teacher sets a new password for a learner who forgot theirs. The
// password is asked twice; the user file is rewritten by the one writer of
// user files (ChangePassword), under the learner's lock, keeping the name
// line and every record.

// Which box a refusal sends the teacher back to.
enum class TResetBox { NewPassword, Again };

struct TResetRefusal {
    QString Message;
    TResetBox Box = TResetBox::NewPassword;
};

// Why the two typed passwords cannot be the learner's new one; nothing
// when they can.
std::optional<TResetRefusal> PasswordResetRefusal(const QString& password, const QString& again);

// How the new password reached the learner.
enum class TResetWay {
    Written, // into the user file: it holds now
    Left,    // beside it (users/ResetRequest.h): the user file belongs to the
             // learner's account, which the teacher's would take it from; it
             // holds from the learner's next logon with it
};

// Writes the new password into the learner's user file in `folder` (the
// folder the class was read from), or leaves it beside the file when the
// file is another account's. Throws AppError when the user folder is no
// longer that folder, and FileError or AppError as ChangePassword does
// (the lock held elsewhere, a file that cannot be read or written); the
// file then keeps its old password.
TResetWay ResetLearnerPassword(const TLearner& learner, const QString& folder, const QString& password);
