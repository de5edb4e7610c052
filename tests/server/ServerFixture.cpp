// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerFixture.h"
#include <QDir>
#include <QRandomGenerator>

// Runs a scratch PostgreSQL cluster and hands out stores and connections to its one database.
// Start has to succeed first, because it fills the cluster and the settings that the other methods
// read. Teachers are made through the superuser's connection and can then log on under the role
// name that RoleOf builds.
bool TServerFixture::Start(QString* why, const QStringList& config, const QString& hostLine)
{
    if (TScratchCluster::BinFolder().isEmpty()) {
        *why = QStringLiteral("PostgreSQL is not installed (scripts/setup.sh installs it): the server is not tested");
        return false;
    }
    FCluster = std::make_unique<TScratchCluster>(config, hostLine);
    FCluster->CreateDatabase(Database());
    FSettings = FCluster->Settings(Database(), RandomPassword() + RandomPassword());
    // The administrator's connection: the superuser through the socket.
    qputenv("PGHOST", FCluster->SocketFolder().toUtf8());
    qputenv("PGPORT", QByteArray::number(FCluster->Port()));
    qputenv("PGUSER", "postgres");
    // libpq falls back on the PG variables for what a connection leaves out, so they are set
    // before this call.
    InitServer(FSettings, QuietConsole());
    return true;
}

std::unique_ptr<TServerStore> TServerFixture::NewStore(const QString& seat, TStoreTimeouts timeouts)
{
    // The counter gives two stores at the same seat separate folders: journal-1, then journal-2.
    const QString folder = FJournals.filePath(QStringLiteral("journal-%1").arg(++FStores));
    QDir().mkpath(folder);
    return std::make_unique<TServerStore>(FSettings, folder, seat, timeouts);
}

std::unique_ptr<TPgConnection> TServerFixture::Admin()
{
    return std::make_unique<TPgConnection>(FCluster->AdminLogin(Database()), 10000, 60000);
}

void TServerFixture::MakeTeacher(const QString& userName, const QString& password)
{
    auto admin = Admin();
    const QString role = RoleOf(userName);
    const QString create =
        admin->Exec("SELECT format('CREATE ROLE %I LOGIN IN ROLE %I', $1::text, $2::text)",
                    {PgText(role), PgText(Database() + QStringLiteral(":teachers"))}, 5000)
            .text(0, 0);
    admin->Exec(create.toUtf8().constData(), {}, 5000);
    const QString password_ =
        admin->Exec("SELECT format('ALTER ROLE %I PASSWORD %L', $1::text, $2::text)",
                    {PgText(role), admin->PasswordVerifier(password, role)}, 5000)
            .text(0, 0);
    admin->Exec(password_.toUtf8().constData(), {}, 5000);
}

std::unique_ptr<TPgConnection> TServerFixture::ConnectAs(const QString& role, const QString& password)
{
    TPgLogin login;
    login.Host = FSettings.Host;
    login.Port = FSettings.Port;
    login.Database = Database();
    login.TlsMode = FSettings.TlsMode;
    login.Role = role;
    login.Password = password;
    return std::make_unique<TPgConnection>(login, 5000, 5000);
}

TAdminConsole TServerFixture::QuietConsole(QStringList* said)
{
    TAdminConsole console;
    console.ReadSecret = [](const QString&) { return std::optional<QString>(); };
    // The pointer is captured, not the list: a list passed in must outlive the console, and with
    // null the text is dropped.
    console.Say = [said](const QString& text) {
        if (said)
            said->append(text);
    };
    console.Print = console.Say;
    return console;
}

QString UniqueName(const QString& stem)
{
    // The counter separates names within one process, the random part those of different
    // processes: "a" may become "a1x5042".
    static int n = 0;
    return QStringLiteral("%1%2x%3").arg(stem).arg(++n).arg(QRandomGenerator::global()->bounded(100000));
}

QString RandomPassword()
{
    // Leaves out l, o, I, O, 0 and 1, which are easily misread.
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 12; ++i)
        password += alphabet[QRandomGenerator::global()->bounded(int(alphabet.size()))];
    return password;
}
