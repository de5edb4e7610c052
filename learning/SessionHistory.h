// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/AnswerHistory.h"
#include "quiz/MondaiSet.h"
#include <QSet>

class TMondaiRun;
struct TSettings;

// The program's answer history: the logged-on user's (or the guest's)
// answers of this session, kept by every run of a set.
extern TAnswerHistory SessionHistory;

// Starts the history of the user now logged on (LogonUserName; a guest when
// empty): the previous user's answers not yet saved are saved first. Each
// save holds the user file's lock, which the history shares.
void SwitchHistoryUser(TAnswerHistory& history, const QString& userName);

// Writes a learner's answers to their history under the learner's lock, as
// each set's end does (off the window thread); the journal variant keeps
// them for the next save. Throw AppError (FileError) when not written.
void SaveLearnerAnswers(const QString& userName, const THistoryAnswers& answers);
void KeepLearnerAnswersInJournal(const QString& userName, const THistoryAnswers& answers);

// Each judged question of the run goes into the history (marked as a
// review in a set of 「間違えた問題をもう一度」, with the assignment's number
// in a set drawn for one), and each set's end saves the answers of the set.
// With 成績を保存する off (read at each answer) the answers are kept for the
// session only, as a guest's.
void KeepRunAnswers(TMondaiRun& run, TAnswerHistory& history, const TSettings& settings);

// True when the history holds an answer to `kanzi`, one by one or
// summarised: the question was asked before.
bool AskedBefore(const TAnswerHistory& history, const QString& kanzi);

// The kanji of the problem files 1..7 in the settings' folder, to tell the
// answers of kanji the data set no longer has. A file that cannot be read
// adds none.
QSet<QString> DataSetKanzi(const TSettings& settings);
