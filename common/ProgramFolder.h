// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The folder of the program's executable file, with its trailing separator.
// The installation file lies here.
QString ExecutableFolder();

// The folder of the installation file, with its trailing separator: the
// system's (SystemInstallFileFolder), or the executable's folder while tests
// point that elsewhere.
QString InstallFileFolder();
// Where the system keeps the installation file (SystemFolders*.cpp, chosen
// by the build): beside the executable on Linux, %ProgramData%\hotaru\ on
// Windows.
QString SystemInstallFileFolder();
// Each user's own folder of this program where the system gives one
// (Windows: %APPDATA%\hotaru\), with its trailing separator; empty where
// the settings' folders stand as they are (Linux).
QString UserDataFolder();

// The program's folder, with its trailing separator: where the per-user
// settings files are kept and where the default data folders of a settings
// file lie. It is the executable's folder unless the start-up named another
// (an installation shared by several users gives each of them a folder of
// their own).
QString ProgramFolder();

// Makes `folder` the program's folder for the rest of the run; an empty
// text goes back to the executable's folder.
void SetProgramFolder(const QString& folder);

// Tests point the executable's folder, and with it the program's folder,
// elsewhere; an empty text goes back to the executable's real folder.
void SetProgramFolderForTesting(const QString& folder);
