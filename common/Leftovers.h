// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <QByteArray>

// What a kill can leave behind in a folder the program writes: a writer's
// temporary file (common/FileWriter.h) and the guard that an older copy's
// QLockFile takes while it removes the guard of a stale lock
// ("<name>.lock.rmlock.rmlock"). All are the program's own names and hold
// nothing anyone reads.
//
// A temporary file is named ".hotaru-<boot>-<process>-<random>.tmp" (the
// first 8 hex digits of this computer's boot id, the writer's process id
// in hex): whoever finds it can tell whether its writer is gone, on this
// computer in this boot, without asking any clock. One named otherwise, by
// another computer or before a restart, is left to its own computer, since
// nothing tells that its writer has ended.

// The name of a temporary file this process writes.
QByteArray TempFileName(quint32 random);

// A leftover of an older copy (".hotaru-<hex>.tmp", named without its writer)
// this old by the finder's clock is no longer being written: a clock a day
// wrong is noticed.
constexpr qint64 LeftoverAgeMs = 24 * 60 * 60 * 1000;

// Removes the leftovers in `folder` (that folder only, not the folders in
// it): temporary files whose writer is gone from this computer, an older
// copy's ones and guards older than LeftoverAgeMs. Only regular files go:
// a link is never followed nor removed. Returns how many were removed; a
// folder that cannot be read removes none.
int RemoveLeftovers(const QString& folder);
