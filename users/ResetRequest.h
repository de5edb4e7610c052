// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// A new password the teacher leaves for a learner whose user file the
// teacher's account cannot replace without taking it from the learner: in
// a room where each learner's account owns its files (README, "A room
// where no learner can change another's files"), a file the teacher wrote
// would be the teacher's, and the learner could no longer read it. The
// request lies beside the user file, "<scrambled name>.snp", scrambled as
// a user file is: its lines are the kind "RESET", a fingerprint of the
// password line it replaces, and the new password's hash
// (docs/user-file.md). At the learner's next logon with that password the
// learner's own program writes it into the user file; once the user file's
// password line has changed, the request no longer applies.

QString ResetRequestPath(const QString& userName);

// Whether replacing the user file at `path` would take it from its owner:
// it belongs to another account than this program's.
bool ReplacingTakesTheFile(const QString& path);

// Writes the request for the user's file in UserPath, under the learner's
// lock, readable by everyone who may enter the folder (the learner among
// them) and writable by the teacher alone. Throws AppError (FileError)
// when the user file cannot be read or the request not written.
void WriteResetRequest(const QString& userName, const QString& password);

// Whether `password` is the one a request left for the user: the request
// was written by the account that owns the user folder (the teacher's) or
// by root, and it still replaces the user file's password line. Nothing
// is written; a request that cannot be read is none.
bool ResetRequestMatches(const QString& userName, const QString& password);
