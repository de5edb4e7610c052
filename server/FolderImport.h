// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/KadaiFile.h"
#include "server/ServerAdmin.h"
#include "store/StoreTypes.h"
#include <QString>
#include <vector>

class TPgConnection;

// `hotaru --import-folder DIR`: a class's shared user folder brought into
// the school server (docs/server.md): every learner's user file (decoded
// with the installation's keys), answer history with its summary and
// journal, and settings file. Nothing in the folder changes. Running it
// again adds nothing twice: every record and answer gets an id made from
// what it is, and what the server already holds of a learner stays.
//
// The user files hold Argon2id hashes, which PostgreSQL cannot check, and
// the server cannot be trusted to check them for it (the registration
// role, whose password every seat knows, would then claim any learner).
// So a learner new to the server gets a one-time password, random, shown
// once to whoever runs the import for handing out, and kept on the server
// as a SCRAM verifier only; the program asks for a password of the
// learner's own at the first logon. The old hashes are not brought over.

// One learner as the folder holds them.
struct TFolderLearner {
    QString UserName;
    QString FileName;        // the user file's name in the folder
    QStringList RecordLines; // the user file's lines 3 …
    TStoreHistory History;
    int UnreadableAnswerLines = 0;
    QString FullName;
    std::vector<TStoreSetting> Settings;
};

struct TImportProblem {
    QString File;
    QString Why;
};

struct TFolderRead {
    std::vector<TFolderLearner> Learners; // by file name
    TKadaiList Kadai;                     // the class's assignments
    std::vector<TImportProblem> Problems;
};

// Reads the folder with the installation's keys; changes nothing there.
TFolderRead ReadFolderToImport(const QString& folder, qint64 now);

// What one learner came to on the server.
struct TImportedLearner {
    QString UserName;
    bool New = false;            // registered now, with OneTimePassword
    bool NameTaken = false;      // the name is a role's that is no learner's: not brought in
    int Records = 0;             // records added now
    int SkippedRecords = 0;      // record lines that could not be read
    qint64 Answers = 0;          // answers added now
    qint64 Summarised = 0;       // answers of the summary
    int Settings = 0;            // settings added now
    QString OneTimePassword;
};

struct TImportReport {
    std::vector<TImportedLearner> Learners;
    int Kadai = 0; // the class's assignments added now
    std::vector<TImportProblem> Problems;
};

// Brings what was read into `database` over the administrator's
// connection, one learner per transaction. Throws ServerError when the
// server fails (the learners before stay brought in).
TImportReport ImportFolder(const TFolderRead& read, TPgConnection& admin, const QString& database);

// The command: reads the installation file's [Server], connects as the
// administrator, imports, tells what it read and what it could not, and
// prints each new learner's one-time password. 0 when done, 1 when not.
int RunImportFolder(const QString& folder, const TAdminConsole& console);
