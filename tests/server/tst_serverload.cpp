// SPDX-License-Identifier: GPL-3.0-or-later
// Seats as separate processes on a real server: eight saving fifty sets
// each at the same moments lose nothing; a seat killed at random moments
// while it saves large sets never leaves half a set on the server, and
// what it had acknowledged is all there. HOTARU_CRASH_KILLS sets the
// number of kills (default 30).
#include "ClientSets.h"
#include "ServerFixture.h"
#include "support/KillTest.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QtTest>

namespace {

QStringList clientArguments(const QString& mode, const TServerSettings& s, const QString& user,
                            const QString& journal, int first, int count, int answers)
{
    return {mode,    s.Host,        QString::number(s.Port),  s.Database,
            user,    journal,       QString::number(first),   QString::number(count),
            QString::number(answers)};
}

void startClient(QProcess& p, const QString& password, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOTARU_TEST_PASSWORD"), password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SERVER_CLIENT), arguments);
}

// Waits for the client's "ready" line (a guard against a hang, long enough
// for a slow machine); false when it ended instead.
bool waitReady(QProcess& p)
{
    while (!p.peek(p.bytesAvailable()).contains("ready\n"))
        if (!p.waitForReadyRead(180000))
            return false;
    return true;
}

// What a client said on its error output, for a failure's message.
QByteArray errorsOf(QProcess& p)
{
    return "client: " + p.readAllStandardError();
}

// The sets a client acknowledged ("ack N" on a whole line), and those it
// said the journal kept.
struct TSaid {
    QSet<int> Acked;
    QStringList Kept;
};

TSaid said(const QByteArray& out)
{
    TSaid s;
    for (const QByteArray& line : out.split('\n').mid(0, out.count('\n'))) {
        if (line.startsWith("ack "))
            s.Acked.insert(line.mid(4).toInt());
        else if (line.startsWith("kept "))
            s.Kept << QString::fromUtf8(line);
    }
    return s;
}

// What the server holds of a learner: the marks of the sets whose record
// is there, and how many answers each set's mark has.
struct THeld {
    QSet<QString> Records;
    QHash<QString, int> Answers;
};

THeld held(TServerFixture& fixture, const QString& user)
{
    auto admin = fixture.Admin();
    const QByteArray role = PgText(fixture.RoleOf(user));
    THeld h;
    // One picture of both tables: a killed seat's statement may still
    // commit on the server while they are read.
    admin->Exec("BEGIN ISOLATION LEVEL REPEATABLE READ", {}, 10000);
    const TPgRows records = admin->Exec("SELECT date_text FROM hotaru.results WHERE learner = $1", {role}, 10000);
    for (int i = 0; i < records.rows(); ++i)
        h.Records.insert(records.text(i, 0));
    const TPgRows answers =
        admin->Exec("SELECT level, count(*) FROM hotaru.answers WHERE learner = $1 GROUP BY level", {role}, 10000);
    for (int i = 0; i < answers.rows(); ++i)
        h.Answers.insert(answers.text(i, 0), int(answers.integer(i, 1)));
    admin->Exec("COMMIT", {}, 10000);
    return h;
}

} // namespace

class TstServerLoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        HOTARU_START_SERVER(FFixture);
    }
    void cleanupTestCase() { FFixture.Stop(); }

    // Eight seats (four learners, two seats each) save fifty sets each,
    // all starting at the same moment.
    void eightSeatsFiftySets()
    {
        constexpr int seats = 8, learners = 4, sets = 50, answers = 10;
        QStringList users, passwords;
        for (int i = 0; i < learners; ++i) {
            users << UniqueName(QStringLiteral("load"));
            passwords << RandomPassword();
            QVERIFY(FFixture.NewStore()->CreateUser(users.last(), passwords.last()).ok());
        }
        QTemporaryDir journals;
        std::vector<std::unique_ptr<QProcess>> clients;
        for (int c = 0; c < seats; ++c) {
            clients.push_back(std::make_unique<QProcess>());
            const QString journal = journals.filePath(QString::number(c));
            QVERIFY(QDir().mkpath(journal));
            startClient(*clients.back(), passwords[c % learners],
                        clientArguments(QStringLiteral("sets"), FFixture.Settings(), users[c % learners], journal,
                                        (c / learners) * 1000, sets, answers));
        }
        for (auto& c : clients)
            QVERIFY2(waitReady(*c), errorsOf(*c).constData());
        QElapsedTimer elapsed;
        elapsed.start();
        for (auto& c : clients)
            c->write("go\n");
        for (auto& c : clients) {
            c->closeWriteChannel();
            QVERIFY2(c->waitForFinished(600000), errorsOf(*c).constData());
            QVERIFY2(c->exitCode() == 0, errorsOf(*c).constData());
        }
        const qint64 ms = elapsed.elapsed();

        int acked = 0, kept = 0;
        QHash<QString, QSet<QString>> ackedOf; // by user
        for (int c = 0; c < seats; ++c) {
            const TSaid s = said(clients[size_t(c)]->readAllStandardOutput());
            acked += int(s.Acked.size());
            kept += int(s.Kept.size());
            for (const int n : s.Acked)
                ackedOf[users[c % learners]].insert(ClientSetMark(n));
        }
        qInfo("%d seats x %d sets: %d sent, %d kept in the journal, in %lld ms (%.0f sets/s)", seats, sets, acked,
              kept, ms, acked * 1000.0 / double(std::max<qint64>(ms, 1)));
        QCOMPARE(acked + kept, seats * sets);
        // What a journal kept goes at the learner's next logon.
        for (int c = 0; c < seats; ++c) {
            TServerStore store(FFixture.Settings(), journals.filePath(QString::number(c)), QStringLiteral("check"));
            QVERIFY(store.LogOn(users[c % learners], passwords[c % learners]).ok());
        }
        for (const QString& user : users) {
            const THeld h = held(FFixture, user);
            QCOMPARE(h.Records.size(), 2 * sets);
            QVERIFY(ackedOf[user].subtract(h.Records).isEmpty());
            QCOMPARE(h.Answers.size(), 2 * sets);
            for (const int n : h.Answers)
                QCOMPARE(n, answers);
        }
    }

    // A seat killed at random moments while it saves sets of 500 answers:
    // after every kill the server holds whole sets only (every answer and
    // the record, or nothing of it), every set it acknowledged among them.
    void killedWhileSaving()
    {
        constexpr int answers = 500;
        const QString user = UniqueName(QStringLiteral("killed"));
        const QString password = RandomPassword();
        QVERIFY(FFixture.NewStore()->CreateUser(user, password).ok());
        QTemporaryDir journal;
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        QSet<QString> acknowledged;
        int next = 0, inFlightArrived = 0, kills = 0, kept = 0;
        for (int k = 0; k < CrashKills(30); ++k) {
            QProcess client;
            startClient(client, password,
                        clientArguments(QStringLiteral("loop"), FFixture.Settings(), user, journal.path(), next, 0,
                                        answers));
            QVERIFY2(waitReady(client), errorsOf(client).constData());
            QThread::usleep(rng.bounded(400000));
            client.kill();
            client.waitForFinished();
            QVERIFY2(client.exitStatus() == QProcess::CrashExit, errorsOf(client).constData());
            ++kills;
            const TSaid s = said(client.readAllStandardOutput());
            for (const int n : s.Acked) {
                acknowledged.insert(ClientSetMark(n));
                next = std::max(next, n + 1);
            }
            for (const QString& line : s.Kept)
                qInfo("%s", qPrintable(line));
            kept += int(s.Kept.size());

            const THeld h = held(FFixture, user);
            for (auto it = h.Answers.cbegin(); it != h.Answers.cend(); ++it)
                QVERIFY2(it.value() == answers && h.Records.contains(it.key()),
                         qPrintable(QStringLiteral("set %1: %2 answers, record %3, seed %4")
                                        .arg(it.key())
                                        .arg(it.value())
                                        .arg(h.Records.contains(it.key()))
                                        .arg(seed)));
            QCOMPARE(h.Records.size(), h.Answers.size());
            QVERIFY2(QSet<QString>(acknowledged).subtract(h.Records).isEmpty(), qPrintable(QString::number(seed)));
            inFlightArrived += h.Records.contains(ClientSetMark(next));
        }
        qInfo("%d kills, %lld sets acknowledged, %d kept in the journal; the set in flight had reached the server"
              " at %d of the kills",
              kills, qint64(acknowledged.size()), kept, inFlightArrived);
        // The next logon sends what the journal kept; still whole sets, once.
        TServerStore store(FFixture.Settings(), journal.path(), QStringLiteral("check"));
        QVERIFY(store.LogOn(user, password).ok());
        QVERIFY(!QFileInfo::exists(store.JournalPath()));
        const THeld h = held(FFixture, user);
        QCOMPARE(h.Records.size(), h.Answers.size());
        for (const int n : h.Answers)
            QCOMPARE(n, answers);
    }

private:
    TServerFixture FFixture;
};

QTEST_GUILESS_MAIN(TstServerLoad)
#include "tst_serverload.moc"
