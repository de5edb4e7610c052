// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TPgConnection;

// The school server's schema: the numbered SQL files of server/sql/, built
// into the program, applied in order; the table hotaru.schema_version
// names those applied (docs/server.md).

struct TSchemaFile {
    int Version = 0;
    QString Name; // "001_schema"
    QByteArray Sql;
};

// Every file, in the order of their numbers.
std::vector<TSchemaFile> SchemaFiles();

// The version this program needs: that of its last file.
int SchemaVersion();

// The highest version applied to the database; 0 when it has no schema.
int InstalledSchemaVersion(TPgConnection& connection, int timeoutMs);

// Applies the files above the installed version, each in a transaction of
// its own, one administrator at a time; gives the names of those applied.
// Throws ServerError; a file that fails leaves the versions before it.
QStringList UpgradeSchema(TPgConnection& connection, int timeoutMs);
