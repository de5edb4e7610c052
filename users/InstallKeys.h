// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The installation-wide settings live in "hotaru-install.ini" beside the
// executable: the scrambling keys and, for an installation shared by
// several users, the program's folder.
//
//   [Keys]
//   ContentKey=morilatvepo
//   NameKey=gaptelromi
//
//   [Folders]
//   ProgramFolder=./
//
// The file is optional and is read like every INI file of the program
// (lines trimmed, names in any letter case, a byte-order mark honoured).
// A key that is absent, empty or holds anything but printable ASCII
// (U+0021 to U+007E) falls back to its default below. A file that exists
// but cannot be read makes every user file operation fail. The
// keys must never change while user files made with them are in use: under
// another NameKey the files are no longer found, under another ContentKey
// their content no longer decodes.
inline constexpr const char* InstallSettingsFileName = "hotaru-install.ini";
inline constexpr const char* DefaultContentKey = "morilatvepo";
inline constexpr const char* DefaultNameKey = "gaptelromi";

// The two keys, read from that file when it holds them, else the defaults.
// Throw AppError when the file exists but cannot be read, and so does every
// user file operation that needs a key.
QString ContentKey();
QString NameKey();

// Reads one key from the installation settings file (read afresh at every
// call, so tests and installers can change it); throws AppError when the
// file exists but cannot be read.
QString ReadInstallKey(const QString& name, const QString& fallback);

// Makes the folder that the installation file names the program's folder,
// where the per-user settings files are kept. A relative folder is taken
// from the current directory: the launcher of a shared installation starts
// the program in the user's own folder. Without one the program's folder
// stays the executable's. Called once at start-up; throws AppError when the
// file exists but cannot be read.
void UseInstalledProgramFolder();
