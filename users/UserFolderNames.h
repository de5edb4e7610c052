// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The names of the files the program keeps in the user folder, and what a
// name found there is, as far as the users' files go: the one place that
// names them and tells them apart. The answer history's files and the
// class's assignments are learning/'s (learning/LearnerFiles.h), which asks
// here first.

// A learner's user file: the scrambled user name, then this.
inline const QString UserFileSuffix = QStringLiteral(".snb");
// A new password the teacher left for a learner (users/ResetRequest.h).
inline const QString ResetRequestSuffix = QStringLiteral(".snp");
// The lock beside a file: its name, then this (common/FileLock.h).
inline const QString LockSuffix = QStringLiteral(".lock");

enum class TUserFolderName {
    UserFile,  // <scrambled user name>.snb
    Lock,      // a lock file, or the guard QLockFile makes while it takes a stale lock over
    SettingsFile, // a learner's settings file kept beside the user file (settings/IniFileName.h), the installation file
    ResetRequest, // <scrambled user name>.snp
    Hidden,    // a name starting with "."; a writer's temporary file (common/FileWriter.h) is one
    Other,
};

TUserFolderName UserFolderNameKind(const QString& fileName);
