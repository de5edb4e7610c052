// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// What a name in the user folder is: the users' files (users/UserFolderNames.h)
// and those learning/ keeps there, the answer history's beside each user
// file (learning/HistoryFile.h) and the class's assignments
// (learning/KadaiFile.h). Whoever lists the folder asks here.

// The files of a learner's answer history: the user file's base name, then one of these.
inline const QString HistorySuffix = QStringLiteral(".snh");
inline const QString SummarySuffix = QStringLiteral(".sns");
inline const QString JournalSuffix = QStringLiteral(".snj");
inline const QString SetAsideSuffix = QStringLiteral(".snx");
// The class's assignments, one file for the whole folder. Its name starts
// with "." so that a copy of the program made before there were
// assignments passes it over as one of its own hidden files.
inline const QString KadaiFileName = QStringLiteral(".kadai.snk");

enum class TLearnerFileKind {
    UserFile,
    History,
    Summary,
    Journal,
    SetAside,
    Kadai,
    ProgramsOwn, // locks, settings files, temporary files: nobody's data to list
    Other,       // not the program's
};

struct TLearnerFileName {
    TLearnerFileKind Kind = TLearnerFileKind::Other;
    QString Base; // for a user file and a history's file: the name before its suffix
};

TLearnerFileName LearnerFileNameOf(const QString& fileName);
