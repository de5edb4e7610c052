// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FileLock.h"
#include <QString>
#include <QStringList>

// The user file: one per user, in UserPath, named from the scrambled user
// name. It holds the name line, the password line and one result record per
// kept set, all scrambled with ContentKey on one line.

// The scrambled base name of a user's file ("KANZI"-padded to 20 characters).
QString MakeUserFileName(const QString& userName);
// UserPath + MakeUserFileName + ".snb".
QString UserFilePath(const QString& userName);
// Whether every file the program keeps for this user can be named: the user
// file and its lock (the scrambled name is two characters per character of
// the user name) and the settings file with its lock, each within the 255
// bytes a file name may have.
bool UserNameFitsFileNames(const QString& userName);

// Every change of a user file is made under the learner's lock
// (users/UserFileLock.h) and written whole (common/FileWriter.h): a failed
// write leaves the file as it was and is never reported as saved.

// Writes a new user file (name line, hashed password line) in one step that
// fails when anything already has its name: FileError with
// FileProblem::Exists, or Link for a link planted there. Throws FileError
// when it cannot be written, or its lock be had.
void CreateUserFile(const QString& userName, const QString& password);
// Throws AppError when the file cannot be read or decoded or has fewer than
// two lines.
bool CheckPassword(const QString& userName, const QString& password);
// Throws like CheckPassword, or when the file cannot be written or its lock
// be had.
void ChangePassword(const QString& userName, const QString& newPassword);

// NotSaved: the file is intact but the record could not go into it (a full
// disk, a read-only folder, the lock held elsewhere and the learner did not
// try again, a file that is a link, a pipe or too large, a file a network
// client would not show whole).
// FileMissing: there is no user file in UserPath; the window lets the
// learner mend the folder setting (the settings dialog).
// Whatever the outcome, a record that did not go into the file is held
// (users/HeldSeiseki.h, else in memory) and added at the next save or logon.
enum class AddSeisekiOutcome { Saved, FileMissing, FileDamaged, NotSaved };
// Appends one result record (rate, correct, questions, frequency, level code,
// today's date), with every result held before it. The file work runs off
// the window thread (common/OffThread.h): the window repaints while another
// seat holds the lock. Shows the message of every outcome but Saved (a
// hold is told once until a save succeeds), and while the lock is held
// elsewhere asks whether to try again, unless the program is ending. It
// opens no window: what follows a missing file is the caller's to decide.
AddSeisekiOutcome AddSeiseki(const QString& userName, int seikaiCount, int mondaiKazu,
                             const QString& hindo, const QString& level);
// Window-free and silent: appends record lines (MakeSeisekiRecord) after
// every result held before them, as AddSeiseki does; what the user file
// cannot take is held (the file of held results, else memory), and the
// outcome says so. Runs off the window thread; never asks to try again.
AddSeisekiOutcome KeepSeisekiRecords(const QString& userName, QStringList records, int waitMs = FileLock::WaitMs);
// Tells the learner, once a run, when a lock of theirs turned out not to be
// this copy's to the end (FileLock::NotKeptCount: a network client whose
// exclusive create is not exclusive between two computers): the folder
// cannot keep two seats' saves apart. AddSeiseki calls it; so does every
// other save that a window waits for.
void TellIfLocksNotKept();
// Adds the results held for the user to the user file (at logon, and
// before the program ends), waiting at most `waitMs` for the lock; says
// nothing. Gives how many results are still held only in memory, which
// the end of the program would lose.
int FlushHeldSeiseki(const QString& userName, int waitMs = FileLock::WaitMs);
// How many results of the user are held in memory only.
int HeldSeisekiCount(const QString& userName);
// How many reads of a user file, for a change, were cut short and made again.
int CutUserFileReadCount();
// Loaded, or the file is missing from UserPath (the window lets the learner
// mend the folder setting), or it cannot be decoded.
enum class LoadSeisekiOutcome { Loaded, FileMissing, FileDamaged };
// The whole plain text of the file (every line followed by CR LF), or an
// empty text after showing the message for a missing or damaged file; what
// happened goes to `outcome` when one is given. A file that exists but
// cannot be read throws FileError.
QString LoadSeiseki(const QString& userName, LoadSeisekiOutcome* outcome = nullptr);
// The plain lines of the user file at `path` (name, password line, records),
// read as every reader of user files reads them and without a message or a
// lock: nothing in the folder changes. Throws FileError when the file cannot
// be read and AppError when it does not decode or has no line.
QStringList ReadUserFileLines(const QString& path);
// Keeps the name and password lines and drops every record; throws AppError
// when the file cannot be read, decoded or written, or its lock be had.
void DeleteSeiseki(const QString& userName);
