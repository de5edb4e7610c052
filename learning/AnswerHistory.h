// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/HistoryFile.h"
#include <functional>

// The answers of the logged-on user for the whole session: those read from
// the history file at logon and those given since. A guest's answers are
// kept in memory for the session only.
class TAnswerHistory {
public:
    // Where a set's answers go when it ends. The program wraps the file
    // writer in the user file's lock; tests put in their own.
    std::function<void(const QString& path, const THistoryAnswers& answers)> FSaveAnswers = AppendHistoryFile;
    std::function<THistoryRead(const QString& path, qint64 now)> FReadAnswers = ReadHistoryFile;

    // Starts the session of `userName` (empty for a guest): reads the user's
    // history, telling once about lines it could not read or a file it could
    // not read at all. Answers of the previous session are forgotten.
    void LogOn(const QString& userName, qint64 now);
    // Forgets every answer (log-off). Answers of a set still running are
    // saved first.
    void LogOff();

    // One judged answer of the running set.
    void Record(const THistoryAnswer& answer);
    // The set ended: its score was shown, it was left with 終 or its
    // questions ran out. A logged-on user's answers given since the last
    // save are written to the history file; when that fails they are kept
    // and written again after the next set, and the failure is told once.
    void EndSet();

    // Every answer known, oldest first, the running set's included.
    const THistoryAnswers& Answers() const { return FAnswers; }
    // Answers not yet in the file.
    const THistoryAnswers& Unsaved() const { return FUnsaved; }
    const QString& UserName() const { return FUserName; }

private:
    QString FUserName;
    THistoryAnswers FAnswers;
    THistoryAnswers FUnsaved;
    bool FToldUnsaved = false;
};
