// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/HistoryFile.h"
#include <functional>

// The answers of the logged-on user for the whole session: those read from
// the history at logon and those given since. A guest's answers are kept
// in memory for the session only.
class TAnswerHistory {
public:
    // Where a set's answers go when it ends, and where they are kept when
    // that fails. The program wraps the file writers in the user file's
    // lock; tests put in their own.
    std::function<void(const QString& path, const THistoryAnswers& answers)> FSaveAnswers = SaveHistoryAnswers;
    std::function<void(const QString& path, const THistoryAnswers& answers)> FKeepAnswers = KeepAnswersInJournal;
    std::function<THistoryRead(const QString& path, qint64 now)> FReadAnswers = ReadHistoryFile;

    // Starts the session of `userName` (empty for a guest): reads the user's
    // history, telling once about lines it could not read or a file it could
    // not read at all, and adds answers kept in the journal to the history.
    // Answers of the previous session are forgotten.
    void LogOn(const QString& userName, qint64 now);
    // Forgets every answer (log-off, quitting). Answers not yet saved are
    // saved, or kept in the journal, first; answers that can go nowhere are
    // told of once, lost, with why.
    void LogOff();

    // One judged answer of the running set. `keep` false keeps it for the
    // session only, as a guest's: it is never written (成績を保存する off).
    void Record(const THistoryAnswer& answer, bool keep = true);
    // The set ended: its score was shown, it was left with 終 or its
    // questions ran out. A logged-on user's answers given since the last
    // save are written to the history file. When that fails they are kept
    // in the journal, to be added at the next save or logon; when that
    // fails too they stay in memory and are written again after the next
    // set. Either failure is told once until a save succeeds. Answers
    // judged while the save is under way are saved with the next one.
    void EndSet();

    // Every answer known one by one, oldest first, the running set's included.
    const THistoryAnswers& Answers() const { return FAnswers; }
    // The answers rolled over into the history's summary.
    const THistorySummary& Summary() const { return FSummary; }
    // Answers neither in the file nor in the journal.
    const THistoryAnswers& Unsaved() const { return FUnsaved; }
    const QString& UserName() const { return FUserName; }

private:
    bool SaveUnsaved(QString* lastTry = nullptr);
    void TellOnce(const QString& text);

    QString FUserName;
    THistoryAnswers FAnswers;
    THistorySummary FSummary;
    THistoryAnswers FUnsaved;
    bool FToldUnsaved = false;
};
