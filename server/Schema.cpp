// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/Schema.h"
#include "server/PgConnection.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The ":/" prefix makes this a path into the program's Qt resources, not the disk.
const QString kFolder = QStringLiteral(":/hotaru/server/sql");

// Upgrades of one database wait for each other (an arbitrary key of the
// program's own).
constexpr const char* kUpgradeLock = "7034201311";

} // namespace

std::vector<TSchemaFile> SchemaFiles()
{
    // "001_schema.sql" gives version 1 and the name "001_schema". Other names are passed over.
    static const QRegularExpression numbered(QStringLiteral("^(\\d{3})_[a-z_]+\\.sql$"));
    std::vector<TSchemaFile> files;
    // Sorting by name sorts by number only because each number has three digits.
    QStringList names = QDir(kFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (!m.hasMatch())
            continue;
        QFile file(kFolder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.push_back({m.captured(1).toInt(), name.chopped(4), file.readAll()});
    }
    return files;
}

int SchemaVersion()
{
    const std::vector<TSchemaFile> files = SchemaFiles();
    return files.empty() ? 0 : files.back().Version;
}

int InstalledSchemaVersion(TPgConnection& connection, int timeoutMs)
{
    // A statement naming a table that is not there fails as a whole: ask first.
    if (!connection.Exec("SELECT to_regclass('hotaru.schema_version') IS NOT NULL", {}, timeoutMs).boolean(0, 0))
        return 0;
    // An empty table has a NULL maximum, hence the coalesce.
    return int(connection.Exec("SELECT coalesce(max(version), 0) FROM hotaru.schema_version", {}, timeoutMs)
                   .integer(0, 0));
}

QStringList UpgradeSchema(TPgConnection& connection, int timeoutMs)
{
    QStringList applied;
    // The lock belongs to the session, so it spans the files' separate transactions. The version
    // must be read after it: whoever waited then sees what the other has applied.
    connection.Exec("SELECT pg_advisory_lock($1)", {kUpgradeLock}, timeoutMs);
    try {
        const int installed = InstalledSchemaVersion(connection, timeoutMs);
        for (const TSchemaFile& file : SchemaFiles()) {
            if (file.Version <= installed)
                continue;
            // Nothing here records the version; the file's own SQL has to, or it would run again
            // next time.
            connection.ExecScript(file.Sql, timeoutMs);
            applied.append(file.Name);
        }
    } catch (...) {
        // On a closed connection there is nothing to unlock: the server frees the lock with the
        // session.
        if (!connection.broken())
            connection.Exec("SELECT pg_advisory_unlock($1)", {kUpgradeLock}, timeoutMs);
        throw;
    }
    connection.Exec("SELECT pg_advisory_unlock($1)", {kUpgradeLock}, timeoutMs);
    return applied;
}
