// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

// The kinds of file the program reads and writes, each with its rules.
enum class FileKind {
    DataTable,       // problem files, the radical table, the position table
    Picture,         // radical and position pictures
    HelpText,        // readme.txt
    InstallSettings, // hotaru-install.ini, the installation-wide keys
    UserFile,        // a learner's user file
    AnswerHistory,   // a learner's answer history
    UserSettings,    // a learner's settings file
    Export,          // a file a learner exports to
    Kadai,           // the class's assignments, in the user folder
    ResetRequest,    // a new password the teacher left for a learner
};

struct FileKindRules {
    // The largest file of the kind that is read or written. A reader stops
    // one byte beyond it; a writer never makes a file its reader refuses.
    qint64 maxBytes;
    // A learner's own file: it is never read or written through a symbolic
    // link, since in a shared folder anyone could plant one.
    bool ownFile;
    // Created readable and writable by its owner only (0600), or by the
    // folder's group too where the folder has the set-group-ID bit; an existing
    // file keeps its mode. Other kinds are created as the umask says.
    bool privateMode;
};

FileKindRules RulesOf(FileKind kind);
