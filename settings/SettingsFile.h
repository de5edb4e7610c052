// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "settings/IniFile.h"

class TSetupBoxes;

// The per-user settings file (docs/settings-file.md).

// The folder where 保存 keeps a logged-on learner's settings file: the
// program's folder where it can be written, as always; else the user folder
// (UserPath), beside the learner's user file, so that the settings follow
// the learner to every seat that shares that folder.
QString IniFolder();

// The settings file 保存 writes for a user: IniFolder() and IniFileName
// (settings/IniFileName.h).
QString IniFilePath(const QString& userName);

// The settings file of a user that ReadIni reads: the one in IniFolder() if
// there is one there, else the one in the other of the two folders (the
// user folder or the program's folder). Empty when neither is there.
QString IniFileToRead(const QString& userName);

// Earlier versions kept the settings of the user names that needed a
// replacement under a name they shared with other user names
// (OldIniFileName). That file is moved to the user's own name once, at a
// logon with the password, when it can only be this user's: the user has
// no settings file of their own yet, and no other user who could have
// written it is registered (`isRegistered`: the user name has a user file).
// A file that another user could have written stays where it is and is
// never read for this user. A failure leaves the file where it is.
void AdoptOldIniFile(const QString& userName, const std::function<bool(const QString&)>& isRegistered);

// Reads the settings file of LogonUserName after a logon. The file is read
// only when its own LoadIniFile key is a non-zero integer; otherwise only
// LoadIniFile becomes false. A missing file, and one that exists but cannot
// be read or decoded, read as an empty file. Numbers outside their range
// are brought to the nearest end of it. MondaiOrderNext is left alone.
void ReadIni();

// Writes the settings file of LogonUserName from the dialog's widgets, plus
// the settings BusyuName and BusyuItiName, as one whole file. An existing
// file keeps its other sections and keys and its encoding; a new one is
// code page 932. A value code page 932 cannot hold makes the file UTF-8
// with a byte-order mark. Changes no setting. Throws AppError, before
// anything is written, for a refused number box, for a guest, and for an
// existing file that cannot be read (it is never overwritten); and when
// the file cannot be written.
void WriteIni(const TSetupBoxes& boxes);

// A user's settings file as ReadIni finds it, whatever its LoadIniFile key
// says; empty when there is none or it cannot be read.
TMemIniFile ReadUserIni(const QString& userName);
// Changes a user's settings file as WriteIni writes it: under its lock, as
// one whole file, keeping its other sections and keys and its encoding.
// Throws AppError as WriteIni does (an unreadable file is never
// overwritten).
void ChangeUserIni(const QString& userName, const std::function<void(TMemIniFile&)>& change);

// Tests, which run with every folder writable, say whether the program's
// folder is to count as writable; nullopt asks the system again.
void SetProgramFolderWritableForTesting(std::optional<bool> writable);
