// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Where the save-file dialog starts for a file of the given name: the
// user's home folder, under a name no file there has yet ("name (2).csv"
// when "name.csv" is taken), so that an earlier export, or another
// learner's of the same account, is not offered for replacing.
QString SuggestedCsvPath(const QString& fileName);
// The same for a learner's table: the file is named after the learner
// ("taro_部首別の成績.csv" for `title` "部首別の成績"); a guest's (no name)
// after the table alone.
QString SuggestedCsvPath(const QString& title, const QString& learnerName);

// Tells the learner that the CSV file at `path` was written.
void TellCsvWritten(const QString& path);
