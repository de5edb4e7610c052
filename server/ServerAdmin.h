// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "users/InstallKeys.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TPgConnection;

// What the server's administrator runs from a terminal: `hotaru
// --init-server` sets a school's database up, or brings it up to this
// program's schema (docs/server.md).

// Where an administrator's command talks.
struct TAdminConsole {
    // A line read without showing what is typed; nothing at the end of the input.
    std::function<std::optional<QString>(const QString& prompt)> ReadSecret;
    std::function<void(const QString& text)> Say;   // messages (standard error)
    std::function<void(const QString& line)> Print; // what the command gives (standard output)
};

// Connects as the server's administrator to `database`: PGHOST, PGPORT,
// PGUSER and ~/.pgpass where they are set, else the [Server] section's host
// and port and the system user's name; asks for the password when the
// server wants one. Throws ServerError.
std::unique_ptr<TPgConnection> ConnectAsAdministrator(const TServerSettings& server, const QString& database,
                                                      const TAdminConsole& console);

struct TInitOutcome {
    bool CreatedDatabase = false;
    QStringList Applied;       // the schema files applied now
    int Version = 0;           // the schema's version now
    bool RegistrarPasswordSet = false;
};

// Makes the database when there is none, applies the schema files it
// lacks, and sets the registration role's password: the installation
// file's, else one asked for twice (for a new schema only). Throws
// ServerError or AppError; a file that failed leaves the versions before it.
TInitOutcome InitServer(const TServerSettings& server, const TAdminConsole& console);

// `hotaru --init-server`: InitServer for the installation file's [Server];
// 0 when done, 1 when not (what failed is told).
int RunInitServer(const TAdminConsole& console);

// The [Server] section for an administrator's command, or nothing after
// telling what is wrong with it.
std::optional<TServerSettings> ServerSettingsForCommand(const TAdminConsole& console);
