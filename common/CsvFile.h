// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A table as CSV for a spreadsheet: UTF-8 with a byte-order mark (so that a
// spreadsheet takes the Japanese texts as UTF-8), every row ended by CR LF.
// A field is put in double quotes when it holds a comma, a double quote, a
// line break or a blank at either end; a double quote inside it is doubled.
QByteArray CsvBytes(const QList<QStringList>& rows);

// Writes the rows to `path` as a whole, through the program's one file
// writer (written beside and renamed over). Throws AppError on failure.
void SaveCsvFile(const QString& path, const QList<QStringList>& rows);
