// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The class's assignments (「かだい」), one file in the user folder for the
// whole class (docs/kadai-file.md). The teacher's window writes it, whole,
// under its own lock; the learners' program only reads it. One plain line
// per record, each scrambled on its own as an answer history's line is;
// the plain lines are ASCII, comma separated, with a CRC-16 check last:
//   K,1,<the next assignment's number>,<check>
//   A,<number>,<level code>,<sets>,<due: yyyyMMdd>,<made: seconds since 1970>,<radicals joined by + or empty>,<check>
// A line of a kind this program does not know (a later program's) and a
// line it cannot read are kept as they are when the file is written again.

// One assignment: sets of a level, only of some of its radicals or of
// every one, to be done by a day.
struct TKadai {
    int Number = 0;          // never given twice in one folder
    QString Level;           // a level code ("6" … "2-", "2")
    std::vector<int> Busyu;  // the radicals its sets ask; empty: every radical of the level
    int Sets = 1;            // how many sets
    QDate Due;               // the last day
    qint64 Made = 0;
    bool operator==(const TKadai&) const = default;
};

struct TKadaiList {
    int NextNumber = 1;
    std::vector<TKadai> Kadai; // in the order they were made
    QByteArray KeptLines;      // lines of other kinds and lines not read, as they were
    int Unreadable = 0;        // lines not read
};

// The most an assignment may ask, and how many radicals it may name.
constexpr int KadaiMaxSets = 100;
constexpr int KadaiMaxBusyu = 300;

// The plain lines of the list, the head line first.
QStringList KadaiLines(const TKadaiList& list);
// The list the bytes of a file hold; a file of none holds an empty list.
TKadaiList ParseKadaiFile(QByteArrayView bytes);

// The assignments' file of the user folder `folder`.
QString KadaiFilePath(const QString& folder);
// Reads the folder's assignments as they stand, without a lock: the file
// is only ever replaced whole. No file is no assignment. Throws FileError
// when the file is there but cannot be read.
TKadaiList ReadKadaiFile(const QString& folder);
// Changes the folder's assignments: reads them under the file's lock,
// lets `change` change them, and writes them whole (common/FileWriter.h).
// A file made now is readable by everyone who may enter the folder and
// writable by its maker alone. Throws FileError when the lock cannot be had
// or the file cannot be read or written; it then stays as it was.
void ChangeKadaiFile(const QString& folder, const std::function<void(TKadaiList&)>& change);

// Adds an assignment with the list's next number (given back). Throws
// AppError when the numbers ran out (a billion of them).
int AddKadai(TKadaiList& list, TKadai kadai);
// Removes the assignment with that number; false when there is none.
bool RemoveKadai(TKadaiList& list, int number);
