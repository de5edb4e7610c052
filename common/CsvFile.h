// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A table as CSV for a spreadsheet: UTF-8 with a byte-order mark (so that a
// spreadsheet takes the Japanese texts as UTF-8), every row ended by CR LF.
// A field is put in double quotes when it holds a comma, a double quote, a
// line break or a blank at either end; a double quote inside it is doubled.
// A field that a spreadsheet would take for a formula (one that begins with
// =, @, a tab or a CR, or with + or - and is no number) gets a ' before it
// and double quotes, so that it is shown as the text it is.
QByteArray CsvBytes(const QList<QStringList>& rows);

// Writes the rows to `path` as a whole, through the program's one file
// writer (written beside and renamed over). A new file is readable by its
// owner only. Throws AppError on failure.
void SaveCsvFile(const QString& path, const QList<QStringList>& rows);

// The same for a table too large to be held whole: `rows` is called with a
// function that adds the next row, and the file takes its name once `rows`
// has returned. An exception `rows` throws (to stop, say) leaves nothing
// written and comes through.
using TCsvRowSink = std::function<void(const QStringList& row)>;
void SaveCsvFileRowByRow(const QString& path, const std::function<void(const TCsvRowSink& addRow)>& rows);
