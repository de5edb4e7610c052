// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// What a kill can leave behind in a folder the program writes: a writer's
// temporary file (".hotaru-<hex>.tmp", common/FileWriter.h) and the guard
// that QLockFile takes while it removes the guard of a stale lock
// ("<name>.lock.rmlock.rmlock"). Both are the program's own names and hold
// nothing anyone reads.

// A leftover this old is no longer being written by any copy of the program,
// on this computer or on another one sharing the folder.
constexpr qint64 LeftoverAgeMs = 10 * 60 * 1000;

// Removes the leftovers in `folder` (that folder only, not the folders in
// it) older than LeftoverAgeMs. Only regular files go: a link is never
// followed nor removed. Returns how many were removed; a folder that cannot
// be read removes none.
int RemoveLeftovers(const QString& folder);
