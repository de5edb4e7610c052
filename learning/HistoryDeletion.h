// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class TAnswerHistory;

// Deletes the answer history of the user `history` belongs to: the file is
// emptied under the user file's lock, through the one writer, and the
// session forgets every answer, those of a set still running included.
// Nothing happens for a guest. Throws FileError (an AppError) when the
// file cannot be emptied; then the session keeps its answers.
void DeleteHistory(TAnswerHistory& history);
// The file part of it, for a user's store: the history's files emptied
// under the user file's lock. Throws FileError.
void DeleteHistoryFiles(const QString& userName);
