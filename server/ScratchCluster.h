// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "server/PgConnection.h"
#include "users/InstallKeys.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL cluster of its own in a temporary folder, for the tests and
// the benchmarks of the school server (and for trying the server out): made
// by initdb as an unprivileged user (root's processes run it as `nobody`),
// with a socket folder of its own and a free loopback port. Everyone logs
// on over TCP with SCRAM-SHA-256; only the cluster's superuser "postgres"
// may use the socket without a password. Stopped and removed at the end;
// one whose process ended without that (a crash) is stopped and removed
// by the next one made.
class TScratchCluster {
public:
    // PostgreSQL's programs (initdb, pg_ctl, psql); empty when PostgreSQL is
    // not installed.
    static QString BinFolder();

    // Makes and starts the cluster; `config` lines are added to its
    // postgresql.conf, and `hostLine` is pg_hba.conf's line for loopback.
    // Throws AppError saying why it could not.
    explicit TScratchCluster(const QStringList& config = {},
                             const QString& hostLine = QStringLiteral("host all all 127.0.0.1/32 scram-sha-256"));
    ~TScratchCluster();
    TScratchCluster(const TScratchCluster&) = delete;
    TScratchCluster& operator=(const TScratchCluster&) = delete;

    // Stops it: `immediate` as a crash does (the next start recovers from
    // the write-ahead log), else as a shutdown does. Throws AppError.
    void Stop(bool immediate);
    void Start();
    // Stops every process of the server where it stands (SIGSTOP), as a
    // server that vanished from the network; Thaw lets them go on.
    void Freeze();
    void Thaw();

    int Port() const { return FPort; }
    QString SocketFolder() const { return FDir.path(); }
    QString LogText() const;

    // The superuser's connection through the socket, to `database`.
    TPgLogin AdminLogin(const QString& database) const;
    // The [Server] section of a seat that reaches `database` over loopback.
    TServerSettings Settings(const QString& database, const QString& registrationPassword) const;
    // Makes a database (as the superuser).
    void CreateDatabase(const QString& database) const;
    // Runs psql as the superuser through the socket; its output, and the
    // exit code in `code`.
    QByteArray Psql(const QString& database, const QStringList& arguments, int* code) const;

private:
    QStringList asServerUser(const QString& program, const QStringList& arguments) const;
    void run(const QString& program, const QStringList& arguments) const;
    QList<qint64> serverProcesses() const;

    QTemporaryDir FDir;
    QString FBin;
    QString FData;
    int FPort = 0;
    bool FRunning = false;
    bool FFrozen = false;
};
