// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ServerAdmin.h"
#include "server/PgConnection.h"
#include "server/Schema.h"
#include "server/ServerTexts.h"

namespace {

// Sets up or upgrades a school's database from an administrator's terminal and reports through the
// console callbacks. RunInitServer takes the installation's settings from ServerSettingsForCommand
// and hands them to InitServer, which connects, makes the database if the server does not have it,
// applies the schema and then deals with the registration role's password. The schema has to come
// before the role, because the rights granted are those of the schema's own role. Statements that
// name a database or role are first built by the server's format() and then run as a second
// statement.
constexpr int kAdminMs = 10000;
constexpr int kSchemaMs = 120000;

// With an empty password this makes the first, unprompted attempt of ConnectAsAdministrator; with
// the typed one it makes the second.
TPgLogin adminLogin(const TServerSettings& server, const QString& database, const QString& password)
{
    TPgLogin login;
    login.Host = server.Host;
    login.Port = server.Port;
    login.Database = database;
    login.TlsMode = server.TlsMode;
    login.CaFile = server.CaFile;
    login.Password = password;
    login.Administrator = true;
    return login;
}

// Makes the database, named by the server's own quoting.
void createDatabase(const TServerSettings& server, const TAdminConsole& console)
{
    // CREATE DATABASE needs a connection to a database that already exists, hence "postgres".
    std::unique_ptr<TPgConnection> maintenance = ConnectAsAdministrator(server, QStringLiteral("postgres"), console);
    const QString sql = maintenance->Exec("SELECT format('CREATE DATABASE %I', $1::text)", {PgText(server.Database)},
                                          kAdminMs)
                            .text(0, 0);
    maintenance->Exec(sql.toUtf8().constData(), {}, kSchemaMs);
}

void setPassword(TPgConnection& admin, const QString& role, const QString& password)
{
    // The ALTER ROLE text carries the verifier computed here in place of the password as typed. %L
    // quotes it as a literal, since this statement takes no parameters either.
    const QByteArray verifier = admin.PasswordVerifier(password, role);
    const QString sql =
        admin.Exec("SELECT format('ALTER ROLE %I PASSWORD %L', $1::text, $2::text)", {PgText(role), verifier}, kAdminMs)
            .text(0, 0);
    admin.Exec(sql.toUtf8().constData(), {}, kAdminMs);
}

// The registration role of the installation file: the schema's own, or
// another role that the administrator made, which then gets its rights.
void grantRegistration(TPgConnection& admin, const TServerSettings& server)
{
    // For a database named school the schema's own role is "school:registrar". Any other role
    // becomes a member of it and gets its rights that way; PostgreSQL refuses to make a role a
    // member of itself, so the own role returns early.
    const QString own = server.Database + QStringLiteral(":registrar");
    if (server.RegistrationRole == own)
        return;
    const QString sql = admin.Exec("SELECT format('GRANT %I TO %I', $1::text, $2::text)",
                                   {PgText(own), PgText(server.RegistrationRole)}, kAdminMs)
                            .text(0, 0);
    admin.Exec(sql.toUtf8().constData(), {}, kAdminMs);
}

// Gives the password only when both readings agree. An empty first line or the end of the input
// counts as declining and passes without a message; a mismatch is told. In each of these cases
// InitServer leaves the role's password as it was.
std::optional<QString> askTwice(const TAdminConsole& console, const QString& role)
{
    const std::optional<QString> first = console.ReadSecret(ServerText::InitAskRegistrar.arg(role));
    if (!first || first->isEmpty())
        return std::nullopt;
    const std::optional<QString> again = console.ReadSecret(ServerText::InitAskRegistrarAgain);
    if (!again || *again != *first) {
        console.Say(ServerText::InitRegistrarMismatch);
        return std::nullopt;
    }
    return first;
}

} // namespace

std::unique_ptr<TPgConnection> ConnectAsAdministrator(const TServerSettings& server, const QString& database,
                                                      const TAdminConsole& console)
{
    try {
        return std::make_unique<TPgConnection>(adminLogin(server, database, QString()), kAdminMs, kSchemaMs);
    } catch (const ServerError& e) {
        // Only a refused password leads to the prompt. Other failures, such as a missing database,
        // must reach the caller unchanged, because InitServer looks at their SQL state.
        if (e.problem() != TServerProblem::WrongPassword)
            throw;
    }
    const QString user = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    const std::optional<QString> password = console.ReadSecret(ServerText::AskAdminPassword.arg(user));
    if (!password)
        throw ServerError(TServerProblem::WrongPassword, ServerText::WrongPassword);
    // There is no third attempt: a wrong typed password is thrown to the caller.
    return std::make_unique<TPgConnection>(adminLogin(server, database, *password), kAdminMs, kSchemaMs);
}

TInitOutcome InitServer(const TServerSettings& server, const TAdminConsole& console)
{
    TInitOutcome outcome;
    console.Say(ServerText::InitConnecting.arg(server.Host, server.Database));
    std::unique_ptr<TPgConnection> admin;
    try {
        admin = ConnectAsAdministrator(server, server.Database, console);
    } catch (const ServerError& e) {
        // A missing database is the one failure mended here. The connection is then made anew, so
        // the administrator may be asked for the password again for each connection.
        if (e.sqlState() != u"3D000") // no such database
            throw;
        createDatabase(server, console);
        outcome.CreatedDatabase = true;
        console.Say(ServerText::InitCreatedDatabase.arg(server.Database));
        admin = ConnectAsAdministrator(server, server.Database, console);
    }
    // Read before the upgrade, since afterwards a new schema could no longer be told from an old
    // one. Zero means that none was installed.
    const int before = InstalledSchemaVersion(*admin, kAdminMs);
    outcome.Applied = UpgradeSchema(*admin, kSchemaMs);
    for (const QString& name : outcome.Applied)
        console.Say(ServerText::InitApplied.arg(name));
    outcome.Version = InstalledSchemaVersion(*admin, kAdminMs);
    if (outcome.Applied.isEmpty())
        console.Say(ServerText::InitUpToDate.arg(server.Database).arg(outcome.Version));
    if (outcome.Version > SchemaVersion())
        console.Say(ServerText::TooNew.arg(outcome.Version));

    std::optional<QString> password;
    // A password in the installation file is set again at each run, while the prompt appears only
    // for a new schema. Running the command again without one therefore keeps the existing
    // password.
    if (!server.RegistrationPassword.isEmpty())
        password = server.RegistrationPassword;
    else if (before == 0) {
        console.Say(ServerText::InitNoRegistrarPassword);
        password = askTwice(console, server.RegistrationRole);
    }
    if (password) {
        // The grant comes first, so if it fails the role's password has not been changed.
        grantRegistration(*admin, server);
        setPassword(*admin, server.RegistrationRole, *password);
        outcome.RegistrarPasswordSet = true;
        console.Say(ServerText::InitRegistrarSet.arg(server.RegistrationRole));
    }
    return outcome;
}

// Each empty result has already been explained on the console, so callers just stop, as
// RunInitServer does with exit code 1.
std::optional<TServerSettings> ServerSettingsForCommand(const TAdminConsole& console)
{
    try {
        const std::optional<TServerSettings> server = ServerSettings();
        if (!server) {
            console.Say(ServerText::NoServerSection.arg(InstallSettingsPath()));
            return std::nullopt;
        }
        if (!server->Problem.isEmpty()) {
            console.Say(ServerText::BadServerSection.arg(InstallSettingsPath(), server->Problem));
            return std::nullopt;
        }
        return server;
    } catch (const AppError& e) {
        console.Say(ServerText::Failed.arg(e.message()));
        return std::nullopt;
    }
}

int RunInitServer(const TAdminConsole& console)
{
    const std::optional<TServerSettings> server = ServerSettingsForCommand(console);
    if (!server)
        return 1;
    try {
        InitServer(*server, console);
        return 0;
    } catch (const AppError& e) {
        console.Say(ServerText::Failed.arg(e.message()));
        return 1;
    }
}
