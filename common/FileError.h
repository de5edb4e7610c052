// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/AppError.h"
#include "common/Platform.h"
#include <QString>

// Why a file could not be read or written.
enum class FileProblem {
    Missing,     // nothing by that name (or its folder is missing)
    Link,        // a learner's own file that is a symbolic link
    NotRegular,  // a folder, a named pipe, a device or a socket
    TooLarge,    // beyond the bound of its kind
    NotReadable, // the system refused to read it
    NotWritable, // the system refused to write it (a full disk, a read-only folder...)
    Exists,      // an exclusive create found the name taken
    Busy,        // another copy of the program holds its lock
    StuckLock,   // its lock file's name is taken by something the program
                 // cannot remove (a folder with something in it, a file it
                 // may not delete); the path names what to remove
};

// A file that could not be read or written. Its message names the file and
// says why in the user's words, so the general error report can show it as
// it stands; callers that have a message of their own for the kind of file
// use path() and reason().
class FileError : public AppError {
public:
    FileError(FileProblem problem, const QString& path, const QString& reason);

    FileProblem problem() const { return FProblem; }
    const QString& path() const { return FPath; }
    // Why, as the system or the check said it: "ディスクの空きが足りません".
    const QString& reason() const { return FReason; }

private:
    FileProblem FProblem;
    QString FPath;
    QString FReason;
};

// A file beyond the bound of its kind.
FileError TooLargeError(const QString& path, qint64 maxBytes);

// Something that is not a regular file (a folder, a named pipe, a
// device), by its type.
FileError NotRegularError(const QString& path, Platform::FileType type);

// The reason for a failed system call on a file, from its errno.
QString ErrnoReason(int err);

// What a warning about a file shows: `text` (the program's own text for a
// file of that kind that cannot be used) and, when the file is there but is
// no file to read (a pipe, a device, a folder, too large, not readable), a
// second line naming it and why.
QString FileFailureText(const AppError& error, const QString& text);
