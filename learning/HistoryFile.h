// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include "learning/HistorySummary.h"
#include <QString>
#include <QStringList>

// The answer history of a user: files beside the user file, named from the
// same scrambled base name with their own extensions (docs/answer-history.md).
// - the history (".snh"): one answer per line, each line scrambled on its
//   own with the content key (the key starts again at every line), so that
//   a damaged line costs that line alone;
// - the summary (".sns"): the oldest answers rolled over into counts when
//   the history grew to its bound;
// - the journal (".snj"): answers that could not be added to the history,
//   kept until they can be;
// - the set-aside lines (".snx"): lines of the history that could not be
//   read when the answers around them were rolled over, kept as they were.

// UserPath + MakeUserFileName + ".snh".
QString HistoryFilePath(const QString& userName);
// The other files of the history at `historyPath`.
QString SummaryFilePath(const QString& historyPath);
QString JournalFilePath(const QString& historyPath);
QString SetAsideFilePath(const QString& historyPath);
// Every file of the history at `historyPath`, for whoever removes a learner.
QStringList HistoryFilePaths(const QString& historyPath);

// What reading a history gave.
struct THistoryRead {
    THistoryAnswers Answers;  // every readable answer one by one, oldest first, the journal's included
    THistorySummary Summary;  // the answers rolled over, counted
    int Unreadable = 0;   // lines skipped: damaged, cut, foreign, another key, dated after `now`
    int Journaled = 0;    // answers read from the journal, not yet in the history
    bool Missing = false; // there is no history yet (no answer was ever kept)
};

// Reads a learner's whole history: the summary, the history file and the
// journal. Lines that cannot be read are counted and skipped; answers naming
// kanji or radicals that the data set no longer has are kept as they are.
// Reading changes nothing and takes no lock. Throws FileError naming the
// file and why when one exists but cannot be read.
THistoryRead ReadHistoryFile(const QString& path, qint64 now);

// Answers dated later than this after the clock are taken for damage (the
// file's clock was wrong, or the line is garbage that happens to check).
constexpr qint64 HistoryFutureSlack = 24 * 60 * 60;
// The seconds since 1970 the answers are dated with, and the history is
// read and rolled over by.
qint64 HistoryNow();

// How large the history file may grow by appends, and how much of it stays
// one by one when the oldest answers are rolled over into the summary.
struct THistoryRoom {
    qint64 MaxBytes;
    qint64 KeptBytes;
};
// 16 MB and half of it. (The reader takes files up to their kind's bound,
// 64 MB, as an older program may have written; such a file is rolled over
// at its next append.)
THistoryRoom HistoryRoom();

// Adds the answers at the end of the file (creating it when there is none)
// and makes them durable before returning: once it has returned, a kill or
// a crash no longer loses them. The lines already in the file are never
// changed, whatever they hold; a last line that an interrupted write left
// without its line break gets one first. When the answers would take the
// file beyond room.MaxBytes, its oldest answers are first rolled over into
// the summary (RollOverHistory). On failure what the append wrote is taken
// back (AppendLinesDurably) and AppError (FileError) is thrown.
// The caller holds the user file's lock, which the history shares.
void AppendHistoryFile(const QString& path, const THistoryAnswers& answers, const THistoryRoom& room = HistoryRoom());

// Rolls the oldest answers of the history over into its summary, keeping
// the newest room.KeptBytes of the file one by one, byte for byte. The
// summary is written first, naming the bytes it took; then the history is
// replaced by what is kept. A kill in between leaves a summary that the
// reader sees is already counted in the history's first bytes. Lines that
// cannot be read among the answers rolled over (those dated more than a day
// after `now` included) are added to the set-aside file as they were. Throws AppError when nothing can be rolled over or a
// file cannot be written; the history then stays as it was.
// The caller holds the user file's lock.
void RollOverHistory(const QString& path, const THistoryRoom& room = HistoryRoom(), qint64 now = HistoryNow());

// Whether the history is larger than the reader takes: an older program
// grew it up to a bound of its own. RollOverHistory brings it back within
// its room (it reads such a file piece by piece).
bool HistoryBeyondBound(const QString& path);

// The answers of `answers` that the history (its journal included) does
// not hold, each as often as it is missing: what a seat saving at the same
// moment, under a lock a network client did not keep, may have undone.
// Throws FileError when the history cannot be read.
THistoryAnswers AnswersNotIn(const QString& path, const THistoryAnswers& answers);

// ---- the journal ----

// Adds answers that could not be added to the history to its journal,
// which is replaced whole. The caller holds the user file's lock.
void KeepAnswersInJournal(const QString& path, const THistoryAnswers& answers);

// Adds the journal's answers to the history and removes the journal. The
// history is replaced whole by one that ends with the journal's lines (the
// journal is small and seldom there); a journal that a kill left behind
// after that is only removed. The caller holds the user file's lock.
void FlushHistoryJournal(const QString& path, const THistoryRoom& room = HistoryRoom());

// What a set's end does with its answers: the journal's first, then the
// set's, at the end of the history. The caller holds the user file's lock.
void SaveHistoryAnswers(const QString& path, const THistoryAnswers& answers);
