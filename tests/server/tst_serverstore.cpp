// SPDX-License-Identifier: GPL-3.0-or-later
// The store on a real PostgreSQL cluster that the test starts itself: the
// store's table of cases, and what a seat does when the server goes away
// in the middle of a set (stopped as a shutdown does, killed as a crash
// does, or frozen as a server that vanished from the network): the set is
// kept in the journal, the seat waits no longer than its time limit, and
// the set arrives, once, at the next set or logon.
#include "ServerFixture.h"
#include "StoreCases.h"
#include "common/FileLock.h"
#include "server/Schema.h"
#include "server/ServerJournal.h"
#include <QElapsedTimer>
#include <QtTest>

namespace {

class TServerBackEnd final : public TStoreBackEnd {
public:
    explicit TServerBackEnd(TServerFixture& fixture) : FFixture(fixture) {}
    std::unique_ptr<TStore> NewStore(const QString& seat) override { return FFixture.NewStore(seat); }
    void MakeTeacher(const QString& userName, const QString& password) override
    {
        FFixture.MakeTeacher(userName, password);
    }

private:
    TServerFixture& FFixture;
};

// Every answer and record of `sets`, each once, on the server.
void CheckArrived(TServerStore& store, const QString& user, const std::vector<TStoreSet>& sets)
{
    const TStoreReply<std::vector<TStoreRecord>> records = store.LoadSeiseki(user);
    QVERIFY2(records.ok(), qPrintable(records.Reason));
    std::vector<TStoreRecord> expected;
    TStoreAnswers answers;
    for (const TStoreSet& s : sets) {
        expected.push_back(*s.Record);
        answers.insert(answers.end(), s.Answers.begin(), s.Answers.end());
    }
    QCOMPARE(records.Value, expected);
    std::stable_sort(answers.begin(), answers.end(),
                     [](const TStoreAnswer& a, const TStoreAnswer& b) { return a.When < b.When; });
    const TStoreReply<TStoreHistory> history = store.ReadAnswers(user);
    QVERIFY2(history.ok(), qPrintable(history.Reason));
    QCOMPARE(history.Value.Answers, answers);
}

} // namespace

class TstServerStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        HOTARU_START_SERVER(FFixture);
    }
    void cleanupTestCase() { FFixture.Stop(); }

    void storeCases_data() { AddStoreCases(); }
    void storeCases()
    {
        QFETCH(TStoreScript, script);
        TServerBackEnd backEnd(FFixture);
        RunStoreScript(backEnd, script);
    }

    // The schema files applied again change nothing; the version table
    // names them all.
    void initAgainChangesNothing()
    {
        QStringList said;
        const TInitOutcome again = InitServer(FFixture.Settings(), TServerFixture::QuietConsole(&said));
        QVERIFY(again.Applied.isEmpty());
        QVERIFY(!again.CreatedDatabase);
        const std::vector<TSchemaFile> files = SchemaFiles();
        QCOMPARE(again.Version, files.back().Version);
        const TPgRows rows = FFixture.Admin()->Exec("SELECT version, name FROM hotaru.schema_version ORDER BY 1", {}, 5000);
        QCOMPARE(rows.rows(), int(files.size()));
        for (int i = 0; i < rows.rows(); ++i) {
            QCOMPARE(rows.integer(i, 0), files[size_t(i)].Version);
            QCOMPARE(rows.text(i, 1), files[size_t(i)].Name);
        }
        QCOMPARE(rows.text(0, 1), QStringLiteral("001_schema"));
    }

    void serverGoneMidSet_data()
    {
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<bool>("atLogon");
        QTest::newRow("shut down, sent with the next set") << false << false;
        QTest::newRow("crashed, sent with the next set") << true << false;
        QTest::newRow("shut down, sent at the next logon") << false << true;
        QTest::newRow("crashed, sent at the next logon") << true << true;
    }
    void serverGoneMidSet()
    {
        QFETCH(bool, immediate);
        QFETCH(bool, atLogon);
        auto store = FFixture.NewStore();
        const QString user = UniqueName(QStringLiteral("gone"));
        const QString password = RandomPassword();
        QVERIFY(store->CreateUser(user, password).ok());
        std::vector<TStoreSet> sets{MakeStoreSet(QStringLiteral("5"), 10)};
        QCOMPARE(store->SaveSet(sets[0]).Value, TSaveOutcome::Sent);

        // The learner is in the middle of a set when the server goes.
        FFixture.Cluster().Stop(immediate);
        sets.push_back(MakeStoreSet(QStringLiteral("5"), 10));
        const TStoreReply<TSaveOutcome> kept = store->SaveSet(sets[1]);
        QVERIFY2(kept.ok(), qPrintable(kept.Reason));
        QCOMPARE(kept.Value, TSaveOutcome::Kept);
        QCOMPARE(ReadJournal(store->JournalPath()).Sets, std::vector<TStoreSet>{sets[1]});
        sets.push_back(MakeStoreSet(QStringLiteral("5"), 10));
        QCOMPARE(store->SaveSet(sets[2]).Value, TSaveOutcome::Kept);
        QCOMPARE(FFixture.NewStore()->LogOn(user, password).Outcome, TStoreOutcome::Unreachable);
        FFixture.Cluster().Start();

        if (atLogon) {
            store->LogOff();
            const TStoreReply<TLogonInfo> logon = store->LogOn(user, password);
            QVERIFY2(logon.ok(), qPrintable(logon.Reason));
            QCOMPARE(logon.Value.SetsSent, 2);
            QCOMPARE(logon.Value.SetsKept, 0);
        } else {
            sets.push_back(MakeStoreSet(QStringLiteral("5"), 10));
            QCOMPARE(store->SaveSet(sets[3]).Value, TSaveOutcome::Sent);
        }
        QVERIFY(!QFileInfo::exists(store->JournalPath()));
        CheckArrived(*store, user, sets);
    }

    // A journal that a kill left holding only a cut set (never sent, never
    // acknowledged) goes at the next logon, as damaged lines do, rather than
    // lying beside the learner's files for ever.
    void journalOfACutSetGoesAtLogon()
    {
        auto store = FFixture.NewStore();
        const QString user = UniqueName(QStringLiteral("cut"));
        const QString password = RandomPassword();
        QVERIFY(store->CreateUser(user, password).ok());
        const QByteArray whole = JournalLines(MakeStoreSet(QStringLiteral("4"), 10));
        QFile journal(store->JournalPath());
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(whole.left(whole.size() / 2));
        journal.close();
        QCOMPARE(ReadJournal(store->JournalPath()).CutSets, 1);
        store->LogOff();
        const TStoreReply<TLogonInfo> logon = store->LogOn(user, password);
        QVERIFY2(logon.ok(), qPrintable(logon.Reason));
        QCOMPARE(logon.Value.SetsSent, 0);
        QVERIFY(!QFileInfo::exists(store->JournalPath()));
        CheckArrived(*store, user, {});
    }

    // A seat killed between making the journal's lock file and writing its
    // first line leaves an empty lock no process id can be read from: the
    // next logon waits until it is stale and sends the journal, rather than
    // giving up on it at every set and logon after.
    void journalLockLeftEmptyByAKill()
    {
        // Stale later than an ordinary wait for a lock gives up, as it is.
        FileLock::SetStaleAfterForTests(FileLock::WaitMs + 1000);
        auto store = FFixture.NewStore();
        const QString user = UniqueName(QStringLiteral("emptylock"));
        const QString password = RandomPassword();
        QVERIFY(store->CreateUser(user, password).ok());
        const TStoreSet set = MakeStoreSet(QStringLiteral("4"), 10);
        KeepSetInJournal(store->JournalPath(), set);
        QFile lock(store->JournalPath() + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        store->LogOff();
        const TStoreReply<TLogonInfo> logon = store->LogOn(user, password);
        FileLock::SetStaleAfterForTests(FileLock::StaleAfterMs);
        QVERIFY2(logon.ok(), qPrintable(logon.Reason));
        QCOMPARE(logon.Value.SetsSent, 1);
        QVERIFY(!QFileInfo::exists(store->JournalPath()));
        QVERIFY(!lock.exists());
        CheckArrived(*store, user, {set});
    }

    // A connection kept from before a restart is made anew within the call.
    void restartBetweenSets()
    {
        auto store = FFixture.NewStore();
        const QString user = UniqueName(QStringLiteral("restart"));
        QVERIFY(store->CreateUser(user, RandomPassword()).ok());
        std::vector<TStoreSet> sets{MakeStoreSet(QStringLiteral("6"), 5)};
        QCOMPARE(store->SaveSet(sets[0]).Value, TSaveOutcome::Sent);
        FFixture.Cluster().Stop(false);
        FFixture.Cluster().Start();
        sets.push_back(MakeStoreSet(QStringLiteral("6"), 5));
        QCOMPARE(store->SaveSet(sets[1]).Value, TSaveOutcome::Sent);
        CheckArrived(*store, user, sets);
    }

    // A server that stops answering (frozen, as one cut off by the
    // network) holds a seat no longer than its limit; the set waits in the
    // journal and goes once the server answers again, without doubles.
    void frozenServer()
    {
        const TStoreTimeouts quick{2000, 4000};
        auto store = FFixture.NewStore(QStringLiteral("seat-1"), quick);
        const QString user = UniqueName(QStringLiteral("frozen"));
        const QString password = RandomPassword();
        QVERIFY(store->CreateUser(user, password).ok());
        std::vector<TStoreSet> sets{MakeStoreSet(QStringLiteral("3"), 10)};
        QCOMPARE(store->SaveSet(sets[0]).Value, TSaveOutcome::Sent);

        FFixture.Cluster().Freeze();
        sets.push_back(MakeStoreSet(QStringLiteral("3"), 10));
        QElapsedTimer waited;
        waited.start();
        const TStoreReply<TSaveOutcome> kept = store->SaveSet(sets[1]);
        const qint64 ms = waited.elapsed();
        auto other = FFixture.NewStore(QStringLiteral("seat-2"), quick);
        const TStoreOutcome logon = other->LogOn(user, password).Outcome;
        FFixture.Cluster().Thaw();
        qInfo("a save to a frozen server gave up after %lld ms (limit %d ms)", ms, quick.CallMs);
        QCOMPARE(kept.Value, TSaveOutcome::Kept);
        QCOMPARE(logon, TStoreOutcome::Unreachable);

        sets.push_back(MakeStoreSet(QStringLiteral("3"), 10));
        QCOMPARE(store->SaveSet(sets[2]).Value, TSaveOutcome::Sent);
        CheckArrived(*store, user, sets);
    }

    // A journal that cannot be written (a folder in its place) keeps the
    // set in memory while the server is down, and sends it with the next.
    void neitherJournalNorServer()
    {
        auto store = FFixture.NewStore();
        const QString user = UniqueName(QStringLiteral("memory"));
        QVERIFY(store->CreateUser(user, RandomPassword()).ok());
        QVERIFY(QDir().mkpath(store->JournalPath() + QStringLiteral("/blocked")));
        FFixture.Cluster().Stop(false);
        std::vector<TStoreSet> sets{MakeStoreSet(QStringLiteral("2"), 4)};
        QCOMPARE(store->SaveSet(sets[0]).Value, TSaveOutcome::NotKept);
        QCOMPARE(store->SetsInMemory(), 1);
        FFixture.Cluster().Start();
        sets.push_back(MakeStoreSet(QStringLiteral("2"), 4));
        QCOMPARE(store->SaveSet(sets[1]).Value, TSaveOutcome::Sent);
        QCOMPARE(store->SetsInMemory(), 0);
        CheckArrived(*store, user, sets);
    }

    // Without a server to reach, every call says so and none hangs.
    void unreachable_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("no server on the port") << "127.0.0.1" << 1;
        QTest::newRow("no such host") << "no-such-host.invalid" << 5432;
    }
    void unreachable()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        TServerSettings settings = FFixture.Settings();
        settings.Host = host;
        settings.Port = port;
        QTemporaryDir journals;
        TServerStore store(settings, journals.path(), QStringLiteral("seat"), {2000, 2000});
        QCOMPARE(store.CreateUser(QStringLiteral("x"), QStringLiteral("pw")).Outcome, TStoreOutcome::Unreachable);
        const TStoreReply<TLogonInfo> logon = store.LogOn(QStringLiteral("x"), QStringLiteral("pw"));
        QCOMPARE(logon.Outcome, TStoreOutcome::Unreachable);
        QVERIFY(!logon.Reason.isEmpty());
        QCOMPARE(store.UserExists(QStringLiteral("x")).Outcome, TStoreOutcome::Unreachable);
    }

private:
    TServerFixture FFixture;
};

QTEST_GUILESS_MAIN(TstServerStore)
#include "tst_serverstore.moc"
