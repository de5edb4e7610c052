// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/StoreTypes.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <vector>

// The seat's journal of the sets the school server has not taken yet
// (docs/server-journal.md): one file per learner and server in the user's
// own folder, private to them. A set's end is appended to it before it is
// sent; what the server took is taken out again. A set's lines come
// between its first line and its last, which names how many there are;
// it counts only when that last line is there and every line checks: a
// set cut by a kill is never sent half, and a copy of it kept again later
// starts afresh.

// The journal of `userName` on the server `database` at `host`:`port`, in
// `folder`: "server-" and 32 hex digits (of SHA-256 of the four), ".snq".
QString ServerJournalPath(const QString& folder, const QString& host, int port, const QString& database,
                          const QString& userName);

// The plain lines of one set, each ended by CR LF.
QByteArray JournalLines(const TStoreSet& set);

struct TJournalRead {
    std::vector<TStoreSet> Sets; // in the order they were kept
    int Damaged = 0;             // lines that fail their check or their form
    int CutSets = 0;             // sets without their last line (a kill while keeping one)
};
// The sets a journal's bytes hold.
TJournalRead ParseJournal(QByteArrayView bytes);

// Adds a set at the end of the journal, durably, under the journal's lock.
// Throws AppError (FileError) when it cannot be written; the journal then
// holds what it held.
void KeepSetInJournal(const QString& path, const TStoreSet& set);
// What the journal holds; nothing when there is none. Throws FileError when
// it is there but cannot be read.
TJournalRead ReadJournal(const QString& path);
// Takes the sets `sent` out of the journal, under its lock, keeping every
// set kept since (by another copy of the program); removes the journal when
// nothing is left. Damaged lines and cut sets go with it. Throws FileError.
void DropSentSets(const QString& path, const QSet<QUuid>& sent);
