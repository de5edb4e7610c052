// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/AppError.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QDeadlineTimer;
struct pg_conn;
struct pg_result;

// One connection to the school's PostgreSQL server, through libpq, with a
// time limit on every step: connecting, and each statement. Nothing here
// waits longer than it is told, whatever the network does; a call that
// runs out of time drops the connection (the server rolls back what it had
// not committed). A connection is used by one thread at a time.

// Why a call to the server did not do what it was asked.
enum class TServerProblem {
    Unreachable,   // no connection: the server is down, the network gone, the name unknown
    TimedOut,      // no answer within the call's time: whether it was done is not known
    Lost,          // the connection broke during the call: whether it was done is not known
    WrongPassword, // the server refused the password (or knows no role of that name)
    NotAllowed,    // the role may not do that (a privilege, a policy, the server's access rules)
    NotSetUp,      // no such database, or its schema is missing or older than this program
    Rejected,      // the server refused the statement (a check, bad data)
};

class ServerError : public AppError {
public:
    ServerError(TServerProblem problem, const QString& message, QString sqlState = QString());
    TServerProblem problem() const { return FProblem; }
    // The server's SQLSTATE, when it gave one.
    const QString& sqlState() const { return FSqlState; }

private:
    TServerProblem FProblem;
    QString FSqlState;
};

// Where and as whom to connect.
struct TPgLogin {
    QString Host;     // a host name or address, or a socket folder ("/…")
    int Port = 5432;
    QString Database;
    QString TlsMode;  // libpq's sslmode
    QString CaFile;   // libpq's sslrootcert; empty: libpq's own
    QString Role;
    QString Password; // held in memory only
    // The administrator's own connection (setting the server up, bringing a
    // folder in): PGHOST, PGPORT and PGUSER, when set, stand for the host,
    // the port and the role, a missing password comes from ~/.pgpass, and
    // any way of logging on the server offers is taken. A learner's
    // connection takes nothing from the environment and logs on with its
    // password only (never in the clear where libpq can refuse that).
    bool Administrator = false;
};

// The rows a statement gave, as text.
class TPgRows {
public:
    TPgRows() = default;
    explicit TPgRows(pg_result* result);
    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    qint64 integer(int row, int column) const; // 0 for NULL
    bool boolean(int row, int column) const;   // PostgreSQL's "t"

private:
    std::shared_ptr<pg_result> FResult;
};

// A statement's parameter: its text, or SQL NULL for a null QByteArray.
using TPgParams = QList<QByteArray>;
inline QByteArray PgText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return bytes.isNull() ? QByteArray("") : bytes; // an empty text is no NULL
}
inline QByteArray PgNumber(qint64 number) { return QByteArray::number(number); }
inline QByteArray PgBool(bool value) { return value ? QByteArrayLiteral("t") : QByteArrayLiteral("f"); }

class TPgConnection {
public:
    // Connects and logs on within `timeoutMs`; statements may run for
    // `statementMs` on the server. Throws ServerError.
    TPgConnection(const TPgLogin& login, int timeoutMs, int statementMs);
    ~TPgConnection();
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    // Runs one statement with its parameters ($1, $2 …, never part of the
    // statement's text) and waits up to `timeoutMs` for its rows. Throws
    // ServerError; after TimedOut or Lost the connection is closed.
    TPgRows Exec(const char* sql, const TPgParams& params, int timeoutMs);
    // Runs a text of several statements (a schema file) as one transaction.
    void ExecScript(const QByteArray& sql, int timeoutMs);

    // The SCRAM-SHA-256 verifier of a password, made here: the server is
    // only ever sent the verifier. Throws ServerError.
    QByteArray PasswordVerifier(const QString& password, const QString& role);

    // Whether the connection is gone (after a failure, or the server's end).
    bool broken() const;
    // The role it is logged on as.
    QString role() const;

private:
    void send(const char* sql, const TPgParams& params);
    void flush(const QDeadlineTimer& deadline);
    TPgRows collect(const QDeadlineTimer& deadline);
    void waitFor(short events, const QDeadlineTimer& deadline);
    [[noreturn]] void fail(TServerProblem problem, const QString& message, const QString& state = QString());

    pg_conn* FConn = nullptr;
};
