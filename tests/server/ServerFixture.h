// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "server/PgConnection.h"
#include "server/ScratchCluster.h"
#include "server/ServerAdmin.h"
#include "server/ServerStore.h"
#include <QTemporaryDir>
#include <memory>

// What the server's tests share: one cluster of their own per test
// program, with the school's database set up the way `hotaru
// --init-server` sets it up, and stores, seats and teachers on it.
class TServerFixture {
public:
    // Starts the cluster and sets the database up; false with the reason
    // in `why` when PostgreSQL is not installed (the test is then skipped).
    // Throws AppError when it is installed but does not start.
    bool Start(QString* why, const QStringList& config = {},
               const QString& hostLine = QStringLiteral("host all all 127.0.0.1/32 scram-sha-256"));
    void Stop() { FCluster.reset(); }

    TScratchCluster& Cluster() { return *FCluster; }
    const TServerSettings& Settings() const { return FSettings; }
    static QString Database() { return QStringLiteral("school"); }

    // A store at a seat of its own, with its own journal folder.
    std::unique_ptr<TServerStore> NewStore(const QString& seat = QStringLiteral("seat-1"),
                                           TStoreTimeouts timeouts = {});
    // The superuser's connection to the school's database.
    std::unique_ptr<TPgConnection> Admin();
    // A teacher: a role in <db>:teachers with a password, made by the
    // administrator as docs/server.md says.
    void MakeTeacher(const QString& userName, const QString& password);
    // Logs on as `role` with `password` over loopback, as anyone could.
    std::unique_ptr<TPgConnection> ConnectAs(const QString& role, const QString& password);
    QString RoleOf(const QString& userName) const { return Database() + u'/' + userName; }

    // A console that answers nothing and keeps what it was told.
    static TAdminConsole QuietConsole(QStringList* said = nullptr);

private:
    std::unique_ptr<TScratchCluster> FCluster;
    TServerSettings FSettings;
    QTemporaryDir FJournals;
    int FStores = 0;
};

// A name no other test of the run has used: tests share one database.
QString UniqueName(const QString& stem);
// A password of the learners' alphabet.
QString RandomPassword();

// Starts the fixture in a test's initTestCase: skips the whole test when
// PostgreSQL is not installed, fails it when the cluster does not start.
#define HOTARU_START_SERVER(fixture, ...)                               \
    do {                                                                \
        QString why_;                                                   \
        try {                                                           \
            if (!(fixture).Start(&why_ __VA_OPT__(, ) __VA_ARGS__))     \
                QSKIP(qPrintable(why_));                                \
        } catch (const AppError& e_) {                                  \
            QFAIL(qPrintable(e_.message()));                            \
        }                                                               \
    } while (false)
