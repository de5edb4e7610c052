// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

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
//   [Teacher]
//   PasswordHash=$argon2id$v=19$m=65536,t=2,p=1$...
//
//   [Server]
//   Host=hotaru.school.example
//   Port=5432
//   Database=hotaru
//   TlsMode=verify-full
//   CaFile=/etc/hotaru/school-ca.crt
//   RegistrationRole=hotaru:registrar
//   RegistrationPassword=...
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

// The installation file beside the executable.
QString InstallSettingsPath();

// The teacher's password line ([Teacher] PasswordHash): the hashed password
// (users/Password.h) that opens the class window; empty when none is set.
// Throws AppError when the file exists but cannot be read.
QString TeacherPasswordLine();

// Sets the teacher's password line in the installation file (creating the
// file when there is none) and keeps every other line as it was. Written
// whole through the program's one writer under the file's own lock
// (hotaru-install.ini.lock): whoever may write the file may set it. Throws
// FileError when it cannot be read, written or locked.
void WriteTeacherPasswordLine(const QString& line);

// The text of an INI file with `key` of `section` set to `value`: the
// section's first line for the key is replaced and any later one for it
// dropped (or the key added after the section's last entry, or the section
// added at the end); every other line stays as it is, comments included.
// Names match in any letter case; lines end in CR LF.
QString WithIniValue(const QString& text, const QString& section, const QString& key, const QString& value);

// Makes the folder that the installation file names the program's folder,
// where the per-user settings files are kept. A relative folder is taken
// from the current directory: the launcher of a shared installation starts
// the program in the user's own folder. Without one the program's folder
// stays the executable's. Called once at start-up; throws AppError when the
// file exists but cannot be read.
void UseInstalledProgramFolder();

// The school server ([Server]): where the learners' accounts, results and
// answers are kept instead of the user folder (docs/server.md). Only the
// connection is named here; the learners' passwords are the server's and
// never stand in a file.
struct TServerSettings {
    QString Host;         // a host name or address, or a socket folder ("/…")
    int Port = 5432;
    QString Database = QStringLiteral("hotaru");
    // How the connection is protected (libpq's sslmode): verify-full when a
    // CA file is named, else require; disable only for a socket or a test.
    QString TlsMode;
    QString CaFile;       // the certificate authority that signed the server's certificate
    // The role that may register learners and do nothing else, and its
    // password (every learner who may register needs it, so it opens no data).
    QString RegistrationRole;
    QString RegistrationPassword;
    // What is wrong with the section as written (a missing host, a port or
    // TLS mode that is no such thing); empty when it can be used.
    QString Problem;
};

// The TLS modes a [Server] section may name.
bool IsServerTlsMode(const QString& mode);

// The [Server] section of the installation file; nothing when the file
// has none (or none with a key in it), and then the program keeps its
// learners in the user folder as always. A relative CaFile is taken from
// the installation file's folder. Throws AppError when the file exists
// but cannot be read.
std::optional<TServerSettings> ServerSettings();
