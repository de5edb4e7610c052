// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/Answer.h"
#include <QString>

// The answer history file of a user: beside the user file, named from the
// same scrambled base name with its own extension. One answer per line,
// each line scrambled on its own with the content key (the key starts again
// at every line), so that a damaged line costs that line alone.

// UserPath + MakeUserFileName + ".snh".
QString HistoryFilePath(const QString& userName);

// What reading a history file gave.
struct THistoryRead {
    THistoryAnswers Answers;  // every readable answer, oldest first
    int Unreadable = 0;   // lines skipped: damaged, cut, foreign, another key, dated after `now`
    bool Missing = false; // there is no file yet (no answer was ever kept)
};

// Reads the whole file. Lines that cannot be read are counted and skipped;
// answers naming kanji or radicals that the data set no longer has are kept
// as they are. Throws AppError when the file exists but cannot be read.
THistoryRead ReadHistoryFile(const QString& path, qint64 now);

// Adds the answers at the end of the file (creating it when there is none)
// and makes them durable before returning: once it has returned, a kill or
// a crash no longer loses them. The lines already in the file are never
// changed, whatever they hold; a last line that an interrupted write left
// without its line break gets one first. On failure the file is cut back to
// what it held before and AppError is thrown.
// The caller holds the user file's lock, which the history shares.
void AppendHistoryFile(const QString& path, const THistoryAnswers& answers);
