// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ScratchCluster.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The name must match the trust line written to pg_hba.conf below.
const QString kSuperuser = QStringLiteral("postgres");
// Root's processes run the server as this user: PostgreSQL refuses root.
const char* const kServerUser = "nobody";

// A loopback port nobody listens on now.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // Binding to port 0 lets the kernel choose, and getsockname reads its choice. Closing the
    // socket frees the port again, so it is only likely to be free later. 0 stands for a failure.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The file that names the process a cluster belongs to.
const QString kOwnerFile = QStringLiteral("hotaru-scratch-cluster.pid");

QByteArray runProgram(const QString& program, const QStringList& arguments, int* code);

QStringList asUser(const QString& program, const QStringList& arguments)
{
    // The first entry is the program to start, the rest its arguments; callers split the list with
    // first() and mid(1). For root that program becomes runuser, with the real command after the
    // "--".
    if (::geteuid() != 0)
        return QStringList{program} + arguments;
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QLatin1String(kServerUser), QStringLiteral("--"),
                       program}
        + arguments;
}

// Clusters that a process which ended without stopping them (a test that
// crashed, a benchmark ended by a signal) left running in the temporary
// folder: stopped and removed.
void removeAbandonedClusters(const QString& bin)
{
    const QDir temp(QDir::tempPath());
    for (const QString& entry : temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only a folder holding the owner file is taken for a cluster; everything else in the
        // temporary folder is left alone.
        QFile owner(temp.filePath(entry) + u'/' + kOwnerFile);
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        const qint64 pid = owner.readAll().trimmed().toLongLong();
        // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM for
        // another user's process, means it does, so its cluster must stay.
        if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        const QString data = temp.filePath(entry) + QStringLiteral("/data");
        int code = 0;
        const QStringList stop = asUser(bin + QStringLiteral("/pg_ctl"),
                                        {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("immediate"),
                                         QStringLiteral("stop")});
        // Without postmaster.pid no server runs on this data and there is nothing to stop.
        // "immediate" skips the final checkpoint, which data about to be deleted doesn't need.
        if (QFile::exists(data + QStringLiteral("/postmaster.pid")))
            runProgram(stop.first(), stop.mid(1), &code);
        QDir(temp.filePath(entry)).removeRecursively();
    }
}

QByteArray runProgram(const QString& program, const QStringList& arguments, int* code)
{
    QProcess p;
    // Both streams in one, so that an error message shows what the program said in the order it
    // came.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(10000)) {
        *code = -1;
        return p.errorString().toUtf8();
    }
    // A program that reads its input sees the end of it at once and doesn't wait for someone to
    // type.
    p.closeWriteChannel();
    p.waitForFinished(180000);
    *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAll();
}

} // namespace

QString TScratchCluster::BinFolder()
{
    int code = 0;
    const QString bin = QString::fromLocal8Bit(runProgram(QStringLiteral("pg_config"), {QStringLiteral("--bindir")}, &code)).trimmed();
    // pg_config can be installed without the server, so its folder counts only if initdb is in it.
    // The versioned folders are tried next.
    if (code == 0 && QFile::exists(bin + QStringLiteral("/initdb")))
        return bin;
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, newest first: as text "9" would come before "16". A name like "9.6" is
    // no whole number, counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString folder = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFile::exists(folder + QStringLiteral("/initdb")))
            return folder;
    }
    return QString();
}

QStringList TScratchCluster::asServerUser(const QString& program, const QStringList& arguments) const
{
    return asUser(program, arguments);
}

// Runs one of PostgreSQL's programs as the server's user and turns any code but 0 into an
// AppError, with the program's output and the end of the server's log.
void TScratchCluster::run(const QString& program, const QStringList& arguments) const
{
    const QStringList command = asServerUser(FBin + u'/' + program, arguments);
    int code = 0;
    const QByteArray out = runProgram(command.first(), command.mid(1), &code);
    if (code != 0)
        throw AppError(QStringLiteral("%1 failed (%2): %3\n%4")
                           .arg(program)
                           .arg(code)
                           .arg(QString::fromLocal8Bit(out), LogText()));
}

// Builds a cluster in a temporary folder and starts it. The order matters: the folder is marked
// and handed to the server's user, then initdb fills it, and only then can the two configuration
// files be written and the server started.
TScratchCluster::TScratchCluster(const QStringList& config, const QString& hostLine)
    : FBin(BinFolder())
{
    if (FBin.isEmpty())
        throw AppError(QStringLiteral("PostgreSQL is not installed (no initdb)"));
    if (!FDir.isValid())
        throw AppError(QStringLiteral("no temporary folder"));
    removeAbandonedClusters(FBin);
    // Written before initdb, so that a process that dies at any later step leaves a folder
    // removeAbandonedClusters() can recognise.
    QFile owner(FDir.filePath(kOwnerFile));
    if (!owner.open(QIODevice::WriteOnly) || owner.write(QByteArray::number(QCoreApplication::applicationPid())) < 0)
        throw AppError(QStringLiteral("cannot write %1").arg(owner.fileName()));
    owner.close();
    // initdb will run as kServerUser and must be able to create the data folder in here.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam(kServerUser);
        if (!user || ::chown(QFile::encodeName(FDir.path()).constData(), user->pw_uid, user->pw_gid) != 0)
            throw AppError(QStringLiteral("cannot give the cluster's folder to %1").arg(QLatin1String(kServerUser)));
    }
    FData = FDir.path() + QStringLiteral("/data");
    // Not syncing saves time, and the data needn't survive a power cut. The access rules initdb
    // writes are replaced just below.
    run(QStringLiteral("initdb"), {QStringLiteral("-D"), FData, QStringLiteral("-U"), kSuperuser, QStringLiteral("-E"),
                                   QStringLiteral("UTF8"), QStringLiteral("--no-locale"), QStringLiteral("--no-sync"),
                                   QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256")});
    // The first matching line decides. The superuser's line must come before the one for all, or
    // AdminLogin(), which gives no password, would be refused. `hostLine` alone rules connections
    // over TCP.
    QFile hba(FData + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || hba.write("local all postgres trust\nlocal all all scram-sha-256\n" + hostLine.toUtf8() + '\n') < 0)
        throw AppError(QStringLiteral("cannot write pg_hba.conf"));
    hba.close();
    QFile conf(FData + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::Append))
        throw AppError(QStringLiteral("cannot write postgresql.conf"));
    QString lines = QStringLiteral("listen_addresses = '127.0.0.1'\n"
                                   "unix_socket_directories = '%1'\n"
                                   "max_connections = 250\n"
                                   "log_min_messages = warning\n")
                        .arg(FDir.path());
    // PostgreSQL takes the last value given for a setting, so the caller's lines win over those
    // above and over initdb's defaults.
    for (const QString& line : config)
        lines += line + u'\n';
    conf.write(lines.toUtf8());
    conf.close();
    Start();
}

TScratchCluster::~TScratchCluster()
{
    // A frozen server can't act on the signal to stop, so it is thawed first. No exception may
    // leave a destructor, hence the catch.
    try {
        if (FFrozen)
            Thaw();
        if (FRunning)
            Stop(true);
    } catch (const AppError&) {
        // The temporary folder goes anyway.
    }
}

void TScratchCluster::Start()
{
    // Another program may take the port between the probe and the start.
    for (int attempt = 0;; ++attempt) {
        // A restart keeps the port, so settings given out earlier still reach the server. Only a
        // failed attempt picks another.
        if (FPort == 0 || attempt > 0)
            FPort = freePort();
        try {
            // With -w pg_ctl returns once the server takes connections, or fails after 60 seconds;
            // callers can connect as soon as Start() returns.
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), FData, QStringLiteral("-l"),
                                           FDir.path() + QStringLiteral("/server.log"), QStringLiteral("-o"),
                                           QStringLiteral("-p %1").arg(FPort), QStringLiteral("-w"),
                                           QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")});
            FRunning = true;
            return;
        } catch (const AppError&) {
            // Attempts 0 to 4 make five tries; the last one's error goes to the caller.
            if (attempt >= 4)
                throw;
        }
    }
}

// "fast" ends the sessions and shuts down in order; "immediate" is like a crash, and the next
// start has to recover. When pg_ctl fails, FRunning stays true and the destructor tries again.
void TScratchCluster::Stop(bool immediate)
{
    run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), FData, QStringLiteral("-m"),
                                   immediate ? QStringLiteral("immediate") : QStringLiteral("fast"),
                                   QStringLiteral("-w"), QStringLiteral("stop")});
    FRunning = false;
}

QList<qint64> TScratchCluster::serverProcesses() const
{
    QFile pidFile(FData + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return {};
    // The first line of postmaster.pid is the main process; the sessions and background workers
    // are its direct children, found by their parent's number in /proc.
    const qint64 postmaster = pidFile.readLine().trimmed().toLongLong();
    QList<qint64> pids{postmaster};
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!digits.match(entry).hasMatch())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid …: the name may hold blanks and brackets.
        const QByteArray text = stat.readAll();
        // In "123 (postgres) S 100 …" the text after the last ")" and a blank is "S 100 …", so
        // rest[1] is the parent, 100. Splitting the whole line would go wrong on a name with
        // blanks.
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == postmaster)
            pids.append(entry.toLongLong());
    }
    return pids;
}

// Stops the server without closing anything: its sockets stay open, and a client meets silence
// instead of a refusal, as with a network that hangs.
void TScratchCluster::Freeze()
{
    for (const qint64 pid : serverProcesses())
        ::kill(pid_t(pid), SIGSTOP);
    FFrozen = true;
}

void TScratchCluster::Thaw()
{
    // The list is read afresh, which works because stopped processes still stand in /proc.
    for (const qint64 pid : serverProcesses())
        ::kill(pid_t(pid), SIGCONT);
    FFrozen = false;
}

QString TScratchCluster::LogText() const
{
    QFile log(FDir.path() + QStringLiteral("/server.log"));
    // Only the last 4000 bytes, enough for an error message. There is no log before the first
    // start, and then the text is empty.
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000)) : QString();
}

// A host that is a folder makes libpq use the Unix socket there, where the superuser needs no
// password. As an administrator's login it gives way to PGHOST, PGPORT and PGUSER if they are set.
TPgLogin TScratchCluster::AdminLogin(const QString& database) const
{
    TPgLogin login;
    login.Host = FDir.path();
    login.Port = FPort;
    login.Database = database;
    login.Role = kSuperuser;
    login.TlsMode = QStringLiteral("disable");
    login.Administrator = true;
    return login;
}

// Unlike AdminLogin() this goes over TCP on loopback, so `hostLine` applies. For the database
// "school" the role is "school:registrar".
TServerSettings TScratchCluster::Settings(const QString& database, const QString& registrationPassword) const
{
    TServerSettings s;
    s.Host = QStringLiteral("127.0.0.1");
    s.Port = FPort;
    s.Database = database;
    s.TlsMode = QStringLiteral("disable");
    s.RegistrationRole = database + QStringLiteral(":registrar");
    s.RegistrationPassword = registrationPassword;
    return s;
}

void TScratchCluster::CreateDatabase(const QString& database) const
{
    // A database is created from within another, and "postgres" is there from initdb on.
    TPgConnection admin(AdminLogin(QStringLiteral("postgres")), 10000, 60000);
    // The name is the caller's own, quoted by the server itself.
    const QString sql = admin.Exec("SELECT format('CREATE DATABASE %I', $1::text)", {PgText(database)}, 10000).text(0, 0);
    // CREATE DATABASE takes no parameters, so the name has to be in the text. It also can't run
    // inside a transaction block, so it goes as a statement of its own.
    admin.Exec(sql.toUtf8().constData(), {}, 60000);
}

QByteArray TScratchCluster::Psql(const QString& database, const QStringList& arguments, int* code) const
{
    // -X keeps the user's psqlrc out. ON_ERROR_STOP makes a failing script end with a code other
    // than 0; without it psql would carry on and report success. Runs as the current user, since
    // the trust line doesn't look at who that is.
    return runProgram(FBin + QStringLiteral("/psql"),
                      QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), FDir.path(),
                                  QStringLiteral("-p"), QString::number(FPort), QStringLiteral("-U"), kSuperuser,
                                  QStringLiteral("-d"), database, QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")}
                          + arguments,
                      code);
}
