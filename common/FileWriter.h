// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FileKind.h"
#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <QString>

// Every file the program writes is written here, whole, in one of two ways.
// The new content goes to a temporary file beside the target (".hotaru-"
// and random letters, ending in ".tmp"), every write and the flush to the
// disk are checked, and only a file that holds every byte takes the
// target's name. A full disk, a quota, a size limit, a read-only or vanished
// folder: the target stays as it was, byte for byte, the temporary file is
// removed, and FileError (common/FileError.h) says why. A kill leaves at
// most the temporary file behind.
//
// The target is never written through a symbolic link: one in its place is
// refused. Neither function locks anything; a read-change-write takes its
// lock (common/FileLock.h) around the read and the write.

// Replaces the file at `path` (or creates it). An existing file keeps its
// permission bits; a new one is created 0600 for private kinds (0660 less
// the umask in a folder with the set-group-ID bit), else as the
// umask says.
void SaveFileAtomically(const QString& path, const QByteArray& bytes, FileKind kind);

// The same for a file too large to be held whole: `write` is called with a
// function that adds the next piece of its content. An exception `write`
// throws (to stop, say) leaves the target as it was, and comes through.
void SaveFileAtomically(const QString& path, FileKind kind,
                        const std::function<void(const std::function<void(QByteArrayView)>& add)>& write);

// Creates the file at `path` in one step that fails with
// FileProblem::Exists when anything, a dangling link included, already has
// that name: of two copies creating one name, exactly one succeeds.
void CreateFileExclusively(const QString& path, const QByteArray& bytes, FileKind kind);

// Adds text lines at the end of the file (creating it when there is none)
// and makes them durable before returning. A last line that an interrupted
// write left without its line break gets one first; the lines already in
// the file are never changed. On failure what this call wrote is taken
// back, when the file as it then stands ends with it: lines another writer
// added meanwhile (a second copy adding to an unlocked log, a seat whose
// change a network client showed late) are never cut. A link or anything
// but a regular file in the file's place is refused, as is growing the
// file beyond its kind's bound.
void AppendLinesDurably(const QString& path, const QByteArray& lines, FileKind kind);

// Removes a file the program wrote, once what it held has gone elsewhere;
// where the folder does not let it go, it is emptied. Nothing there is
// fine. Throws FileError when it can be neither removed nor emptied.
void RemoveWrittenFile(const QString& path);

// A name (a learner's) as part of a file name: every character that would
// separate folders or is not allowed in a file name, and every control
// character, becomes "_", so that the file stays in the folder it is put in.
QString FileNamePart(const QString& name);

// Makes one folder level readable by its owner only (0700), for the
// learners' own files; false when it cannot be made.
bool MakePrivateFolder(const QString& path);
