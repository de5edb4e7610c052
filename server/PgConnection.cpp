// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/PgConnection.h"
#include "server/ServerTexts.h"
#include "server/SocketWait.h"
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <cstring>
#include <vector>

namespace {

// The problem a SQLSTATE names; `connecting`: it came before the logon
// was done, so nothing can have been half done.
TServerProblem problemOf(const QString& state, bool connecting)
{
    // PostgreSQL's invalid_password. The codes tested here and below don't overlap, so each state
    // meets at most one of the tests.
    if (state == u"28P01")
        return TServerProblem::WrongPassword;
    // 28000 is a logon the server's access rules turn down, 42501 a privilege the role lacks.
    if (state == u"28000" || state == u"42501")
        return TServerProblem::NotAllowed;
    // In order: no such database, schema, table or function. The last two also come from a schema
    // older than the statement expects.
    if (state == u"3D000" || state == u"3F000" || state == u"42P01" || state == u"42883")
        return TServerProblem::NotSetUp;
    // query_canceled, which is what the server raises when the statement_timeout set in connInfoOf
    // runs out.
    if (state == u"57014")
        return TServerProblem::TimedOut;
    // Class 08 is connection trouble, 57P the server shutting down or starting up, 53300 too many
    // connections, 25P03 the idle-in-transaction limit. During a logon nothing was asked yet, so
    // the outcome is plain; afterwards it is unknown.
    if (state.startsWith(u"08") || state.startsWith(u"57P") || state == u"53300" || state == u"25P03")
        return connecting ? TServerProblem::Unreachable : TServerProblem::Lost;
    // An empty state lands here too: a logon that failed before the server answered counts as
    // Unreachable.
    return connecting ? TServerProblem::Unreachable : TServerProblem::Rejected;
}

QString messageOf(TServerProblem problem, const QString& detail)
{
    switch (problem) {
    case TServerProblem::Unreachable:
        return ServerText::Unreachable.arg(detail);
    case TServerProblem::TimedOut:
        return ServerText::TimedOut;
    case TServerProblem::Lost:
        return ServerText::Lost.arg(detail);
    case TServerProblem::WrongPassword:
        return ServerText::WrongPassword;
    case TServerProblem::NotAllowed:
        return ServerText::NotAllowed.arg(detail);
    case TServerProblem::NotSetUp:
        return ServerText::NotSetUp.arg(detail);
    case TServerProblem::Rejected:
        break;
    }
    return ServerText::Rejected.arg(detail);
}

// libpq's message, on one line, without its severity and SQLSTATE.
QString plainMessage(const char* text)
{
    // Lines are joined first, then the head goes: "FATAL:  28P01: password wrong" becomes
    // "password wrong". The severity is matched by length, not by word, because it is translated.
    // Text without such a head passes unchanged.
    QString message = QString::fromUtf8(text).trimmed();
    message.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
    static const QRegularExpression head(QStringLiteral("^[^:]{1,20}:  [0-9A-Z]{5}: "));
    return message.remove(head);
}

// The SQLSTATE of a failed logon: libpq gives no result then, but its
// verbose message names it ("FATAL:  28P01: password authentication …",
// the severity in the server's language).
QString connectionState(const char* text)
{
    // Not tied to the start of the text, so words before the severity do no harm. The two blanks
    // after the colon set the code apart from other colons.
    static const QRegularExpression state(QStringLiteral(":  ([0-9A-Z]{5}): "));
    const QRegularExpressionMatch m = state.match(QString::fromUtf8(text));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Whether this libpq knows the connection keyword (require_auth came with
// libpq 16).
bool libpqKnows(const char* keyword)
{
    // The list is libpq's own allocation and ends with a null keyword. It is null when memory runs
    // out, which the loop reads as "not known".
    PQconninfoOption* options = PQconndefaults();
    bool known = false;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        known = known || std::strcmp(o->keyword, keyword) == 0;
    PQconninfoFree(options);
    return known;
}

// The keywords and values of a connection, kept alive for libpq's call.
class TConnInfo {
public:
    // An empty value is left out, so libpq uses its own default for that keyword. Only the pointer
    // of `key` is kept: pass string literals.
    void add(const char* key, const QString& value)
    {
        if (value.isEmpty())
            return;
        FKeys.push_back(key);
        FValues.push_back(value.toUtf8());
    }
    ~TConnInfo()
    {
        for (QByteArray& v : FValues) // the password too: leave no copy behind
            v.fill('\0');
    }
    std::vector<const char*> keys() const
    {
        std::vector<const char*> k(FKeys);
        k.push_back(nullptr);
        return k;
    }
    std::vector<const char*> values() const
    {
        // The pointers lead into FValues, so they hold only while this object lives and nothing
        // more is added. The closing null must stand at the same index as the one in keys().
        std::vector<const char*> v;
        for (const QByteArray& value : FValues)
            v.push_back(value.constData());
        v.push_back(nullptr);
        return v;
    }

private:
    std::vector<const char*> FKeys;
    std::vector<QByteArray> FValues;
};

// When this is true the keyword is left out altogether, and libpq reads the variable itself. For a
// learner it is false whatever the environment holds.
bool fromEnvironment(const TPgLogin& login, const char* variable)
{
    return login.Administrator && qEnvironmentVariableIsSet(variable);
}

// Turns a login into libpq's keywords. The limits follow from the two times: a timeoutMs of 2500
// gives a connect_timeout of (2500 + 999) / 1000 = 3 seconds, and 500 gives 1, raised to 2. With a
// statementMs of 10000 and that timeoutMs of 2500, a statement or a lock wait ends after 10
// seconds and an idle transaction after 20.
TConnInfo connInfoOf(const TPgLogin& login, int timeoutMs, int statementMs)
{
    TConnInfo info;
    if (!fromEnvironment(login, "PGHOST"))
        info.add("host", login.Host);
    if (!fromEnvironment(login, "PGPORT"))
        info.add("port", QString::number(login.Port));
    info.add("dbname", login.Database);
    if (!fromEnvironment(login, "PGUSER"))
        info.add("user", login.Role);
    info.add("password", login.Password);
    info.add("sslmode", login.TlsMode);
    info.add("sslrootcert", login.CaFile);
    info.add("application_name", QStringLiteral("hotaru"));
    info.add("client_encoding", QStringLiteral("UTF8"));
    // libpq's own limit is whole seconds and at least 2; the poll loop
    // keeps the exact one.
    info.add("connect_timeout", QString::number(std::max(2, (timeoutMs + 999) / 1000)));
    // A network that goes away is noticed by both ends within seconds.
    info.add("keepalives", QStringLiteral("1"));
    // A silent peer is given up after about 5 + 3 × 2 = 11 seconds: the idle time, then three
    // probes two seconds apart.
    info.add("keepalives_idle", QStringLiteral("5"));
    info.add("keepalives_interval", QStringLiteral("2"));
    info.add("keepalives_count", QStringLiteral("3"));
    // Keepalive probes cover an idle line; this covers data that was sent and never acknowledged.
    info.add("tcp_user_timeout", QString::number(timeoutMs));
    // The server gives up a statement, and a transaction left open by a
    // seat that vanished, as the seat gives up waiting.
    info.add("options", QStringLiteral("-c statement_timeout=%1 -c idle_in_transaction_session_timeout=%2"
                                       " -c lock_timeout=%1 -c tcp_keepalives_idle=5"
                                       " -c tcp_keepalives_interval=2 -c tcp_keepalives_count=3")
                            .arg(statementMs)
                            .arg(std::max(statementMs, timeoutMs) * 2));
    if (!login.Administrator) {
        // A learner's password goes only into SCRAM: a server that asks for
        // it in the clear (or a fake one) does not get it.
        static const bool hasRequireAuth = libpqKnows("require_auth");
        // A keyword libpq doesn't know would make the whole connection fail, so it is passed only
        // after libpqKnows has found it.
        if (hasRequireAuth)
            info.add("require_auth", QStringLiteral("scram-sha-256"));
        // Channel binding ties the SCRAM exchange to this TLS session and can't work without TLS.
        // It is asked for only in the modes that also check the server's certificate.
        if (login.TlsMode == u"verify-ca" || login.TlsMode == u"verify-full")
            info.add("channel_binding", QStringLiteral("require"));
    }
    return info;
}

} // namespace

ServerError::ServerError(TServerProblem problem, const QString& message, QString sqlState)
    : AppError(message), FProblem(problem), FSqlState(std::move(sqlState))
{
}

// ---- rows ------------------------------------------------------------------

TPgRows::TPgRows(pg_result* result)
    : FResult(result, PQclear)
{
}

int TPgRows::rows() const
{
    return FResult ? PQntuples(FResult.get()) : 0;
}

int TPgRows::columns() const
{
    return FResult ? PQnfields(FResult.get()) : 0;
}

// Rows made without a result have no values, so each one reads as NULL. The readers below ask here
// first and so never hand libpq a null result.
bool TPgRows::isNull(int row, int column) const
{
    return !FResult || PQgetisnull(FResult.get(), row, column);
}

QString TPgRows::text(int row, int column) const
{
    if (isNull(row, column))
        return QString();
    return QString::fromUtf8(PQgetvalue(FResult.get(), row, column), PQgetlength(FResult.get(), row, column));
}

qint64 TPgRows::integer(int row, int column) const
{
    // A NULL and a stored 0 look the same here; ask isNull() where the difference matters.
    return isNull(row, column) ? 0 : QByteArray(PQgetvalue(FResult.get(), row, column)).toLongLong();
}

bool TPgRows::boolean(int row, int column) const
{
    return !isNull(row, column) && PQgetvalue(FResult.get(), row, column)[0] == 't';
}

// ---- the connection ----------------------------------------------------------

TPgConnection::TPgConnection(const TPgLogin& login, int timeoutMs, int statementMs)
{
    // One deadline for the whole logon: each wait in the loop below uses up part of the same time.
    const QDeadlineTimer deadline(timeoutMs);
    {
        // The block ends the life of `info` as soon as libpq has taken its copies, which wipes the
        // password's bytes before any waiting starts.
        const TConnInfo info = connInfoOf(login, timeoutMs, statementMs);
        // The database's name is a name, never read as a connection string.
        FConn = PQconnectStartParams(info.keys().data(), info.values().data(), 0);
    }
    if (!FConn)
        throw ServerError(TServerProblem::Unreachable, ServerText::Unreachable.arg(QStringLiteral("out of memory")));
    // Must be set before the first poll: connectionState() finds the SQLSTATE only in the verbose
    // form of the message.
    PQsetErrorVerbosity(FConn, PQERRORS_VERBOSE);
    // The server's notices (a shutdown coming) are no business of a window.
    PQsetNoticeProcessor(FConn, [](void*, const char*) {}, nullptr);
    // libpq asks that a fresh connection be treated as if the last poll had said "writing": wait
    // until the socket is writable, then poll.
    PostgresPollingStatusType status =
        PQstatus(FConn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK) {
        if (status == PGRES_POLLING_FAILED) {
            const char* text = PQerrorMessage(FConn);
            // A server that wants a password and was given none.
            const QString state = connectionState(text);
            const TServerProblem problem =
                PQconnectionNeedsPassword(FConn) ? TServerProblem::WrongPassword : problemOf(state, true);
            // The message is built before fail() runs, since `text` belongs to the connection that
            // fail() closes. A constructor that throws gets no destructor call, so that closing is
            // what frees it here.
            fail(problem, messageOf(problem, plainMessage(text)), state);
        }
        // The socket is asked for anew in each round, because libpq may open another one between
        // polls, for instance for the host's next address.
        if (PQsocket(FConn) >= 0)
            waitFor(status == PGRES_POLLING_WRITING ? SocketWritable : SocketReadable, deadline);
        status = PQconnectPoll(FConn);
    }
    // From here on the state and the message come from separate fields of a result, so the verbose
    // form is no longer needed.
    PQsetErrorVerbosity(FConn, PQERRORS_DEFAULT);
    // In nonblocking mode sending a statement only queues it, and flush() does the waiting under
    // its deadline.
    if (PQsetnonblocking(FConn, 1) != 0)
        fail(TServerProblem::Unreachable, ServerText::Unreachable.arg(plainMessage(PQerrorMessage(FConn))));
}

TPgConnection::~TPgConnection()
{
    if (FConn)
        PQfinish(FConn);
}

bool TPgConnection::broken() const
{
    // FConn is null once fail() or collect() has closed it. Otherwise this is libpq's last known
    // status: a break nobody has read from the socket yet doesn't show.
    return !FConn || PQstatus(FConn) != CONNECTION_OK;
}

QString TPgConnection::role() const
{
    // Asked of libpq and not of the login, because PGUSER may have replaced the role given there.
    return FConn ? QString::fromUtf8(PQuser(FConn)) : QString();
}

void TPgConnection::fail(TServerProblem problem, const QString& message, const QString& state)
{
    // The connection is closed when the outcome is unknown or a statement is still under way; kept
    // open, it could hand the old statement's answer to the next one. The message and state are
    // the caller's strings, so closing doesn't touch them.
    if (FConn && (problem == TServerProblem::TimedOut || problem == TServerProblem::Lost
                  || PQstatus(FConn) != CONNECTION_OK || PQtransactionStatus(FConn) == PQTRANS_ACTIVE)) {
        PQfinish(FConn);
        // Null makes broken() true and keeps the destructor from closing a second time.
        FConn = nullptr;
    }
    throw ServerError(problem, message, state);
}

// Waits until the socket can be read or written (`events`), or the
// deadline comes: then the connection is given up.
void TPgConnection::waitFor(short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            // Before the logon is done no statement can have run, so the time running out means
            // Unreachable. Afterwards the statement may or may not have been done, which is what
            // TimedOut says.
            const bool connecting = PQstatus(FConn) != CONNECTION_OK;
            if (connecting)
                fail(TServerProblem::Unreachable, ServerText::Unreachable.arg(ServerText::TimedOut));
            fail(TServerProblem::TimedOut, ServerText::TimedOut);
        }
        // Waits go in slices of at most a second, so 2500 ms left makes 1000, 1000 and 500. A
        // slice that ends without an event or a failure goes round again, and the deadline is read
        // anew.
        std::optional<QString> failure;
        if (WaitForSocket(PQsocket(FConn), events, int(std::min<qint64>(left, 1000)), failure))
            return;
        if (failure)
            fail(TServerProblem::Lost, ServerText::Lost.arg(*failure));
    }
}

void TPgConnection::send(const char* sql, const TPgParams& params)
{
    if (broken())
        throw ServerError(TServerProblem::Lost, ServerText::Lost.arg(QStringLiteral("closed")));
    // These pointers borrow from `params`, which must outlive the call. A null QByteArray becomes
    // SQL NULL, an empty one stays an empty text; PgText() relies on that.
    std::vector<const char*> values;
    values.reserve(size_t(params.size()));
    for (const QByteArray& p : params)
        values.push_back(p.isNull() ? nullptr : p.constData());
    // No types are given, so the server infers them from the statement. The last 0 asks for
    // results as text, the form TPgRows reads.
    if (!PQsendQueryParams(FConn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0))
        fail(TServerProblem::Lost, ServerText::Lost.arg(plainMessage(PQerrorMessage(FConn))));
}

void TPgConnection::flush(const QDeadlineTimer& deadline)
{
    for (;;) {
        // 0 means all is sent, 1 that some is still queued, -1 that sending failed.
        const int r = PQflush(FConn);
        if (r == 0)
            return;
        if (r < 0)
            fail(TServerProblem::Lost, ServerText::Lost.arg(plainMessage(PQerrorMessage(FConn))));
        // Reading is awaited as well: a server that is itself stuck sending takes no more from us
        // until its data is read, and both ends would wait for each other.
        waitFor(SocketWritable | SocketReadable, deadline);
        if (!PQconsumeInput(FConn))
            fail(TServerProblem::Lost, ServerText::Lost.arg(plainMessage(PQerrorMessage(FConn))));
    }
}

TPgRows TPgConnection::collect(const QDeadlineTimer& deadline)
{
    // Reads results until libpq gives none, which it requires before the next statement can be
    // sent. Of several results the last good one and the first error are kept.
    TPgRows rows;
    std::unique_ptr<PGresult, void (*)(PGresult*)> error(nullptr, PQclear);
    for (;;) {
        // PQgetResult would block without a limit while libpq is busy, so the waiting is done
        // here, under the deadline.
        while (PQisBusy(FConn)) {
            waitFor(SocketReadable, deadline);
            if (!PQconsumeInput(FConn))
                fail(TServerProblem::Lost, ServerText::Lost.arg(plainMessage(PQerrorMessage(FConn))));
        }
        PGresult* result = PQgetResult(FConn);
        if (!result)
            break;
        // Each result has one owner from here: `rows`, `error`, or neither, and then it is cleared
        // at once.
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            rows = TPgRows(result);
        else if (!error)
            error.reset(result);
        else
            PQclear(result);
    }
    // Thrown only after all results are read, so a merely rejected statement leaves the connection
    // ready for the next.
    if (error) {
        const QString state = QString::fromLatin1(PQresultErrorField(error.get(), PG_DIAG_SQLSTATE));
        const char* primary = PQresultErrorField(error.get(), PG_DIAG_MESSAGE_PRIMARY);
        const QString detail = plainMessage(primary ? primary : PQresultErrorMessage(error.get()));
        TServerProblem problem = problemOf(state, false);
        // An error libpq makes up itself when the line breaks carries no SQLSTATE and would pass
        // for Rejected; the connection's status tells the two apart.
        if (PQstatus(FConn) != CONNECTION_OK && problem == TServerProblem::Rejected)
            problem = TServerProblem::Lost;
        const QString message = messageOf(problem, detail);
        // The server's own statement timeout closes the connection too, though it still works:
        // callers may count on it being gone after either problem.
        if (problem == TServerProblem::Lost || problem == TServerProblem::TimedOut) {
            PQfinish(FConn);
            FConn = nullptr;
        }
        throw ServerError(problem, message, state);
    }
    // The connection can also end without an error result, and the rows gathered so far are then
    // not to be relied on.
    if (PQstatus(FConn) != CONNECTION_OK)
        fail(TServerProblem::Lost, ServerText::Lost.arg(plainMessage(PQerrorMessage(FConn))));
    return rows;
}

TPgRows TPgConnection::Exec(const char* sql, const TPgParams& params, int timeoutMs)
{
    // One deadline for all three steps: if sending takes 3 of 10 seconds, 7 are left for the
    // answer.
    const QDeadlineTimer deadline(timeoutMs);
    send(sql, params);
    flush(deadline);
    return collect(deadline);
}

void TPgConnection::ExecScript(const QByteArray& sql, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    if (broken())
        throw ServerError(TServerProblem::Lost, ServerText::Lost.arg(QStringLiteral("closed")));
    // The simple protocol runs the statements of one text as one transaction.
    if (!PQsendQuery(FConn, sql.constData()))
        fail(TServerProblem::Lost, ServerText::Lost.arg(plainMessage(PQerrorMessage(FConn))));
    flush(deadline);
    // The rows are dropped; the call is for its throw when any statement of the text failed.
    collect(deadline);
}

QByteArray TPgConnection::PasswordVerifier(const QString& password, const QString& role)
{
    if (broken())
        throw ServerError(TServerProblem::Lost, ServerText::Lost.arg(QStringLiteral("closed")));
    QByteArray plain = password.toUtf8();
    // With the method named, libpq computes this without asking the server. The salt is random, so
    // the same password gives another verifier each time.
    char* verifier = PQencryptPasswordConn(FConn, plain.constData(), role.toUtf8().constData(), "scram-sha-256");
    // Wiped before the check below, so that a failure leaves no copy here either.
    plain.fill('\0');
    if (!verifier)
        throw ServerError(TServerProblem::Rejected, ServerText::NoVerifier.arg(plainMessage(PQerrorMessage(FConn))));
    QByteArray result(verifier);
    PQfreemem(verifier);
    return result;
}
