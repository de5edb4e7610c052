// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassSeiseki.h"
#include "learning/HistoryFile.h"
#include <QLocale>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

// Reading the user folder for the class window. Nothing here writes,
// creates or locks a file: a learner's user file is only ever replaced
// whole and the answer history only appended to, so each file read is a
// consistent picture of it (the user file before or after a change, the
// history up to its last whole line), and a teacher who may only read the
// folder can read the class. A file that cannot be read is listed, never
// fatal.

// One learner's files, found in the user folder.
struct TLearnerFiles {
    QString FileName;     // the user file's name
    QString UserFilePath;
    QString HistoryPath;
    QString FileUserName; // the padded name the user file's name unscrambles to
};

// What the user folder holds, by name only.
struct TClassFolder {
    QString Folder;
    bool Missing = false;
    bool Unreadable = false; // there, but its names may not be listed
    std::vector<TLearnerFiles> Learners;
    std::vector<TFileProblem> Problems; // files no learner's, found by their names
};

// Lists `folder` (the user folder), telling its names apart as the files'
// owners do (learning/LearnerFiles.h): user files named as the program
// names them, with their histories; a history's file without its user file
// and any file that is not the program's are problems. Lock files,
// temporary files and settings files are passed over. Uses the
// installation's keys: call it on the window's thread.
TClassFolder ListClassFolder(const QString& folder);

// What reading every learner shares.
struct TClassReadContext {
    qint64 Now = 0;              // answers later than a day after this are damage
    QTimeZone Zone;              // days are counted here
    QSet<QString> DataKanzi;     // the data set's kanji (MakeBusyuSeiseki)
    QLocale Locale = QLocale::system(); // the result records' dates
    // Where a learner's settings file (with the full name) lies.
    std::function<QString(const QString& userName)> SettingsPathOf;
    std::shared_ptr<TClassTexts> Texts = std::make_shared<TClassTexts>(); // the class's, shared by the workers

    QDate today() const;
};

// What reading one learner gave: the learner, and the problems met on the
// way (a damaged or foreign user file gives no learner).
struct TLearnerRead {
    std::optional<TLearner> Learner;
    std::vector<TFileProblem> Problems;
};

// Reads one learner's user file, answer history and settings file. Never
// throws and touches no widget or program-wide setting, so it runs on any
// thread.
TLearnerRead ReadLearner(const TLearnerFiles& files, const TClassReadContext& context);

// A learner's whole answer history: the one place the class reads one.
THistoryRead ReadLearnerHistory(const QString& path, qint64 now);

// The class's assignments read again (after the teacher changed them); a
// file that cannot be read, or lines of it, are problems.
void ReadClassKadai(TClassSeiseki& cls);

// The class from the folder's list and each learner's read (in the list's
// order), with the class's assignments: learners by name, problems by file name.
TClassSeiseki AssembleClass(const TClassFolder& folder, std::vector<TLearnerRead> reads,
                            const TClassReadContext& context);

// Lists and reads the whole class on the calling thread.
TClassSeiseki ReadClass(const QString& folder, const TClassReadContext& context);
