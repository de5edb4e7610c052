// SPDX-License-Identifier: GPL-3.0-or-later
// The school server on a cluster of its own over loopback (fsync on, as a
// school's server runs): a set's save from one seat (median and p99), the
// class window's reading for 40 learners with 10,000 answers each and for
// 1,000 with 2,000 each (median of five, with the rows the server sends),
// and 100 seats saving at once (sets per second, median and p99 of a save).
// The classes are made on the server itself from the shipped data set's
// kanji, as bench_classroom makes them in files. Prints figures; never
// fails on them.
//   bench_server                 every figure
//   bench_server LEARNERS ANSWERS   the class of that size only
#include "BenchData.h"
#include "BenchProcess.h"
#include "common/Drill.h"
#include "server/ScratchCluster.h"
#include "server/ServerAdmin.h"
#include "server/ServerStore.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cstdio>
#include <latch>
#include <thread>

namespace {

// In seconds, the unit of currentSecsSinceEpoch, from which the periods and spans below are
// counted.
constexpr qint64 kDay = 24 * 60 * 60;
const QString kDatabase = QStringLiteral("bench");

// Takes its own copy of the values, so the caller's order stays as it was. The index is the share
// of the count, cut to a whole number: of 300 saves p 0.99 takes index 297, the 298th smallest; of
// five values index 4, the largest. An empty list gives 0.
double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // The bound matters when p is 1, where the product equals the size and would point one past
    // the end.
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double MsSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Each call makes new ids, so no save repeats the set, answer or record of another. The answers
// lie one second apart and end one second before now. Every third, from the first, picks 30
// instead of the right 9, and every fourth has its name wrong: of ten, answers 0, 3, 6 and 9 miss
// the radical and 0, 4 and 8 the name.
TStoreSet BenchSet(int answers)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    TStoreSet set;
    set.Id = QUuid::createUuid();
    for (int i = 0; i < answers; ++i)
        set.Answers.push_back({QUuid::createUuid(), now - answers + i, QStringLiteral("5"), QStringLiteral("休"), 9,
                               i % 3 ? std::optional<int>(9) : std::optional<int>(30), i % 4 != 0, false});
    set.Record = TStoreRecord{QUuid::createUuid(), 70, 7, answers, QStringLiteral("-"), QStringLiteral("5"),
                              QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), now,
                              QStringLiteral("PC-01")};
    return set;
}

// Holds one cluster with one database for all the figures, so what one measurement saves is still
// there for the next. The seats and the teacher go through stores of their own, as the program
// would; the bulk data goes in through the one administrator's connection, past the stores,
// because only its reading is timed.
class TBench {
public:
    // The order counts: the database must exist before InitServer sets it up, and the
    // administrator's connection comes after that. uploadKanji is last because it needs this
    // connection.
    TBench()
        : FCluster()
    {
        FCluster.CreateDatabase(kDatabase);
        FSettings = FCluster.Settings(kDatabase, QStringLiteral("bench-registration"));
        // libpq takes these for whatever a connection leaves unnamed; a host that starts with a
        // slash means the folder of a Unix socket. They are set before any thread of the benchmark
        // starts.
        qputenv("PGHOST", FCluster.SocketFolder().toUtf8());
        qputenv("PGPORT", QByteArray::number(FCluster.Port()));
        qputenv("PGUSER", "postgres");
        TAdminConsole quiet;
        // Nobody sits at this console: a question for a secret gets no answer, and the messages
        // are dropped to keep them out of the figures.
        quiet.ReadSecret = [](const QString&) { return std::optional<QString>(); };
        quiet.Say = quiet.Print = [](const QString&) {};
        InitServer(FSettings, quiet);
        FAdmin = std::make_unique<TPgConnection>(FCluster.AdminLogin(kDatabase), 10000, 3600000);
        uploadKanji();
    }

    // Every store is separate but shares the server settings and the one journal folder, which
    // lives as long as the bench.
    std::unique_ptr<TServerStore> Store()
    {
        return std::make_unique<TServerStore>(FSettings, FJournals.path(), QStringLiteral("bench"));
    }

    // A learner registered through the store, as a seat registers one.
    std::unique_ptr<TServerStore> Learner(const QString& name)
    {
        auto store = Store();
        const TStoreReply<TLogonInfo> r = store->CreateUser(name, QStringLiteral("pw-") + name);
        if (!r.ok())
            qFatal("registration failed: %s", qPrintable(r.Reason));
        // The callers save through this store at once, with no LogOn of their own.
        return store;
    }

    // One store makes the saves one after the other, so none waits for another seat. A save that
    // is not Sent ends the process, so the printed median and p99 come from sent saves only.
    void SaveFromOneSeat(int saves)
    {
        auto store = Learner(QStringLiteral("one"));
        std::vector<double> ms;
        for (int i = 0; i < saves; ++i) {
            // Made before the clock starts, so creating the ids is not counted as part of the
            // save.
            const TStoreSet set = BenchSet(10);
            QElapsedTimer t;
            t.start();
            const TStoreReply<TSaveOutcome> r = store->SaveSet(set);
            ms.push_back(MsSince(t));
            if (!r.ok() || r.Value != TSaveOutcome::Sent)
                qFatal("a save failed: %s", qPrintable(r.Reason));
        }
        std::printf("a set's save (10 answers and the record, journal synced, one transaction), %d saves:\n"
                    "  median %.2f ms, p99 %.2f ms\n",
                    saves, Median(ms), Percentile(ms, 0.99));
    }

    // Registers every seat first, on the calling thread, so that the threads do nothing but save.
    // Each thread has its own store and its own list of times and needs no lock for them.
    void ManySeatsAtOnce(int seats, int setsEach)
    {
        std::vector<std::unique_ptr<TServerStore>> stores;
        for (int i = 0; i < seats; ++i)
            stores.push_back(Learner(QStringLiteral("seat%1").arg(i)));
        // Sized in full before the threads start: growing it later would move the lists they write
        // to.
        std::vector<std::vector<double>> ms(static_cast<size_t>(seats));
        // One more than the seats, for the calling thread: with 100 seats the 101st arrival opens
        // it, so no seat starts saving while others are still being created.
        std::latch start(seats + 1);
        std::vector<std::thread> threads;
        std::atomic<int> failed{0};
        for (int i = 0; i < seats; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                for (int k = 0; k < setsEach; ++k) {
                    const TStoreSet set = BenchSet(10);
                    QElapsedTimer t;
                    t.start();
                    const TStoreReply<TSaveOutcome> r = stores[size_t(i)]->SaveSet(set);
                    ms[size_t(i)].push_back(MsSince(t));
                    // Counted instead of ending the run, as several threads may get here at once;
                    // hence the atomic. The time of such a save stays among the figures, and the
                    // count is printed beside them.
                    failed += !r.ok() || r.Value != TSaveOutcome::Sent;
                }
            });
        QElapsedTimer wall;
        start.arrive_and_wait();
        // Runs until the last seat is joined, so the slowest seat sets the rate, and the making of
        // the sets is in it too. 100 seats with 20 sets each in 4 s would print 500 sets/s.
        wall.start();
        for (std::thread& t : threads)
            t.join();
        const double seconds = MsSince(wall) / 1000;
        std::vector<double> all;
        for (const auto& v : ms)
            all.insert(all.end(), v.begin(), v.end());
        std::printf("%d seats saving %d sets each at once: %.0f sets/s, a save's median %.1f ms, p99 %.1f ms"
                    " (%d not sent)\n",
                    seats, setsEach, double(all.size()) / seconds, Median(all), Percentile(all, 0.99), int(failed));
    }

    // Makes the class, logs its teacher on through a store and times the readings there. Making it
    // is timed apart and is no part of the medians.
    void ReadingTheClass(int learners, int answers)
    {
        std::printf("the class of %d learners with %d answers each:\n", learners, answers);
        // Making a large class takes a while; the flush shows what is being made meanwhile, also
        // when the output goes to a pipe.
        std::fflush(stdout);
        QElapsedTimer made;
        made.start();
        // Size and prefix tell this class from the other learners in the same database, such as
        // c40x10000- from c1000x2000-.
        const QString prefix = QStringLiteral("c%1x%2-").arg(learners).arg(answers);
        makeClass(prefix, learners, answers);
        const QString teacher = prefix + QStringLiteral("sensei");
        makeTeacher(teacher);
        std::printf("  made on the server in %.0f s\n", MsSince(made) / 1000);
        auto store = Store();
        if (!store->LogOn(teacher, QStringLiteral("pw-teacher")).ok())
            qFatal("the teacher cannot log on");
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const TClassPeriods periods{now - 7 * kDay, now - 30 * kDay};
        std::vector<double> ms;
        size_t groups = 0, members = 0;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            const TStoreReply<std::vector<TClassMember>> r = store->ReadClass(periods);
            // The clock is read before the reply is checked or counted, so only the call itself is
            // in the figure.
            ms.push_back(MsSince(t));
            if (!r.ok())
                qFatal("reading the class failed: %s", qPrintable(r.Reason));
            // Begun anew in each run; otherwise the printed counts would be five times the class.
            members = groups = 0;
            for (const TClassMember& m : r.Value)
                if (m.UserName.startsWith(prefix)) {
                    ++members;
                    groups += m.Answers.size();
                }
        }
        std::printf("  ReadClass: median %.0f ms (first %.0f ms) for %zu learners, %zu answer groups\n", Median(ms),
                    ms.front(), members, groups);
        readingTheCounts(*store, prefix, now);
    }

private:
    // The class as the server keeps it counted, for each span the class
    // window offers, every level and one.
    void readingTheCounts(TServerStore& store, const QString& prefix, qint64 now)
    {
        // The spans ending at now + kDay reach past the present, so the newest answers fall
        // inside. The term runs from 80 to 20 days ago, wholly within the 90 days over which
        // makeClass spreads the answers.
        const struct {
            const char* name;
            TClassSpan span;
        } spans[] = {{"all of the time", {}},
                     {"all of the time, one level", {0, 0, QStringLiteral("5")}},
                     {"the last 7 days", {now - 7 * kDay, now + kDay, {}}},
                     {"the last 30 days", {now - 30 * kDay, now + kDay, {}}},
                     {"a term of 60 days", {now - 80 * kDay, now - 20 * kDay, {}}}};
        for (const auto& [name, span] : spans) {
            std::vector<double> ms;
            size_t rows = 0;
            for (int run = 0; run < 5; ++run) {
                QElapsedTimer t;
                t.start();
                const TStoreReply<std::vector<TClassCounts>> r = store.ReadClassCounts(span);
                ms.push_back(MsSince(t));
                if (!r.ok())
                    qFatal("reading the class's counts failed: %s", qPrintable(r.Reason));
                rows = 0;
                for (const TClassCounts& m : r.Value)
                    if (m.UserName.startsWith(prefix))
                        rows += m.Counts.size();
            }
            std::printf("  ReadClassCounts, %s: median %.0f ms (first %.0f ms), %zu counts\n", name, Median(ms),
                        ms.front(), rows);
        }
    }

    // The shipped problem files' kanji, with their right radical and a
    // wrong one, in a table of the administrator's session.
    void uploadKanji()
    {
        // The rows travel as one JSON parameter and are unpacked by the server, one statement for
        // all the files instead of one per kanji.
        QJsonArray rows;
        for (int file = 1; file <= 7; ++file)
            for (const TMondaiRow& row : ShippedRows(file)) {
                QString other;
                // Takes the first choice that is neither empty nor the right radical: with 9 right
                // and the choices 9, 30, it is 30.
                for (size_t i = 1; i <= 4 && other.isEmpty(); ++i)
                    if (row[i] != row[5] && !row[i].isEmpty())
                        other = row[i];
                rows.append(QJsonObject{{QStringLiteral("kanzi"), row[0]},
                                        {QStringLiteral("level"), LevelCode(file)},
                                        {QStringLiteral("seikai"), row[5].toInt()},
                                        {QStringLiteral("other"), other.toInt()}});
            }
        // A temporary table is seen only by the session that made it and goes with it, so
        // makeClass has to use this same connection. The numbers i run from 1 without gaps, which
        // its draw of a kanji relies on.
        FAdmin->Exec("CREATE TEMP TABLE kanji AS SELECT row_number() OVER () AS i, k.*"
                     " FROM jsonb_to_recordset($1::jsonb) AS k(kanzi text, level text, seikai integer, other integer)",
                     {QJsonDocument(rows).toJson(QJsonDocument::Compact)}, 60000);
        FKanji = int(FAdmin->Exec("SELECT count(*) FROM kanji", {}, 60000).integer(0, 0));
    }

    // Learners registered as the registration function registers them,
    // their answers over 90 days (70% right radicals, 60–90% right names)
    // and a record per ten answers.
    void makeClass(const QString& prefix, int learners, int answers)
    {
        // generate_series includes its end, hence the minus 1: 40 learners are numbered 0 to 39.
        // They share one password verifier, worked out once, as nobody logs on as them here.
        FAdmin->Exec("SELECT hotaru.register($1 || n, $2) FROM generate_series(0, $3 - 1) AS n",
                     {PgText(prefix), FAdmin->PasswordVerifier(QStringLiteral("pw"), QStringLiteral("x")),
                      PgNumber(learners)},
                     3600000);
        // The rows name a learner by database and user name, such as bench/c40x10000-0; the number
        // added in SQL must be the one used at registration.
        const QByteArray learnerPrefix = PgText(kDatabase + u'/' + prefix);
        // Hashes stand in for random numbers, so a learner's choices come out alike on every run
        // over the same kanji. hashint8 can be negative; the mask clears the sign, without which
        // the remainder could be negative and the join would drop that answer. Learner l has 6 + l
        // % 4 names right in ten, so learners 0 to 3 get 60, 70, 80 and 90%.
        FAdmin->Exec(
            "INSERT INTO hotaru.answers (id, learner, answered_at, level, kanzi, seikai, picked, name_right, review)"
            " SELECT gen_random_uuid(), $1 || l, now() - interval '90 days' + g * interval '90 days' / $3::int,"
            "  k.level, k.kanzi, k.seikai,"
            "  CASE WHEN (hashint8(g::bigint * 31 + l) & 2147483647) % 10 < 7 THEN k.seikai ELSE k.other END,"
            "  (hashint8(g::bigint * 17 + l * 5) & 2147483647) % 10 < 6 + l % 4, false"
            " FROM generate_series(0, $2::int - 1) AS l CROSS JOIN generate_series(0, $3::int - 1) AS g"
            " JOIN kanji k ON k.i = 1 + (hashint8(g::bigint * 7919 + l) & 2147483647) % $4::int",
            {learnerPrefix, PgNumber(learners), PgNumber(answers), PgNumber(FKanji)}, 3600000);
        // One record to ten answers, so the step is ten times as long and the records cover the
        // same 90 days: with 10,000 answers, 1,000 records stand 0.09 days apart. The division is
        // in whole numbers; fewer than ten answers give an empty series and no record.
        FAdmin->Exec("INSERT INTO hotaru.results (id, learner, rate, seikai_count, mondai_kazu, hindo, level, date_text,"
                     " finished_at, seat)"
                     " SELECT gen_random_uuid(), $1 || l, 70, 7, 10, '-', '5',"
                     "  to_char(now() - interval '90 days' + g * interval '900 days' / $3::int, 'YYYY/MM/DD'),"
                     "  now() - interval '90 days' + g * interval '900 days' / $3::int, 'PC'"
                     " FROM generate_series(0, $2::int - 1) AS l, generate_series(0, $3::int / 10 - 1) AS g",
                     {learnerPrefix, PgNumber(learners), PgNumber(answers)}, 3600000);
        // What the server's autovacuum does within a minute of answers added in bulk.
        FAdmin->Exec("VACUUM ANALYZE", {}, 3600000);
    }

    // CREATE ROLE takes no parameters, so the server first writes the statement with format, which
    // quotes the names and the verifier, and the result is then run. The quotes are needed: the
    // role name holds a slash and hyphens. Membership in the teachers' role is given in the same
    // statement.
    void makeTeacher(const QString& name)
    {
        const QString role = kDatabase + u'/' + name;
        const QString sql = FAdmin->Exec("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', $1::text,"
                                         " $2::text, $3::text)",
                                         {PgText(role), FAdmin->PasswordVerifier(QStringLiteral("pw-teacher"), role),
                                          PgText(kDatabase + QStringLiteral(":teachers"))},
                                         60000)
                                .text(0, 0);
        FAdmin->Exec(sql.toUtf8().constData(), {}, 60000);
    }

    // Declared first and so destroyed last: the administrator's connection is closed and the
    // journals are removed before the cluster goes.
    TScratchCluster FCluster;
    TServerSettings FSettings;
    QTemporaryDir FJournals;
    std::unique_ptr<TPgConnection> FAdmin;
    // How many kanji uploadKanji stored; the upper end of the numbers makeClass draws from.
    int FKanji = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Asked before TBench is made, whose cluster needs these programs. Their absence is reported
    // but counts as success, so a machine without PostgreSQL does not fail the run.
    if (TScratchCluster::BinFolder().isEmpty()) {
        std::printf("PostgreSQL is not installed (scripts/setup.sh installs it)\n");
        return 0;
    }
    const QStringList args = app.arguments();
    std::printf("%d processors\n", std::thread::hardware_concurrency());
    try {
        TBench bench;
        // The program's own name is the first of the three; with any other number of arguments
        // every figure is measured.
        if (args.size() == 3) {
            bench.ReadingTheClass(args[1].toInt(), args[2].toInt());
            return 0;
        }
        // The saves come first, while the database is still small. The 400,000 answers of the
        // first class are still there when the second, with 2,000,000, is made and read.
        bench.SaveFromOneSeat(300);
        bench.ManySeatsAtOnce(100, 20);
        bench.ReadingTheClass(40, 10000);
        bench.ReadingTheClass(1000, 2000);
    } catch (const AppError& e) {
        // Reached by an AppError from the set-up or a measurement, after the bench has been
        // destroyed. The qFatal calls do not come here; they end the process on the spot.
        std::printf("the benchmark could not run: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
