// SPDX-License-Identifier: GPL-3.0-or-later
// The class as the server keeps it counted: the counts a teacher reads
// equal those made here from the learners' raw answers and summaries, for
// every span and level the class window offers, after answers are added,
// sent twice, deleted in part or whole, and after a database of the first
// schema with answers in it is upgraded. Seats of one learner saving at
// once never leave the counts behind.
#include "ServerFixture.h"
#include "StoreCases.h"
#include "server/Schema.h"
#include <QDateTime>
#include <QRandomGenerator>
#include <QtTest>
#include <map>
#include <thread>
#include <tuple>

namespace {

// Fills a real server with seeded random answers, then checks its class counts by two routes:
// readClass takes them from ReadClassCounts, and countsOf tallies them afresh from what
// ReadAnswers returns. Both routes end in maps with the same key, which COMPARE_COUNTS compares
// entry by entry and then by size, so a surplus count fails as well as a missing one. The test
// slots share one fixture and the learners made in initTestCase, and deletedAnswers changes that
// data for the slots after it. The upgrade test works in a database of its own and compares kept
// counts with recomputed ones in SQL.
constexpr qint64 kDay = 24 * 60 * 60;

using TCountKey = std::tuple<QString, QString, int>; // level, kanji, right radical
using TCountMap = std::map<TCountKey, TClassCount>;
using TClassMap = std::map<QString, TCountMap>;     // by user name

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The span is half open: with From 100 and To 200, an answer at 100 counts and one at 200 does
// not. A bound of 0 is no bound, and an empty level takes in every level.
bool inSpan(qint64 when, const QString& level, const TClassSpan& span)
{
    return (span.From == 0 || when >= span.From) && (span.To == 0 || when < span.To)
        && (span.Level.isEmpty() || level == span.Level);
}

// Counts `count` answers alike, the latest at `when`, into `into`.
void countInto(TCountMap& into, const QString& level, const QString& kanzi, int seikai, std::optional<int> picked,
               bool nameRight, bool review, qint64 count, qint64 when)
{
    // The entry is made on the first answer for its key, so a key without an answer in the span is
    // absent from the map, not present with zeros. The size check in COMPARE_COUNTS relies on
    // this.
    TClassCount& c = into[{level, kanzi, seikai}];
    c.Level = level;
    c.Kanzi = kanzi;
    c.Seikai = seikai;
    // A question left without a pick still counts as asked, but its radical is never right. With
    // seikai 85, a pick of 30 and the name right, Asked and NameRight go up while BusyuRight and
    // AllRight stay.
    const bool busyuRight = picked && *picked == seikai;
    // Reviews are kept apart from ordinary questions: they touch neither Asked nor Latest, and
    // they are right only when radical and name both are.
    if (review) {
        c.Reviews += count;
        c.ReviewsRight += busyuRight && nameRight ? count : 0;
        // The maximum is needed because summary groups are added after the single answers and may
        // be older than them.
        c.ReviewLatest = std::max(c.ReviewLatest, when);
    } else {
        c.Asked += count;
        c.BusyuRight += busyuRight ? count : 0;
        c.NameRight += nameRight ? count : 0;
        c.AllRight += busyuRight && nameRight ? count : 0;
        c.Latest = std::max(c.Latest, when);
    }
}

// The counts of a learner's history as the class window would make them
// from the answers one by one and the summary's groups.
TCountMap countsOf(const TStoreHistory& history, const TClassSpan& span)
{
    TCountMap counts;
    for (const TStoreAnswer& a : history.Answers)
        if (inSpan(a.When, a.Level, span))
            countInto(counts, a.Level, a.Kanzi, a.Seikai, a.Picked, a.NameRight, a.Review, 1, a.When);
    // A group has one time for all its answers, so it falls into the span whole or not at all: a
    // group of 5 whose latest answer is inside adds 5, even if some were given before the span
    // began.
    for (const TStoreAnswerGroup& g : history.Summary.Groups)
        if (inSpan(g.Latest, g.Level, span))
            countInto(counts, g.Level, g.Kanzi, g.Seikai, g.Picked, g.NameRight, g.Review, g.Count, g.Latest);
    return counts;
}

TCountMap mapOf(const std::vector<TClassCount>& counts)
{
    // Uses the same key as countInto, so the server's counts and the tallied ones can be looked up
    // against each other.
    TCountMap m;
    for (const TClassCount& c : counts)
        m[{c.Level, c.Kanzi, c.Seikai}] = c;
    return m;
}

QString describe(const TClassCount& c)
{
    // Level and kanji go in through one arg call, so a percent sign in either would not be taken
    // for a later placeholder. The four figures after the key are asked, radical right, name right
    // and both right.
    return QStringLiteral("%1 %2 %3: %4/%5/%6/%7 reviews %8/%9 at %10, %11")
        .arg(c.Level, c.Kanzi)
        .arg(c.Seikai)
        .arg(c.Asked)
        .arg(c.BusyuRight)
        .arg(c.NameRight)
        .arg(c.AllRight)
        .arg(c.Reviews)
        .arg(c.ReviewsRight)
        .arg(c.Latest)
        .arg(c.ReviewLatest);
}

// Fails with the first count that differs.
#define COMPARE_COUNTS(actual, expected)                                                                     \
    do {                                                                                                     \
        const TCountMap& a_ = (actual);                                                                      \
        const TCountMap& e_ = (expected);                                                                    \
        for (const auto& [key, c] : e_) {                                                                    \
            const auto it = a_.find(key);                                                                    \
            QVERIFY2(it != a_.end(), qPrintable(QStringLiteral("missing: ") + describe(c)));                 \
            QVERIFY2(it->second == c, qPrintable(describe(it->second) + QStringLiteral(" instead of ") + describe(c))); \
        }                                                                                                    \
        QCOMPARE(a_.size(), e_.size());                                                                      \
    } while (false)

// Answers of two levels over 60 days, a few kanji often, with reviews and
// questions left without a pick.
TStoreSet randomSet(QRandomGenerator& rng, qint64 when)
{
    static const QStringList kanzi{QStringLiteral("海"), QStringLiteral("池"), QStringLiteral("休"),
                                   QStringLiteral("体"), QStringLiteral("村")};
    TStoreSet set;
    set.Id = QUuid::createUuid();
    for (int i = 0; i < 10; ++i) {
        TStoreAnswer a;
        a.Id = QUuid::createUuid();
        // Answers of a set lie one second apart, so a set begun at the present moment reaches up
        // to 9 seconds into the future.
        a.When = when + i;
        a.Level = rng.bounded(3) == 0 ? QStringLiteral("4") : QStringLiteral("5");
        const int k = int(rng.bounded(kanzi.size()));
        a.Kanzi = kanzi[k];
        // The right radical is tied to the kanji's place in the list, 85 for the first and 89 for
        // the last. Five kanji at two levels give at most ten keys, so many answers meet in the
        // same count.
        a.Seikai = 85 + k;
        // Of five equal chances, three pick the right radical, one picks 30, which is wrong for
        // all these kanji, and one leaves Picked empty.
        const quint32 pick = rng.bounded(5);
        if (pick < 3)
            a.Picked = a.Seikai;
        else if (pick == 3)
            a.Picked = 30;
        a.NameRight = rng.bounded(3) != 0;
        // Only the last two answers of a set can be reviews, each with an even chance.
        a.Review = i >= 8 && rng.bounded(2) == 0;
        set.Answers.push_back(a);
    }
    // About half the sets carry a record. Its rate and score are drawn on their own and do not
    // follow from the answers in the set.
    if (rng.bounded(2) == 0)
        set.Record = TStoreRecord{QUuid::createUuid(), int(rng.bounded(101)), int(rng.bounded(11)), 10,
                                  QStringLiteral("-"), set.Answers.front().Level,
                                  QDateTime::fromSecsSinceEpoch(when).toString(QStringLiteral("yyyy/MM/dd")), when,
                                  QStringLiteral("PC-01")};
    return set;
}

// A summary brought in from a folder, as --import-folder writes it.
void addSummary(TPgConnection& admin, const QString& role, qint64 latest)
{
    // The 12 answers stated here must equal the sum of the groups below, 5 + 4 + 3; the upgrade
    // test adds the same 12 to its expected total.
    admin.Exec("INSERT INTO hotaru.answer_summaries (learner, answers, first_at, last_at)"
               " VALUES ($1, 12, to_timestamp($2::bigint - 86400), to_timestamp($2::bigint))",
               {PgText(role), PgNumber(latest)}, 5000);
    // The first two groups share a key and differ only in the pick, so together they must give 9
    // asked and 5 right. The third is all reviews, of a kanji that randomSet never uses, so its
    // count rests on the summary alone.
    admin.Exec("INSERT INTO hotaru.answer_groups (learner, level, kanzi, seikai, picked, name_right, review, answers,"
               " latest_at) VALUES ($1, '5', '海', 85, 85, true, false, 5, to_timestamp($2::bigint)),"
               " ($1, '5', '海', 85, NULL, false, false, 4, to_timestamp($2::bigint - 3600)),"
               " ($1, '5', '漢', 85, 85, true, true, 3, to_timestamp($2::bigint - 7200))",
               {PgText(role), PgNumber(latest)}, 5000);
}

} // namespace

class TstServerClass : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        HOTARU_START_SERVER(FFixture);
        // The fixed seed repeats the same levels, kanji and picks on each run; ids are new each
        // time, and times are counted back from the present.
        QRandomGenerator rng(20270105);
        auto admin = FFixture.Admin();
        for (int l = 0; l < 3; ++l) {
            const QString name = UniqueName(QStringLiteral("counted"));
            const QString password = RandomPassword();
            auto seat = FFixture.NewStore();
            QVERIFY(seat->CreateUser(name, password).ok());
            for (int s = 0; s < 40; ++s) {
                const TStoreSet set = randomSet(rng, now() - qint64(rng.bounded(60 * kDay)));
                QCOMPARE(seat->SaveSet(set).Value, TSaveOutcome::Sent);
                // The same set object goes out again with the same ids, for s = 0, 10, 20 and 30,
                // and the store must answer Sent as it did the first time.
                if (s % 10 == 0) // a set sent again counts once
                    QCOMPARE(seat->SaveSet(set).Value, TSaveOutcome::Sent);
            }
            // Only the first learner gets a summary. At 45 days old it lies inside the 50 to 20
            // day term and outside the last 30 days, so the spans below test it both ways.
            if (l == 0)
                addSummary(*admin, FFixture.RoleOf(name), now() - 45 * kDay);
            FLearners << name;
            FPasswords << password;
        }
        FTeacher = UniqueName(QStringLiteral("sensei"));
        FFixture.MakeTeacher(FTeacher, QStringLiteral("pw-teacher"));
    }
    void cleanupTestCase() { FFixture.Stop(); }

    void countsEqualTheAnswers_data()
    {
        // Both columns count days back from the moment the row runs. In "to", -1 stands for a
        // bound one day ahead, while 0 leaves the end open.
        QTest::addColumn<qint64>("from"); // days ago; 0: no bound
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QString>("level");
        QTest::newRow("all of the time") << qint64(0) << qint64(0) << QString();
        QTest::newRow("all of the time, ５級") << qint64(0) << qint64(0) << QStringLiteral("5");
        QTest::newRow("the last 7 days") << qint64(7) << qint64(-1) << QString();
        QTest::newRow("the last 30 days, ４級") << qint64(30) << qint64(-1) << QStringLiteral("4");
        QTest::newRow("a term with the summary's days") << qint64(50) << qint64(20) << QString();
        QTest::newRow("a term, ５級") << qint64(50) << qint64(20) << QStringLiteral("5");
        // This row and the next set their bounds a day to either side of the 45-day-old summary,
        // so each takes it in, once by its start and once by its end.
        QTest::newRow("from a day on") << qint64(46) << qint64(0) << QString();
        QTest::newRow("up to a day") << qint64(0) << qint64(44) << QString();
        QTest::newRow("days with no answer") << qint64(200) << qint64(100) << QString();
        QTest::newRow("a level no answer has") << qint64(0) << qint64(0) << QStringLiteral("2");
    }
    void countsEqualTheAnswers()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QString, level);
        const qint64 t = now();
        // The clock is read once, so server and tally get identical bounds. A row of 7 and -1
        // gives From = t - 604800 and To = t + 86400; the day ahead keeps answers dated a few
        // seconds in the future inside.
        const TClassSpan span{from ? t - from * kDay : 0, to > 0 ? t - to * kDay : to < 0 ? t + kDay : 0, level};
        compareWithAnswers(span);
    }

    // Answers deleted in part find their latest answer again; a learner's
    // whole history deleted leaves no count.
    void deletedAnswers()
    {
        // The rows are removed straight from the table, not through a store, so the counts have to
        // follow a plain SQL delete.
        FFixture.Admin()->Exec("DELETE FROM hotaru.answers WHERE learner = $1 AND answered_at < now() - interval '20 days'",
                               {PgText(FFixture.RoleOf(FLearners[1]))}, 5000);
        // This takes away the group of 3 reviews, the only answers for its kanji, so that key must
        // vanish from the class and not stay behind with zeros.
        FFixture.Admin()->Exec("DELETE FROM hotaru.answer_groups WHERE learner = $1 AND review",
                               {PgText(FFixture.RoleOf(FLearners[0]))}, 5000);
        auto learner = FFixture.NewStore();
        QVERIFY(learner->LogOn(FLearners[2], FPasswords[2]).ok());
        QVERIFY(learner->DeleteAnswers().Value > 0);
        compareWithAnswers({});
        compareWithAnswers({now() - 30 * kDay, 0, QString()});
        // The learner whose history is gone must still be listed, with no counts: at() throws if
        // the name is missing.
        const TClassMap cls = readClass({});
        QVERIFY(cls.at(FLearners[2]).empty());
        QVERIFY(!cls.at(FLearners[1]).empty());
    }

    // Four seats of one learner saving the same kanji at the same moments:
    // every set sent, none waits for another in a circle, counts all there.
    void seatsOfOneLearnerAtOnce()
    {
        const QString name = UniqueName(QStringLiteral("foursome"));
        const QString password = RandomPassword();
        QVERIFY(FFixture.NewStore()->CreateUser(name, password).ok());
        std::vector<std::unique_ptr<TServerStore>> seats;
        // Every seat has its own store and is logged on before the first thread starts, so the
        // threads do nothing but save.
        for (int s = 0; s < 4; ++s) {
            seats.push_back(FFixture.NewStore(QStringLiteral("seat-%1").arg(s)));
            QVERIFY(seats.back()->LogOn(name, password).ok());
        }
        // The threads only add to this number; the check on it is made in the main thread once all
        // have ended.
        std::atomic<int> notSent = 0;
        std::vector<std::thread> threads;
        for (int s = 0; s < 4; ++s)
            threads.emplace_back([&, s] {
                // Each seat has its own seed and so its own answers, but all draw from the same
                // ten keys, which makes the seats meet on the same counts.
                QRandomGenerator rng{quint32(s)};
                for (int i = 0; i < 15; ++i)
                    if (seats[size_t(s)]->SaveSet(randomSet(rng, now() - i)).Value != TSaveOutcome::Sent)
                        ++notSent;
            });
        // All threads are joined before the first check, because a failing check returns at once
        // and destroying a running thread object would end the program.
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(notSent.load(), 0);
        auto teacher = teacherStore();
        const TStoreReply<TStoreHistory> history = teacher->ReadAnswers(name);
        // Four seats with 15 sets of 10 answers each make 600.
        QCOMPARE(history.Value.Answers.size(), size_t(4 * 15 * 10));
        const TClassMap cls = readClass({});
        QVERIFY2(cls.count(name), "the learner is not in the class");
        COMPARE_COUNTS(cls.at(name), countsOf(history.Value, {}));
    }

    // A learner reads no class; every learner shows with the latest answer.
    void whoReadsTheClass()
    {
        auto learner = FFixture.NewStore();
        QVERIFY(learner->LogOn(FLearners[0], FPasswords[0]).ok());
        QCOMPARE(learner->ReadClassCounts({}).Outcome, TStoreOutcome::NotAllowed);
        auto teacher = teacherStore();
        const TStoreReply<std::vector<TClassCounts>> r = teacher->ReadClassCounts({});
        QVERIFY(r.ok());
        for (const TClassCounts& m : r.Value) {
            const TStoreHistory h = teacher->ReadAnswers(m.UserName).Value;
            // Starting from the summary's last time matters for a learner whose newest answer may
            // exist only in summarised form.
            qint64 last = h.Summary.Last;
            for (const TStoreAnswer& a : h.Answers)
                last = std::max(last, a.When);
            QCOMPARE(m.LastAnswer, last);
            const std::vector<TStoreRecord> records = teacher->LoadSeiseki(m.UserName).Value;
            // Without a record the loop below would compare nothing. This also holds for the
            // learner who deleted all answers: the records must have outlived them.
            QVERIFY(!records.empty());
            QCOMPARE(m.Records.size(), records.size());
            for (size_t i = 0; i < records.size(); ++i) {
                const TStoreRecord& record = records[i];
                // Records are compared by position, so the class must give them in the same order
                // as LoadSeiseki.
                QCOMPARE(m.Records[i], (TClassRecordFields{record.Rate, record.SeikaiCount, record.MondaiKazu, record.Level, record.Date}));
            }
        }
    }

    // A database of the first two files, with learners' answers and a
    // summary in it, upgraded: its counts are those of its answers.
    void upgradeOfADatabaseWithAnswers()
    {
        const QString db = QStringLiteral("oldschool");
        FFixture.Cluster().CreateDatabase(db);
        TPgConnection admin(FFixture.Cluster().AdminLogin(db), 10000, 60000);
        const std::vector<TSchemaFile> files = SchemaFiles();
        // Only the files up to version 2 are run by hand, which leaves the later ones for
        // InitServer to find and apply.
        for (const TSchemaFile& file : files)
            if (file.Version <= 2)
                admin.ExecScript(file.Sql, 60000);
        const QByteArray verifier = admin.PasswordVerifier(QStringLiteral("pw"), QStringLiteral("x"));
        admin.Exec("SELECT hotaru.register('l' || n, $1) FROM generate_series(1, 3) AS n", {verifier}, 60000);
        // Every value follows from g. For g = 3, learner l1 answers 海 at level 5 three hours ago,
        // with 86 right and 30 picked. For g = 30 the test on 5 comes before the test on 3, so
        // there is no pick at all. Learner and kanji both hang on g % 3, so each learner has a
        // single kanji here.
        admin.Exec("INSERT INTO hotaru.answers (id, learner, answered_at, level, kanzi, seikai, picked, name_right, review)"
                   " SELECT gen_random_uuid(), 'oldschool/l' || (1 + g % 3), now() - g * interval '1 hour',"
                   "  CASE WHEN g % 4 = 0 THEN '4' ELSE '5' END, (ARRAY['海', '池', '休'])[1 + g % 3], 85 + g % 2,"
                   "  CASE WHEN g % 5 = 0 THEN NULL WHEN g % 3 = 0 THEN 30 ELSE 85 + g % 2 END, g % 7 <> 0, g % 11 = 0"
                   " FROM generate_series(1, 3000) AS g",
                   {}, 60000);
        addSummary(admin, QStringLiteral("oldschool/l2"), now() - 200 * kDay);
        const TInitOutcome done = InitServer(FFixture.Cluster().Settings(db, RandomPassword()), TServerFixture::QuietConsole());
        // InitServer must report exactly the files above version 2, by name and in the order
        // SchemaFiles gives them.
        QStringList later;
        for (const TSchemaFile& file : files)
            if (file.Version > 2)
                later << file.Name;
        QCOMPARE(done.Applied, later);
        QCOMPARE(done.Version, files.back().Version);
        // The kept counts, and those made again from the answers, and the answers' own number.
        const char* const kept = "SELECT learner, level, kanzi, seikai, asked, busyu_right, name_right, all_right,"
                                 " reviews, reviews_right, latest_at, review_latest_at FROM hotaru.class_counts";
        // EXCEPT is taken in both directions and the leftovers are counted, so 0 means neither
        // side has a row the other lacks. EXCEPT treats two NULLs as equal, where a plain = would
        // not.
        const QString again = QStringLiteral(
            "SELECT count(*) FROM ((%1 EXCEPT SELECT * FROM hotaru.class_counts_between(NULL, NULL, NULL))"
            " UNION ALL (SELECT * FROM hotaru.class_counts_between(NULL, NULL, NULL) EXCEPT %1)) AS differing")
                                  .arg(QString::fromLatin1(kept));
        QCOMPARE(admin.Exec(again.toUtf8().constData(), {}, 60000).integer(0, 0), qint64(0));
        // The comparison above would also pass if both sides left out the same answers, so the
        // total is held against the number put in.
        QCOMPARE(admin.Exec("SELECT sum(asked + reviews) FROM hotaru.class_counts", {}, 60000).integer(0, 0),
                 qint64(3000 + 12));
        // There must be one row per key: three for each of the three learners, and two more from
        // the summary, whose kanji l2 has no single answers for, 11 in all.
        QCOMPARE(admin.Exec("SELECT count(*) FROM hotaru.class_counts", {}, 60000).integer(0, 0),
                 admin.Exec("SELECT count(*) FROM (SELECT DISTINCT learner, level, kanzi, seikai FROM hotaru.answers"
                            " UNION SELECT learner, level, kanzi, seikai FROM hotaru.answer_groups) AS keys",
                            {}, 60000)
                     .integer(0, 0));
        // And what comes in afterwards is counted as it comes.
        admin.Exec("INSERT INTO hotaru.answers (id, learner, answered_at, level, kanzi, seikai, picked, name_right, review)"
                   " VALUES (gen_random_uuid(), 'oldschool/l1', now(), '5', '海', 85, 85, true, false)",
                   {}, 5000);
        // The new answer falls on a key l1 already has, so an existing row must be updated, not
        // just a new one added.
        QCOMPARE(admin.Exec(again.toUtf8().constData(), {}, 60000).integer(0, 0), qint64(0));
    }

private:
    // Logs on a fresh store at each call. It stops with qFatal because the QVERIFY family returns
    // without a value and cannot be used in a function that has to return one.
    std::unique_ptr<TServerStore> teacherStore()
    {
        auto teacher = FFixture.NewStore(QStringLiteral("staff room"));
        if (!teacher->LogOn(FTeacher, QStringLiteral("pw-teacher")).ok())
            qFatal("the teacher cannot log on");
        return teacher;
    }

    TClassMap readClass(const TClassSpan& span)
    {
        const TStoreReply<std::vector<TClassCounts>> r = teacherStore()->ReadClassCounts(span);
        if (!r.ok())
            qFatal("reading the class failed: %s", qPrintable(r.Reason));
        TClassMap cls;
        for (const TClassCounts& m : r.Value)
            cls[m.UserName] = mapOf(m.Counts);
        return cls;
    }

    // The class and each learner's answers are read one after the other, so nothing may save or
    // delete between the two reads. A failing check leaves only this function; the caller goes on,
    // though the test is marked failed.
    void compareWithAnswers(const TClassSpan& span)
    {
        auto teacher = teacherStore();
        const TClassMap cls = readClass(span);
        for (const QString& name : FLearners) {
            const TStoreReply<TStoreHistory> history = teacher->ReadAnswers(name);
            QVERIFY(history.ok());
            // at() requires each learner to be in the class even when the span holds none of their
            // answers; the expected map is then empty, and so must the server's be.
            COMPARE_COUNTS(cls.at(name), countsOf(history.Value, span));
        }
    }

    TServerFixture FFixture;
    // Names and passwords go by the same index, and the tests rely on the places: 0 has the
    // summary, 1 loses its answers older than 20 days, 2 deletes its whole history.
    QStringList FLearners;
    QStringList FPasswords;
    QString FTeacher;
};

QTEST_GUILESS_MAIN(TstServerClass)
#include "tst_serverclass.moc"
