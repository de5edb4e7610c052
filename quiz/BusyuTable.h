// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <array>
#include <functional>

// The radical table: 280 entries indexed by radical number 1..280. The name
// text holds the accepted names joined by "+"; the position text is field 3
// as written ("0" when the line had only two fields).
struct TBusyuEntry {
    QString Name;
    QString Iti;
};

constexpr int BusyuCount = 280;
constexpr int BusyuItiCount = 11;

// Index 0 is unused so that the radical number is the index.
extern std::array<TBusyuEntry, BusyuCount + 1> BusyuTable;
extern std::array<QString, BusyuItiCount + 1> BusyuItiTable;

// True once both table files have been read and loaded without an error.
// While it is false no question may be put (nothing would be judged against
// a table that was never loaded).
extern bool BusyuTablesLoaded;

// Fill the tables from the text of a table file. A line whose first field is
// not an integer, or a line with fewer than two fields, stops the loading
// with AppError; the lines before it stay loaded. Numbers outside the table
// are passed over silently.
void LoadBusyuTable(const QString& text);
void LoadBusyuItiTable(const QString& text);

// Positions per question where the radical's usual position does not hold,
// from the optional file BusyuPath + "kanziiti.dat" beside the radical table:
// lines "kanji,radical number,position text" (0 for none, as in the radical
// table). A data set without the file has none. A line with fewer than three
// fields or a radical number that is not an integer stops the loading with
// AppError; the lines before it stay loaded. Radical numbers outside the
// table are passed over silently; a later line for the same kanji and
// radical replaces an earlier one.
extern const QString KanziItiName;
void LoadKanziItiTable(const QString& text);

// The character of each radical as its picture draws it (氵 for さんずい),
// from the optional file BusyuPath + "busyumoji.dat": lines "number,character".
// Only the CSV files name them: a data set without the file, or with a
// file that cannot be read, has none, and the drill goes on without them.
extern const QString BusyuMojiName;
void LoadBusyuMojiTable(const QString& text);

// Empties the tables.
void ClearBusyuTables();

// Lookups that never read outside the tables: a number with no entry gives
// empty text.
QString BusyuName(int n);
QString BusyuIti(int n);
QString BusyuItiWord(int p);
QString BusyuMoji(int n);
// The position text of radical n in a question of `kanzi`: the kanji's own
// line where it has one for this radical, else the radical's.
QString BusyuItiOf(const QString& kanzi, int n);

// What the table loading at start tells the window when a table file cannot
// be read: the warning that names the file ("部首ファイルが見つかりません"
// and, for a file that is there but unusable, why). The window shows it and
// lets the learner mend the folder settings before the second attempt.
using AskForTableFolder = std::function<void(const QString& warning)>;

// The table loading while the main window is created: each table file that
// cannot be read is named to `askForFolder` and then read once more with the
// paths as they then are. A failure of the second attempt, or a damaged
// line, leaves the function with AppError and BusyuTablesLoaded false.
void LoadBusyuTablesAtStart(const AskForTableFolder& askForFolder);

// Reads both table files again with the current paths, without asking
// anything. Used before a level starts when the tables are not loaded.
// Throws AppError on failure (BusyuTablesLoaded stays false).
void ReloadBusyuTables();
