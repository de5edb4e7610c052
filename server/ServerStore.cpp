// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ServerStore.h"
#include "server/PgConnection.h"
#include "server/Schema.h"
#include "server/ServerJournal.h"
#include "server/ServerRows.h"
#include "server/ServerTexts.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QThread>

namespace {

// Carries out store calls on a PostgreSQL server for one logged-on user. Calls that reach the
// server run inside reply, which turns thrown errors into an outcome, and mostly get their
// connection from onConnection, which can log on afresh with the remembered name and password.
// logOn fills that shared state and LogOff empties it, so a logon comes first except for asking
// whether a name exists and for creating a user. Sets go to a journal, or to memory when the
// journal fails, and sendWaitingSets passes both on to the server.
TStoreOutcome outcomeOf(TServerProblem problem)
{
    switch (problem) {
    case TServerProblem::Unreachable:
    case TServerProblem::TimedOut:
    case TServerProblem::Lost:
        return TStoreOutcome::Unreachable;
    case TServerProblem::WrongPassword:
        return TStoreOutcome::WrongPassword;
    case TServerProblem::NotAllowed:
        return TStoreOutcome::NotAllowed;
    // There is no default case: these two, and a value not listed here, end in Failed below.
    case TServerProblem::NotSetUp:
    case TServerProblem::Rejected:
        break;
    }
    return TStoreOutcome::Failed;
}

// A store call may wait for the network: never on the window thread.
void refuseWindowThread()
{
    // The class is asked for by name, so this file needs no header of Qt's GUI module. A program
    // with a plain QCoreApplication, or with no application object, may call from its main thread.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->inherits("QGuiApplication") && QThread::currentThread() == app->thread())
        throw AppError(ServerText::OnWindowThread);
}

// What a store call gives: its value, or the outcome of what failed.
template <class F>
auto reply(F&& f) -> TStoreReply<decltype(f())>
{
    using T = decltype(f());
    // The thread check stands inside the try, so a call from the window thread comes back as
    // Failed with a message instead of an exception. T must be default-constructible for the
    // failure replies; calls with nothing to give use TNothing for that reason.
    try {
        refuseWindowThread();
        return TStoreReply<T>{TStoreOutcome::Done, f(), QString()};
    } catch (const ServerError& e) {
        // A ServerError has a problem to choose the outcome by; an AppError, caught below, has
        // none and becomes Failed.
        return TStoreReply<T>{outcomeOf(e.problem()), T{}, e.message()};
    } catch (const AppError& e) {
        return TStoreReply<T>{TStoreOutcome::Failed, T{}, e.message()};
    }
}

// For refusals settled before any work is done: no exception, no connection, and no check of the
// thread.
template <class T>
TStoreReply<T> refusal(TStoreOutcome outcome, const QString& reason = QString())
{
    return TStoreReply<T>{outcome, T{}, reason};
}

ServerError notLoggedOn()
{
    // Uses the problem NotAllowed, so through reply it gives the same outcome as the early
    // refusals of calls made without a logon.
    return ServerError(TServerProblem::NotAllowed, ServerText::NotAllowed.arg(QStringLiteral("no logon")));
}

} // namespace

// Connects to nothing; the first connection is made by a logon or by a call that uses the
// registration role.
TServerStore::TServerStore(TServerSettings server, QString journalFolder, QString seat, TStoreTimeouts timeouts)
    : FServer(std::move(server)), FJournalFolder(std::move(journalFolder)), FSeat(std::move(seat)),
      FTimeouts(timeouts)
{
}

TServerStore::~TServerStore() = default;

QString TServerStore::RoleOf(const QString& userName) const
{
    // Roles carry the database name in front: database "school" and user "anna" give
    // "school/anna". userNameOf undoes this, so the two must change together.
    return FServer.Database + u'/' + userName;
}

QString TServerStore::userNameOf(const QString& role) const
{
    // With database "school" the prefix is "school/", 7 characters, and "school/anna" gives
    // "anna". A role without the prefix, an empty one included, comes back unchanged.
    const QString prefix = FServer.Database + u'/';
    return role.startsWith(prefix) ? role.mid(prefix.size()) : role;
}

QString TServerStore::JournalPath() const
{
    // Without a user there is no journal. The path is made from server, database and user
    // together, so it has to be asked for while FUserName is set.
    if (FUserName.isEmpty())
        return QString();
    return ServerJournalPath(FJournalFolder, FServer.Host, FServer.Port, FServer.Database, FUserName);
}

TPgLogin TServerStore::loginAs(const QString& role, const QString& password) const
{
    // Only role and password vary; the same server settings serve the logged-on user, the
    // registration role and the check of a current password.
    TPgLogin login;
    login.Host = FServer.Host;
    login.Port = FServer.Port;
    login.Database = FServer.Database;
    login.TlsMode = FServer.TlsMode;
    login.CaFile = FServer.CaFile;
    login.Role = role;
    login.Password = password;
    return login;
}

TPgConnection& TServerStore::connected()
{
    // An empty FUserName is what "not logged on" means throughout the store; calls that don't test
    // it themselves are stopped here.
    if (FUserName.isEmpty())
        throw notLoggedOn();
    // FPassword is kept after the logon for this: a dropped or broken connection is replaced
    // without asking the user again.
    if (!FConn || FConn->broken())
        FConn = std::make_unique<TPgConnection>(loginAs(RoleOf(FUserName), FPassword), FTimeouts.CallMs,
                                                FTimeouts.CallMs);
    return *FConn;
}

// Runs `f` on the logged-on user's connection. A connection kept from
// before that turns out broken (the server restarted since) is made anew
// and `f` run once more: every statement of the store may run twice.
template <class F>
auto TServerStore::onConnection(F&& f) -> decltype(f(std::declval<TPgConnection&>()))
{
    // Must be noted before connected() runs, which may replace the connection. Only a connection
    // that already existed earns a second run; when a fresh one is lost, the error goes to the
    // caller.
    const bool kept = FConn && !FConn->broken();
    try {
        return f(connected());
    } catch (const ServerError& e) {
        // Other problems, a timeout among them, are not tried again. The second run below is
        // outside the try, so its error is final.
        if (!kept || e.problem() != TServerProblem::Lost)
            throw;
    }
    FConn.reset();
    return f(connected());
}

// ---- accounts ----------------------------------------------------------------

TStoreReply<bool> TServerStore::UserExists(const QString& userName)
{
    return reply([&] {
        const char* sql = "SELECT hotaru.name_taken($1)";
        // A logged-on user asks on their own connection. Before a logon, as when choosing a name
        // for a new account, the registration role asks on a connection that lasts for this one
        // query.
        if (!FUserName.isEmpty())
            return onConnection([&](TPgConnection& c) { return c.Exec(sql, {PgText(userName)}, FTimeouts.CallMs); })
                .boolean(0, 0);
        TPgConnection registrar(loginAs(FServer.RegistrationRole, FServer.RegistrationPassword), FTimeouts.CallMs,
                                FTimeouts.CallMs);
        return registrar.Exec(sql, {PgText(userName)}, FTimeouts.CallMs).boolean(0, 0);
    });
}

TLogonInfo TServerStore::logOn(const QString& userName, const QString& password)
{
    // Starting from a logged-off state means that a wrong password or an outdated schema leaves
    // nobody logged on, not the previous user.
    LogOff();
    auto conn = std::make_unique<TPgConnection>(loginAs(RoleOf(userName), password), FTimeouts.CallMs,
                                                FTimeouts.CallMs);
    // An older schema is refused before any of the store's tables is read; a newer one is
    // accepted.
    const int version = InstalledSchemaVersion(*conn, FTimeouts.CallMs);
    if (version < SchemaVersion())
        throw ServerError(TServerProblem::NotSetUp,
                          ServerText::NotSetUp.arg(QStringLiteral("hotaru.schema_version %1").arg(version)));
    // coalesce turns a missing learners row into false, so a role that is not a learner still
    // gives one row with both columns.
    const TPgRows rows = conn->Exec(
        "SELECT coalesce((SELECT must_change_password FROM hotaru.learners WHERE role_name = current_user), false),"
        " hotaru.is_teacher()",
        {}, FTimeouts.CallMs);
    // The members are set only after the checks passed, and before the sending: sendWaitingSets
    // needs FUserName for the journal's path and FConn for the server.
    FConn = std::move(conn);
    FUserName = userName;
    FPassword = password;
    TLogonInfo info;
    info.MustChangePassword = rows.boolean(0, 0);
    info.Teacher = FTeacher = rows.boolean(0, 1);
    const TSent sent = sendWaitingSets();
    info.SetsSent = int(sent.Ids.size());
    info.SetsKept = sent.Kept;
    return info;
}

TStoreReply<TLogonInfo> TServerStore::LogOn(const QString& userName, const QString& password)
{
    // Answered without asking the server. An empty name must not get through, since an empty
    // FUserName stands for no logon.
    if (userName.isEmpty() || password.isEmpty())
        return refusal<TLogonInfo>(TStoreOutcome::WrongPassword, ServerText::WrongPassword);
    return reply([&] { return logOn(userName, password); });
}

void TServerStore::LogOff()
{
    FConn.reset();
    FUserName.clear();
    FTeacher = false;
    // Overwritten before it is cleared, as clearing alone does not wipe the characters.
    FPassword.fill(u'\0');
    FPassword.clear();
    // Sets held only in memory belong to the user who leaves; kept, they would be sent under the
    // next user's logon.
    FUnjournaled.clear();
}

TStoreReply<TLogonInfo> TServerStore::CreateUser(const QString& userName, const QString& password)
{
    if (password.isEmpty())
        return refusal<TLogonInfo>(TStoreOutcome::PasswordInvalid);
    // Declared outside the lambda because the server's word is needed after reply has returned: a
    // name that is taken is an ordinary answer, not an exception.
    QString outcome;
    TStoreReply<TLogonInfo> r = reply([&] {
        TPgConnection registrar(loginAs(FServer.RegistrationRole, FServer.RegistrationPassword), FTimeouts.CallMs,
                                FTimeouts.CallMs);
        // The statement carries a verifier made from the password and the full role name, not the
        // password itself.
        const QByteArray verifier = registrar.PasswordVerifier(password, RoleOf(userName));
        outcome = registrar.Exec("SELECT hotaru.register($1, $2)", {PgText(userName), verifier}, FTimeouts.CallMs)
                      .text(0, 0);
        // A new account is logged on at once. For other answers the empty TLogonInfo only fills
        // the reply, which is replaced by a refusal below.
        return outcome == u"registered" ? logOn(userName, password) : TLogonInfo();
    });
    // An error or a finished registration goes out as it is; the lines below see only a
    // registration the server answered with another word.
    if (!r.ok() || outcome == u"registered")
        return r;
    if (outcome == u"taken")
        return refusal<TLogonInfo>(TStoreOutcome::NameTaken);
    if (outcome == u"bad-password")
        return refusal<TLogonInfo>(TStoreOutcome::PasswordInvalid);
    // Any word not handled above counts as an invalid name.
    return refusal<TLogonInfo>(TStoreOutcome::NameInvalid);
}

TStoreReply<TNothing> TServerStore::ChangePassword(const QString& current, const QString& newPassword)
{
    if (FUserName.isEmpty())
        return refusal<TNothing>(TStoreOutcome::NotAllowed);
    if (newPassword.isEmpty())
        return refusal<TNothing>(TStoreOutcome::PasswordInvalid);
    if (current.isEmpty())
        return refusal<TNothing>(TStoreOutcome::WrongPassword, ServerText::WrongPassword);
    return reply([&] {
        // The current password is checked the one way the server checks it.
        TPgConnection check(loginAs(RoleOf(FUserName), current), FTimeouts.CallMs, FTimeouts.CallMs);
        // Reached only if the logon with the current password succeeded; a wrong one throws in the
        // line before and becomes WrongPassword.
        const QByteArray verifier = check.PasswordVerifier(newPassword, RoleOf(FUserName));
        check.Exec("SELECT hotaru.change_password($1)", {verifier}, FTimeouts.CallMs);
        // Set only after the server took the change, because connected() uses it for the next
        // reconnection.
        FPassword = newPassword;
        return TNothing();
    });
}

TStoreReply<TNothing> TServerStore::ResetPassword(const QString& userName, const QString& newPassword)
{
    if (newPassword.isEmpty())
        return refusal<TNothing>(TStoreOutcome::PasswordInvalid);
    QString outcome;
    TStoreReply<TNothing> r = reply([&] {
        outcome = onConnection([&](TPgConnection& c) {
                      // The verifier is made for the role whose password is reset, not for the one
                      // logged on. It is made inside the lambda, so a second run makes it on the
                      // new connection.
                      const QByteArray verifier = c.PasswordVerifier(newPassword, RoleOf(userName));
                      return c.Exec("SELECT hotaru.reset_password($1, $2)", {PgText(userName), verifier},
                                    FTimeouts.CallMs);
                  }).text(0, 0);
        return TNothing();
    });
    // The call itself went through, but any answer other than "reset" is reported as NotFound.
    if (r.ok() && outcome != u"reset")
        return refusal<TNothing>(TStoreOutcome::NotFound);
    return r;
}

// ---- sets and the journal ------------------------------------------------------

void TServerStore::keepInJournal(const TStoreSet& set)
{
    try {
        // A failure is not passed on: the set waits in FUnjournaled, which SaveSet looks at to
        // tell whether the journal has it.
        KeepSetInJournal(JournalPath(), set);
    } catch (const AppError&) {
        FUnjournaled.push_back(set);
        return;
    }
}

void TServerStore::sendSets(const std::vector<TStoreSet>& sets)
{
    // All sets travel in one statement, so they are saved together or not at all. A second run is
    // harmless, since a set sent again adds nothing.
    onConnection([&](TPgConnection& c) { return c.Exec(SaveSetsSql, SaveSetsParams(sets), FTimeouts.CallMs); });
}

// Sends what the journal and the memory hold, in one transaction. Sets the
// server refuses (it never should) are tried one by one, so that one
// cannot hold back the others; those stay in the journal.
TServerStore::TSent TServerStore::sendWaitingSets()
{
    std::vector<TStoreSet> sets;
    try {
        sets = ReadJournal(JournalPath()).Sets;
    } catch (const AppError&) {
        // A journal that cannot be read keeps nothing from being sent.
    }
    // The sets in memory come after those of the journal and are sent even if the journal could
    // not be read.
    sets.insert(sets.end(), FUnjournaled.begin(), FUnjournaled.end());
    TSent sent;
    const auto dropSent = [this, &sent] {
        try {
            DropSentSets(JournalPath(), sent.Ids);
        } catch (const AppError&) {
            // Left in the journal, they are sent again: the ids keep them once.
        }
    };
    if (sets.empty()) {
        // A journal left holding only a set a kill cut, or damaged lines.
        if (QFileInfo::exists(JournalPath()))
            dropSent();
        return sent;
    }
    try {
        sendSets(sets);
        for (const TStoreSet& s : sets)
            sent.Ids.insert(s.Id);
    } catch (const ServerError& e) {
        // Only a refusal of the content is worth splitting up. With any other problem nothing has
        // been removed yet, so journal and memory still hold the sets for the next try.
        if (e.problem() != TServerProblem::Rejected)
            throw;
        for (const TStoreSet& s : sets) {
            try {
                sendSets({s});
                sent.Ids.insert(s.Id);
            } catch (const ServerError& one) {
                // If the connection fails midway, sets already accepted stay in the journal too;
                // sending them again adds nothing.
                if (one.problem() != TServerProblem::Rejected)
                    throw;
            }
        }
    }
    // Refused sets that were only in memory stay there, and the next SaveSet tries again to
    // journal them.
    std::erase_if(FUnjournaled, [&sent](const TStoreSet& s) { return sent.Ids.contains(s.Id); });
    dropSent();
    // With three sets waiting and one refused, Ids holds 2 and Kept is 3 - 2 = 1.
    sent.Kept = int(sets.size()) - int(sent.Ids.size());
    return sent;
}

TStoreReply<TSaveOutcome> TServerStore::SaveSet(const TStoreSet& set)
{
    if (FUserName.isEmpty())
        return refusal<TSaveOutcome>(TStoreOutcome::NotAllowed);
    return reply([&] {
        // Sets the journal could not take before go into it first.
        std::vector<TStoreSet> waiting;
        // Emptied by the swap first, because keepInJournal appends to FUnjournaled when it fails
        // and would otherwise change the list being walked.
        waiting.swap(FUnjournaled);
        for (const TStoreSet& s : waiting)
            keepInJournal(s);
        keepInJournal(set);
        // Worked out before sending, as sendWaitingSets removes sent sets from FUnjournaled.
        const bool journaled = std::none_of(FUnjournaled.begin(), FUnjournaled.end(),
                                            [&set](const TStoreSet& s) { return s.Id == set.Id; });
        const TSaveOutcome notSent = journaled ? TSaveOutcome::Kept : TSaveOutcome::NotKept;
        try {
            // The set's own id decides: others may go through while this one is refused, and the
            // reverse.
            return sendWaitingSets().Ids.contains(set.Id) ? TSaveOutcome::Sent : notSent;
        } catch (const ServerError&) {
            // A server that cannot be reached is no failure of the call. The reply is Done, and
            // its value says whether the set is at least in the journal.
            return notSent;
        }
    });
}

TStoreReply<int> TServerStore::SendJournal()
{
    if (FUserName.isEmpty())
        return refusal<int>(TStoreOutcome::NotAllowed);
    // Unlike in SaveSet, a server error reaches the reply here, so the caller learns why nothing
    // could be sent.
    return reply([&] {
        return int(sendWaitingSets().Ids.size());
    });
}

// ---- results and answers -----------------------------------------------------------

// Whose data the logged-on user may read: their own, and a teacher anyone's.
// (The server's policies decide; this only names the refusal.)
void TServerStore::mayRead(const QString& userName) const
{
    // FTeacher dates from the logon; a role changed since then shows here only after the next one.
    if (FUserName.isEmpty() || (userName != FUserName && !FTeacher))
        throw ServerError(TServerProblem::NotAllowed, ServerText::NotAllowed.arg(userName));
}

TStoreReply<std::vector<TStoreRecord>> TServerStore::LoadSeiseki(const QString& userName)
{
    return reply([&] {
        mayRead(userName);
        return RecordsOf(onConnection([&](TPgConnection& c) {
            return c.Exec(LoadRecordsSql, {PgText(RoleOf(userName))}, FTimeouts.CallMs);
        }));
    });
}

TStoreReply<int> TServerStore::DeleteSeiseki()
{
    return reply([&] {
        return int(onConnection([&](TPgConnection& c) {
                       // Counting over the deleted rows gives exactly one row, with 0 when there
                       // was nothing to delete. The learner is current_user, so no name has to be
                       // passed or checked.
                       return c.Exec("WITH gone AS (DELETE FROM hotaru.results WHERE learner = current_user"
                                     " RETURNING 1) SELECT count(*) FROM gone",
                                     {}, FTimeouts.CallMs);
                   }).integer(0, 0));
    });
}

TStoreReply<TStoreHistory> TServerStore::ReadAnswers(const QString& userName)
{
    return reply([&] {
        mayRead(userName);
        const QByteArray role = PgText(RoleOf(userName));
        // Lives outside the lambda, whose assignments replace both parts whole; a second run
        // leaves nothing of the first behind.
        TStoreHistory history;
        onConnection([&](TPgConnection& c) {
            history.Answers = AnswersOf(c.Exec(LoadAnswersSql, {role}, FTimeouts.ClassMs));
            history.Summary = SummaryOf(c.Exec(LoadSummarySql, {role}, FTimeouts.CallMs),
                                        c.Exec(LoadGroupsSql, {role}, FTimeouts.CallMs),
                                        c.Exec(LoadMemorySql, {role}, FTimeouts.CallMs));
            return 0;
        });
        return history;
    });
}

TStoreReply<int> TServerStore::DeleteAnswers()
{
    return reply([&] {
        return int(onConnection([&](TPgConnection& c) { return c.Exec(DeleteAnswersSql, {}, FTimeouts.CallMs); })
                       .integer(0, 0));
    });
}

// ---- settings -------------------------------------------------------------------

TStoreReply<TStoreSettings> TServerStore::ReadSettings()
{
    return reply([&] {
        TStoreSettings settings;
        onConnection([&](TPgConnection& c) {
            settings = SettingsOf(
                c.Exec("SELECT full_name FROM hotaru.learners WHERE role_name = current_user", {}, FTimeouts.CallMs),
                c.Exec("SELECT section, key, value FROM hotaru.settings WHERE learner = current_user"
                       " ORDER BY section, key",
                       {}, FTimeouts.CallMs));
            return 0;
        });
        return settings;
    });
}

TStoreReply<TNothing> TServerStore::WriteSettings(const TStoreSettings& settings)
{
    return reply([&] {
        onConnection([&](TPgConnection& c) {
            return c.Exec(WriteSettingsSql, {PgText(settings.FullName), SettingsJson(settings.Values)},
                          FTimeouts.CallMs);
        });
        return TNothing();
    });
}

// ---- assignments ------------------------------------------------------------------

TStoreReply<std::vector<TAssignment>> TServerStore::ReadAssignments()
{
    return reply([&] {
        std::vector<TAssignment> all = AssignmentsOf(
            onConnection([&](TPgConnection& c) { return c.Exec(LoadAssignmentsSql, {}, FTimeouts.CallMs); }));
        for (TAssignment& a : all) {
            // The rows name learner and teacher by role, while callers know them by user name.
            // WriteAssignment turns the learner back into a role.
            a.Learner = userNameOf(a.Learner);
            a.SetBy = userNameOf(a.SetBy);
        }
        return all;
    });
}

TStoreReply<TNothing> TServerStore::WriteAssignment(const TAssignment& a)
{
    return reply([&] {
        const TPgRows done = onConnection([&](TPgConnection& c) {
            // An empty learner is passed on as empty; RoleOf would make it the bare prefix, such
            // as "school/", which is no role.
            return c.Exec(WriteAssignmentSql, AssignmentParams(a, a.Learner.isEmpty() ? QString() : RoleOf(a.Learner)),
                          FTimeouts.CallMs);
        });
        // A write held back this way raises no error in the database; the missing row is the only
        // sign of it.
        if (done.rows() == 0) // an update the policies did not let through
            throw ServerError(TServerProblem::NotAllowed, ServerText::NotAllowed.arg(QStringLiteral("assignments")));
        return TNothing();
    });
}

TStoreReply<TNothing> TServerStore::DeleteAssignment(const QUuid& id)
{
    return reply([&] {
        onConnection([&](TPgConnection& c) {
            // The number of deleted rows is not looked at, so an id without a row gives Done as
            // well, as it must when a second run finds the assignment already gone.
            return c.Exec("DELETE FROM hotaru.assignments WHERE id = $1", {UuidParam(id)}, FTimeouts.CallMs);
        });
        return TNothing();
    });
}

// ---- the class ------------------------------------------------------------------------

// Runs `read` on one picture of the class (what is added meanwhile waits
// for the next read), for a teacher only.
template <class F>
auto TServerStore::readClassWith(F&& read) -> decltype(read(std::declval<TPgConnection&>()))
{
    return onConnection([&](TPgConnection& c) {
        // Asked of the server at each read, not taken from FTeacher, and before BEGIN, so that a
        // refusal leaves no transaction open.
        if (!c.Exec("SELECT hotaru.is_teacher()", {}, FTimeouts.CallMs).boolean(0, 0))
            throw ServerError(TServerProblem::NotAllowed, ServerText::NotAllowed.arg(QStringLiteral("class")));
        // At this isolation level all statements up to COMMIT see the same snapshot, so learners,
        // records and answers fit together though they are read one after another.
        c.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", {}, FTimeouts.CallMs);
        try {
            // SET takes no parameters in PostgreSQL, so the number is written into the text. SET
            // LOCAL lasts only until the transaction ends, which leaves the connection's usual
            // limits for later calls.
            c.Exec(QByteArray("SET LOCAL statement_timeout = " + QByteArray::number(FTimeouts.ClassMs)).constData(),
                   {}, FTimeouts.CallMs);
            // The counts of a class are grouped in memory, not in files.
            c.Exec("SET LOCAL work_mem = '64MB'", {}, FTimeouts.CallMs);
            auto members = read(c);
            c.Exec("COMMIT", {}, FTimeouts.CallMs);
            return members;
        } catch (...) {
            // Without the rollback a connection that still works would stay in the failed
            // transaction and refuse later statements. On a broken one there is nothing to roll
            // back, and the rethrown error lets onConnection decide on a second run.
            if (!c.broken())
                c.Exec("ROLLBACK", {}, FTimeouts.CallMs);
            throw;
        }
    });
}

TStoreReply<std::vector<TClassMember>> TServerStore::ReadClass(const TClassPeriods& periods)
{
    return reply([&] {
        return readClassWith([&](TPgConnection& c) {
            // C++ does not fix the order in which these three arguments are evaluated; that does
            // no harm, as they read one snapshot and none depends on another.
            return ClassOf(c.Exec(ClassLearnersSql, {}, FTimeouts.ClassMs), c.Exec(ClassRecordsSql, {}, FTimeouts.ClassMs),
                           c.Exec(ClassAnswersSql, {PgNumber(periods.WeekStart), PgNumber(periods.MonthStart)},
                                  FTimeouts.ClassMs));
        });
    });
}

TStoreReply<std::vector<TClassCounts>> TServerStore::ReadClassCounts(const TClassSpan& span)
{
    return reply([&] {
        return readClassWith([&](TPgConnection& c) {
            // Both bounds 0 mean the whole time; From 0 with To 1000 is still a span. The two
            // statements take different parameters, one against three, so ClassCountsParams has to
            // make the same choice from the same span.
            const bool allTime = span.From == 0 && span.To == 0;
            return ClassCountsOf(c.Exec(ClassCountLearnersSql, {}, FTimeouts.ClassMs),
                                 c.Exec(ClassCountRecordsSql, {}, FTimeouts.ClassMs),
                                 c.Exec(allTime ? ClassCountsAllSql : ClassCountsSpanSql, ClassCountsParams(span),
                                        FTimeouts.ClassMs));
        });
    });
}
