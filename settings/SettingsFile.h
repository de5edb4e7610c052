// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "settings/SetupValues.h"
#include <QString>

// The per-user settings file.

// The settings file of a user: the program's folder, the user name with
// every character that would leave that folder or is not allowed in a file
// name replaced by "_", then "hotaru.ini".
QString IniFilePath(const QString& userName);

// Reads the settings file of LogonUserName after a logon. The file is read
// only when its own LoadIniFile key is a non-zero integer; otherwise only
// LoadIniFile becomes false. A missing file, and one that exists but cannot
// be read or decoded, read as an empty file. Numbers outside their range
// are brought to the nearest end of it. MondaiOrderNext is left alone.
void ReadIni();

// Writes the settings file of LogonUserName from the dialog's values, plus
// the settings BusyuName and BusyuItiName, as one whole file. An existing
// file keeps its other sections and keys and its encoding; a new one is
// code page 932. A value code page 932 cannot hold makes the file UTF-8
// with a byte-order mark. Changes no setting. Throws AppError, before
// anything is written, for a refused number box, for a guest, and for an
// existing file that cannot be read (it is never overwritten); and when
// the file cannot be written.
void WriteIni(const TSetupValues& values);
