// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FileKind.h"
#include <QByteArray>
#include <QString>

// Reads a whole file of the given kind. The file must be a regular file
// (a link to one is followed, except for a learner's own files, which must
// not be links) no larger than the kind's bound; nothing beyond the bound
// is read, and a named pipe or a device is never opened for reading.
// Throws FileError (common/FileError.h) naming the file and why.
//
// A read that did not see the whole file as it stands (a network client
// that cut it at a size it remembered from before the file was replaced:
// the open file's size asked afresh afterwards differs) is made again, at
// last after the client's caches have run out; when it never sees the
// whole file, FileError with NotReadable: the caller must not write back
// what it could not read.
QByteArray ReadFileBytes(const QString& path, FileKind kind);

// How many reads of this process did not see the whole file and were made
// again.
int StaleReadCount();

// Opens a file of the given kind for reading, after the same checks as
// ReadFileBytes, for a reader that takes it in pieces. The caller closes
// the descriptor. Throws FileError.
int OpenFileToRead(const QString& path, FileKind kind);
// The same for a file that may be larger than its kind's bound, for the one
// reader that brings such a file (an older program's) back within it, piece
// by piece.
int OpenFileToReadAnySize(const QString& path, FileKind kind);
