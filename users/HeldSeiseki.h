// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Results that could not go into a learner's user file yet (a full disk,
// the lock held by another seat, a share that went away), kept beside it
// until the next save or logon adds them (docs/held-results.md):
// UserPath + MakeUserFileName + ".snr", one scrambled line per result,
// each line scrambled on its own with the content key. A line "A" at the
// end says that the results above are being added to the user file and
// what the user file held before, so that a kill after the user file took
// them and before this file was removed never adds them twice.

QString HeldSeisekiPath(const QString& userName);

// What the user file held before the results were added to it: its
// number of plain lines and a fingerprint of them.
struct THeldMark {
    int Lines = 0;
    QByteArray Fingerprint;
    bool operator==(const THeldMark&) const = default;
};

struct THeldSeiseki {
    bool Exists = false;
    QStringList Records;            // oldest first
    std::optional<THeldMark> Mark;  // the results are being added
    int Unreadable = 0;             // damaged lines, skipped
};

THeldMark HeldMarkOf(const QStringList& userFileLines);

// Reads the file; a missing one holds nothing. Throws FileError when it
// exists and cannot be read.
THeldSeiseki ReadHeldSeiseki(const QString& path);
// The results held that `userFileLines` does not hold yet: all of them,
// unless the mark shows they were added already.
QStringList HeldNotYetIn(const THeldSeiseki& held, const QStringList& userFileLines);
// Replaces the file (under the learner's lock). Throws FileError.
void WriteHeldSeiseki(const QString& path, const QStringList& records, const std::optional<THeldMark>& mark = {});

// The plain lines of the file, each checked, and back (for the fuzz target
// and the tests).
QByteArray HeldSeisekiBytes(const QStringList& records, const std::optional<THeldMark>& mark);
THeldSeiseki ParseHeldSeiseki(const QByteArray& bytes);
