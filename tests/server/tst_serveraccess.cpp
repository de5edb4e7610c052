// SPDX-License-Identifier: GPL-3.0-or-later
// Who may do what on the school server, tried with direct SQL over
// loopback as each of them, not only through the program: two learners,
// a teacher, the registration role and a learner of another school's
// database on the same server. Every statement runs in a transaction that
// is rolled back, so that the rows do not depend on each other. Then: of
// many seats registering one name at the same moment exactly one wins; the
// functions that act for others cannot be led to other objects through
// their search_path; and no password in the clear reaches the server, not
// even its statement log.
#include "ServerFixture.h"
#include "StoreCases.h"
#include "server/Schema.h"
#include <QHash>
#include <QThread>
#include <QtTest>
#include <latch>
#include <map>
#include <thread>

namespace {

// Who runs a row's statement.
const QString kA = QStringLiteral("a"), kB = QStringLiteral("b"), kTeacher = QStringLiteral("t"),
              kRegistrar = QStringLiteral("registrar");

} // namespace

// Qt Test runs the slots in the order they are declared, and the class depends on it. The counts
// in directSql hold only for the rows initTestCase leaves, so they come before the slots that
// commit new learners, and noPasswordInTheClear comes last because it looks for the passwords the
// earlier slots gathered in FPasswordsSent.
class TstServerAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every statement and its parameters in the server's log.
        HOTARU_START_SERVER(FFixture, QStringList{QStringLiteral("log_statement = 'all'"),
                                                  QStringLiteral("log_min_duration_statement = 0")});
        // Both learners get the same load, one record, three answers and one setting, and the
        // expected numbers in directSql_data rest on it: a learner sees 1 and 3, the teacher 2 and
        // 6. Changing a number here means changing those rows too.
        for (const QString& who : {kA, kB}) {
            FNames[who] = UniqueName(who);
            FPasswords[who] = RandomPassword();
            auto store = FFixture.NewStore();
            QVERIFY(store->CreateUser(FNames[who], FPasswords[who]).ok());
            QVERIFY(store->SaveSet(MakeStoreSet(QStringLiteral("4"), 3)).ok());
            // The setting's value is the learner's own letter, so a query that joins all the
            // values it can see shows whose rows came back.
            QVERIFY(store->WriteSettings({who, {{QStringLiteral("Option"), QStringLiteral("MondaiKazu"), who}}}).ok());
            FPasswordsSent << FPasswords[who];
        }
        FNames[kTeacher] = UniqueName(kTeacher);
        FPasswords[kTeacher] = RandomPassword();
        FFixture.MakeTeacher(FNames[kTeacher], FPasswords[kTeacher]);
        auto teacher = FFixture.NewStore();
        QVERIFY(teacher->LogOn(FNames[kTeacher], FPasswords[kTeacher]).ok());
        // Two assignments are written from one struct: the first names learner a, the second has a
        // new id and an empty Learner and so is for the whole class. Learner a therefore sees 2
        // and learner b sees 1.
        TAssignment a;
        a.Id = QUuid::createUuid();
        a.Learner = FNames[kA];
        a.Level = QStringLiteral("5");
        a.Sets = 2;
        a.Due = QDate::currentDate();
        QVERIFY(teacher->WriteAssignment(a).ok());
        a.Id = QUuid::createUuid();
        a.Learner.clear();
        QVERIFY(teacher->WriteAssignment(a).ok());
    }
    void cleanupTestCase() { FFixture.Stop(); }

    // A refusal shows in one of two ways. Where the role lacks the right, or a new row fails a row
    // policy's check, PostgreSQL raises an error and the row expects its SQLSTATE. Where the right
    // exists but the rows are out of reach, the statement succeeds and the row expects a count of
    // 0.
    void directSql_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("sql");
        // "{a}", "{b}": the learners' roles; "{v}": a SCRAM verifier.
        QTest::addColumn<QStringList>("params");
        // The first value the statement gives, or "SQLSTATE xxxxx".
        QTest::addColumn<QString>("expected");
        // 42501 is PostgreSQL's insufficient_privilege.
        const QString denied = QStringLiteral("SQLSTATE 42501");
        const QString count = QStringLiteral("SELECT count(*) FROM hotaru.");
        // The learner is the one parameter, so the same statement serves for one's own role and
        // for another's, and only the name can make the difference.
        const QString record =
            QStringLiteral("(gen_random_uuid(), $1, 70, 7, 10, '-', '3', '2026/12/16')");
        const QString insertRecord =
            QStringLiteral("INSERT INTO hotaru.results (id, learner, rate, seikai_count, mondai_kazu, hindo, level,"
                           " date_text) VALUES ")
            + record;
        // A bare INSERT, UPDATE or DELETE gives no row to read a value from. Wrapped like this it
        // gives the number of rows it touched: 0 for a DELETE that finds none in reach, 1 for one
        // added record. Statements expected to fail need no wrapping, and the statement passed in
        // must not have a RETURNING of its own.
        const auto changed = [](const QString& statement) {
            return QStringLiteral("WITH changed AS (%1 RETURNING 1) SELECT count(*) FROM changed").arg(statement);
        };

        // A learner's own rows, and no one else's.
        QTest::newRow("a learner reads their records only") << kA << count + "results" << QStringList() << "1";
        QTest::newRow("… their answers only") << kA << count + "answers" << QStringList() << "3";
        QTest::newRow("… their own learner row") << kA << count + "learners" << QStringList() << "1";
        // With b's row in sight the joined text would hold both letters, so "a" alone shows that
        // nothing else was read.
        QTest::newRow("… their settings only") << kA << "SELECT string_agg(value, ',') FROM hotaru.settings"
                                               << QStringList() << "a";
        QTest::newRow("… their assignments and the class's") << kA << count + "assignments" << QStringList() << "2";
        QTest::newRow("… and the other's none") << kB << count + "assignments" << QStringList() << "1";
        // Asking for the other by name is no error; the rows are simply not there for this role,
        // hence 0 and not a SQLSTATE.
        QTest::newRow("another's records, asked by name") << kA << count + "results WHERE learner = $1"
                                                          << QStringList{"{b}"} << "0";
        QTest::newRow("adding a record as another") << kA << insertRecord << QStringList{"{b}"} << denied;
        QTest::newRow("adding one's own record") << kA << changed(insertRecord) << QStringList{"{a}"} << "1";
        QTest::newRow("changing a record") << kA << "UPDATE hotaru.results SET rate = 100" << QStringList() << denied;
        // Learners do hold the right to delete records, so the statement runs; the 0 shows that
        // b's record was not among the rows it could reach.
        QTest::newRow("deleting another's records")
            << kA << changed("DELETE FROM hotaru.results WHERE learner = $1") << QStringList{"{b}"} << "0";
        QTest::newRow("deleting another's answers")
            << kA << changed("DELETE FROM hotaru.answers WHERE learner = $1") << QStringList{"{b}"} << "0";
        QTest::newRow("another's full name")
            << kA << changed("UPDATE hotaru.learners SET full_name = 'x' WHERE role_name = $1") << QStringList{"{b}"}
            << "0";
        QTest::newRow("one's own full name")
            << kA << changed("UPDATE hotaru.learners SET full_name = 'x' WHERE role_name = $1") << QStringList{"{a}"}
            << "1";
        // Rights on learners go by column: the rows above may update full_name, while role_name
        // and must_change_password are refused even in one's own row.
        QTest::newRow("one's own row's name") << kA << "UPDATE hotaru.learners SET role_name = 'x'" << QStringList()
                                              << denied;
        QTest::newRow("one's own one-time password mark")
            << kA << "UPDATE hotaru.learners SET must_change_password = false" << QStringList() << denied;
        QTest::newRow("another's settings")
            << kA << "INSERT INTO hotaru.settings (learner, section, key, value) VALUES ($1, 'Option', 'x', 'y')"
            << QStringList{"{b}"} << denied;
        QTest::newRow("an assignment") << kA
                                       << "INSERT INTO hotaru.assignments (id, level, sets, due)"
                                          " VALUES (gen_random_uuid(), '5', 1, now())"
                                       << QStringList() << denied;
        // Asked and reviews are added together, so the sum equals the three answers saved
        // whichever of the two columns each was counted in.
        QTest::newRow("… their own class counts only")
            << kA << "SELECT sum(asked + reviews) FROM hotaru.class_counts" << QStringList() << "3";
        QTest::newRow("… another's counts, asked by name")
            << kA << count + "class_counts WHERE learner = $1" << QStringList{"{b}"} << "0";
        // The function is not in the list of those that run as their owner (see
        // definerFunctionsFixTheirPath), so it reads with the caller's rights and b's rows stay
        // hidden. If it ran as its owner, this row would be the one to notice.
        QTest::newRow("… and another's through the span function")
            << kA << "SELECT count(*) FROM hotaru.class_counts_between(NULL, NULL, NULL) WHERE learner = $1"
            << QStringList{"{b}"} << "0";
        // Saving a set through the store fills these counts, yet the learner may not write them
        // directly, not even under their own name.
        QTest::newRow("counts made up") << kA
                                        << "INSERT INTO hotaru.class_counts (learner, level, kanzi, seikai, asked)"
                                           " VALUES ($1, '5', 'x', 1, 100)"
                                        << QStringList{"{a}"} << denied;
        QTest::newRow("counts changed") << kA << "UPDATE hotaru.class_counts SET asked = 100" << QStringList()
                                        << denied;
        // The parameter is a proper verifier, so the refusal can only be about who is calling and
        // not about the form of the password.
        QTest::newRow("a registration") << kA << "SELECT hotaru.register('x', $1)" << QStringList{"{v}"} << denied;
        QTest::newRow("a password reset") << kA << "SELECT hotaru.reset_password($1, $2)"
                                          << QStringList{"{bname}", "{v}"} << denied;
        // Learners may call this function, so the refusal comes from the check of its argument:
        // 28P01 is invalid_password, not a missing right.
        QTest::newRow("a password in the clear") << kA << "SELECT hotaru.change_password('secret')" << QStringList()
                                                 << "SQLSTATE 28P01";
        QTest::newRow("another's password, directly")
            << kA << "DO $$ BEGIN EXECUTE format('ALTER ROLE %I PASSWORD ''x''', current_setting('my.b')); END $$"
            << QStringList() << denied;
        // Setting "role" through set_config does what SET LOCAL ROLE does, but lets the role's
        // name be a parameter. It is refused to a role that is not a member of the other.
        QTest::newRow("the teachers' role") << kA << "SELECT set_config('role', $1, true)"
                                            << QStringList{"{teachers}"} << denied;
        // Temporary objects live in pg_temp, which PostgreSQL searches first for tables unless the
        // path places it elsewhere. This row and the fixed search_path of the functions each keep
        // such a table from standing in for a real one.
        QTest::newRow("a temporary table") << kA << "CREATE TEMP TABLE x (i int)" << QStringList() << denied;
        QTest::newRow("a table in the schema") << kA << "CREATE TABLE hotaru.x (i int)" << QStringList() << denied;
        QTest::newRow("a function in public")
            << kA << "CREATE FUNCTION public.format(text, text) RETURNS text LANGUAGE sql AS 'SELECT $1'"
            << QStringList() << denied;
        QTest::newRow("the password hashes") << kA << "SELECT count(*) FROM pg_catalog.pg_authid" << QStringList()
                                             << denied;
        // COPY from a file on the server needs a superuser or a member of pg_read_server_files,
        // whatever rights the role has on the table.
        QTest::newRow("a file of the server") << kA << "COPY hotaru.settings FROM '/etc/passwd'" << QStringList()
                                              << denied;

        // A teacher reads the class, sets assignments, resets learners' passwords.
        QTest::newRow("the teacher reads every record") << kTeacher << count + "results" << QStringList() << "2";
        QTest::newRow("… every answer") << kTeacher << count + "answers" << QStringList() << "6";
        // The teacher has an account but no row in learners, so the count is 2 and not 3.
        QTest::newRow("… every learner") << kTeacher << count + "learners" << QStringList() << "2";
        QTest::newRow("… every learner's counts")
            << kTeacher << "SELECT sum(asked + reviews) FROM hotaru.class_counts" << QStringList() << "6";
        QTest::newRow("… every learner's settings") << kTeacher << count + "settings" << QStringList() << "2";
        QTest::newRow("the teacher adds no record") << kTeacher << insertRecord << QStringList{"{a}"} << denied;
        QTest::newRow("… deletes none") << kTeacher << "DELETE FROM hotaru.results" << QStringList() << denied;
        QTest::newRow("the teacher sets an assignment")
            << kTeacher
            << changed("INSERT INTO hotaru.assignments (id, learner, level, sets, due)"
                       " VALUES (gen_random_uuid(), $1, '5', 1, now())")
            << QStringList{"{b}"} << "1";
        // The row above leaves set_by out and succeeds; naming the column at all is what is
        // refused here.
        QTest::newRow("… not in another's name")
            << kTeacher
            << "INSERT INTO hotaru.assignments (id, level, sets, due, set_by) VALUES (gen_random_uuid(), '5', 1, now(), $1)"
            << QStringList{"{a}"} << denied;
        // The three places are filled with SQL text, not with parameters: a level comes with its
        // own quotes, and the radicals may be NULL or a whole array expression.
        const QString newAssignment =
            QStringLiteral("INSERT INTO hotaru.assignments (id, level, radicals, sets, due)"
                           " VALUES (gen_random_uuid(), %1, %2, %3, now())");
        // 23514 is a check constraint's violation: the teacher has the right to insert, but the
        // table refuses the value. 101 sets and, below, 301 radicals are the first numbers past
        // the limits.
        QTest::newRow("… of no more than 100 sets") << kTeacher << newAssignment.arg("'5'", "NULL", "101")
                                                    << QStringList() << "SQLSTATE 23514";
        QTest::newRow("… of a level the buttons have") << kTeacher << newAssignment.arg("'1'", "NULL", "1")
                                                       << QStringList() << "SQLSTATE 23514";
        QTest::newRow("… of no more than 300 radicals")
            << kTeacher << newAssignment.arg("'5'", "array(SELECT generate_series(1, 301))", "1") << QStringList()
            << "SQLSTATE 23514";
        // Without a WHERE it reaches both assignments made in initTestCase, hence 2.
        QTest::newRow("… changes what one asks")
            << kTeacher << changed("UPDATE hotaru.assignments SET sets = 4, radicals = '{9, 30}'") << QStringList()
            << "2";
        QTest::newRow("… never its number") << kTeacher << "UPDATE hotaru.assignments SET number = 99"
                                            << QStringList() << denied;
        QTest::newRow("… nor who gave it") << kTeacher << "UPDATE hotaru.assignments SET set_by = 'x'"
                                           << QStringList() << denied;
        QTest::newRow("… nor when") << kTeacher << "UPDATE hotaru.assignments SET set_at = now()" << QStringList()
                                    << denied;
        // One statement deletes the highest number, adds an assignment and compares the two
        // numbers, so the answer is a single boolean, which PostgreSQL writes as "t".
        QTest::newRow("… and a number taken back is never given again")
            << kTeacher
            << "WITH gone AS (DELETE FROM hotaru.assignments WHERE number = (SELECT max(number)"
               " FROM hotaru.assignments) RETURNING number), added AS ("
               + newAssignment.arg("'5'", "NULL", "1") + " RETURNING number)"
               " SELECT (SELECT number FROM added) > (SELECT number FROM gone)"
            << QStringList() << "t";
        QTest::newRow("a learner changes no assignment")
            << kA << "UPDATE hotaru.assignments SET sets = 1" << QStringList() << denied;
        QTest::newRow("… nor takes one back") << kA << "DELETE FROM hotaru.assignments" << QStringList() << denied;
        QTest::newRow("the teacher resets a learner's password")
            << kTeacher << "SELECT hotaru.reset_password($1, $2)" << QStringList{"{aname}", "{v}"} << "reset";
        // The function answers with a word when the name is not a learner's, but raises 28P01 when
        // the password is no verifier, as the next row shows.
        QTest::newRow("… not a teacher's") << kTeacher << "SELECT hotaru.reset_password($1, $2)"
                                           << QStringList{"{tname}", "{v}"} << "not-a-learner";
        QTest::newRow("… and only to a verifier") << kTeacher << "SELECT hotaru.reset_password($1, 'secret')"
                                                  << QStringList{"{aname}"} << "SQLSTATE 28P01";

        // The registration role registers, and does nothing else.
        QTest::newRow("the registrar registers") << kRegistrar << "SELECT hotaru.register($1, $2)"
                                                 << QStringList{"{new}", "{v}"} << "registered";
        QTest::newRow("… a taken name is refused") << kRegistrar << "SELECT hotaru.register($1, $2)"
                                                   << QStringList{"{aname}", "{v}"} << "taken";
        // Unlike reset_password and change_password, register reports a password in the clear as a
        // returned word and raises no error.
        QTest::newRow("… only with a verifier") << kRegistrar << "SELECT hotaru.register($1, 'secret')"
                                                << QStringList{"{new}"} << "bad-password";
        QTest::newRow("… reads no learner") << kRegistrar << count + "learners" << QStringList() << denied;
        QTest::newRow("… no record") << kRegistrar << count + "results" << QStringList() << denied;
        QTest::newRow("… makes no role") << kRegistrar << "CREATE ROLE x LOGIN" << QStringList() << denied;
        QTest::newRow("… resets no password") << kRegistrar << "SELECT hotaru.reset_password($1, $2)"
                                              << QStringList{"{aname}", "{v}"} << denied;
        // The expected version comes from the program's own SchemaVersion(), so a newer schema
        // needs no change to this row.
        QTest::newRow("… reads the schema's version") << kRegistrar << "SELECT max(version) FROM hotaru.schema_version"
                                                      << QStringList() << QString::number(SchemaVersion());
    }
    void directSql()
    {
        QFETCH(QString, who);
        QFETCH(QString, sql);
        QFETCH(QStringList, params);
        QFETCH(QString, expected);
        TPgConnection& c = connection(who);
        TPgParams values;
        // Tokens are turned into values before BEGIN, while no transaction is open on the
        // connection.
        for (const QString& p : params)
            values.append(PgText(param(p, c)));
        c.Exec("BEGIN", {}, 5000);
        // The third argument, true, keeps the setting for this transaction only, so it has to come
        // after BEGIN and is gone after the ROLLBACK.
        c.Exec("SELECT set_config('my.b', $1, true)", {PgText(FFixture.RoleOf(FNames[kB]))}, 5000);
        QString got;
        try {
            got = c.Exec(sql.toUtf8().constData(), values, 5000).text(0, 0);
        } catch (const ServerError& e) {
            // An error leaves the transaction aborted, and PostgreSQL then takes nothing but its
            // end, which the ROLLBACK below gives.
            got = QStringLiteral("SQLSTATE ") + e.sqlState();
        }
        // The rollback stands before QCOMPARE because a failed QCOMPARE returns from the function
        // at once. The connection is kept for later rows, which would otherwise start inside this
        // row's transaction.
        c.Exec("ROLLBACK", {}, 5000);
        QCOMPARE(got, expected);
    }

    // Each school's database has its own roles: a learner of another
    // cannot even connect to this one.
    void anotherSchoolsLearner()
    {
        const QString other = QStringLiteral("otherschool");
        FFixture.Cluster().CreateDatabase(other);
        const TServerSettings settings = FFixture.Cluster().Settings(other, RandomPassword());
        InitServer(settings, TServerFixture::QuietConsole());
        QTemporaryDir journals;
        TServerStore store(settings, journals.path(), QStringLiteral("seat"));
        const QString password = RandomPassword();
        // Registering here shows that the name and password are good in the other database, so the
        // refused connection below cannot be put down to a wrong password.
        QVERIFY(store.CreateUser(FNames[kA], password).ok()); // the same name, another school
        try {
            FFixture.ConnectAs(other + u'/' + FNames[kA], password);
            QFAIL("a learner of another school connected");
        } catch (const ServerError& e) {
            QCOMPARE(e.problem(), TServerProblem::NotAllowed);
        }
        // The name is still free here, and taken there.
        auto here = FFixture.NewStore();
        // initTestCase registered this name here with a password of its own, so the other school's
        // password is a wrong one: the two accounts share a name and nothing else.
        QCOMPARE(here->LogOn(FNames[kA], password).Outcome, TStoreOutcome::WrongPassword);
    }

    // Every function that runs as its owner names its search_path, with
    // pg_temp last; nothing else in the schema runs as its owner.
    void definerFunctionsFixTheirPath()
    {
        // The settings of each function are joined with ";" into one text, and a function without
        // any gives an empty one. The exact comparison below therefore fails for a missing path, a
        // different path or an additional setting.
        const TPgRows rows = FFixture.Admin()->Exec(
            "SELECT p.proname, p.prosecdef, coalesce(array_to_string(p.proconfig, ';'), '')"
            " FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'hotaru'"
            " ORDER BY 1",
            {}, 5000);
        QStringList definers;
        for (int i = 0; i < rows.rows(); ++i) {
            // This is asked of each function in the schema, also of those that run as their
            // caller.
            QCOMPARE(rows.text(i, 2), QStringLiteral("search_path=pg_catalog, pg_temp"));
            if (rows.boolean(i, 1))
                definers << rows.text(i, 0);
        }
        // The names come sorted from the query, so the list must be in that order. A new function
        // that runs as its owner fails here until it is added on purpose.
        QCOMPARE(definers, (QStringList{"change_password", "keep_class_counts", "register", "reset_password"}));
        // And the schema may be written to by its owner only.
        const TPgRows owners = FFixture.Admin()->Exec(
            "SELECT count(*) FROM pg_roles r WHERE r.rolname <> $1 AND NOT r.rolsuper"
            " AND has_schema_privilege(r.oid, 'hotaru', 'CREATE')",
            {PgText(FFixture.Database() + QStringLiteral(":owner"))}, 5000);
        // Superusers are left out of the query because they hold every privilege anyway; 0 means
        // that no role besides the owner could place an object in the schema.
        QCOMPARE(owners.text(0, 0), QStringLiteral("0"));
    }

    // Many seats register one name at the same moment: exactly one is
    // registered, and only its password logs on.
    void registrationRace_data()
    {
        QTest::addColumn<int>("seats");
        QTest::newRow("2 seats") << 2;
        QTest::newRow("8 seats") << 8;
        QTest::newRow("16 seats") << 16;
    }
    void registrationRace()
    {
        QFETCH(int, seats);
        const QString name = UniqueName(QStringLiteral("race"));
        std::vector<std::unique_ptr<TServerStore>> stores;
        std::vector<QString> passwords;
        // Stores and passwords are made before any thread starts, so that the threads have nothing
        // left to do but register.
        for (int i = 0; i < seats; ++i) {
            stores.push_back(FFixture.NewStore(QStringLiteral("seat-%1").arg(i)));
            passwords.push_back(RandomPassword());
        }
        // The vector has its full size from the start and each thread writes its own element, so
        // no lock is needed. Failed as the first value counts neither as a winner nor as a
        // refusal.
        std::vector<TStoreOutcome> outcomes(size_t(seats), TStoreOutcome::Failed);
        std::latch start(seats);
        std::vector<std::thread> threads;
        for (int i = 0; i < seats; ++i)
            threads.emplace_back([&, i] {
                // No thread goes on until all of them have arrived, which brings the calls as
                // close together as the system allows.
                start.arrive_and_wait();
                outcomes[size_t(i)] = stores[size_t(i)]->CreateUser(name, passwords[size_t(i)]).Outcome;
            });
        // Joining comes before any check: the outcomes may be read only then, and a failed check
        // that returned with threads still joinable would end the program.
        for (std::thread& t : threads)
            t.join();
        const auto winners = std::count(outcomes.begin(), outcomes.end(), TStoreOutcome::Done);
        const auto refused = std::count(outcomes.begin(), outcomes.end(), TStoreOutcome::NameTaken);
        QCOMPARE(int(winners), 1);
        // With 16 seats this asks for 15 times NameTaken. A seat that failed for another reason,
        // such as an error from the database, makes the number too small.
        QCOMPARE(int(refused), seats - 1);
        const size_t winner = size_t(std::find(outcomes.begin(), outcomes.end(), TStoreOutcome::Done) - outcomes.begin());
        auto check = FFixture.NewStore();
        // Each password is tried, the losers' too, so a late registration that overwrote the
        // winner's password would show.
        for (size_t i = 0; i < size_t(seats); ++i)
            QCOMPARE(check->LogOn(name, passwords[i]).ok(), i == winner);
        // The refused seats' passwords were used in a registration as well, so the search of the
        // log includes them.
        for (const QString& p : passwords)
            FPasswordsSent << p;
        const TPgRows rows =
            FFixture.Admin()->Exec("SELECT count(*) FROM hotaru.learners WHERE user_name = $1", {PgText(name)}, 5000);
        QCOMPARE(rows.text(0, 0), QStringLiteral("1"));
    }

    // Passwords reach the server as SCRAM verifiers only: none of them
    // stands in the server's log of every statement and its parameters,
    // and every learner's role holds a verifier.
    void noPasswordInTheClear()
    {
        // One account goes through the three ways a password is set: registration, the learner's
        // own change and the teacher's reset.
        auto store = FFixture.NewStore();
        const QString name = UniqueName(QStringLiteral("clear"));
        const QString first = RandomPassword(), second = RandomPassword(), third = RandomPassword();
        QVERIFY(store->CreateUser(name, first).ok());
        QVERIFY(store->ChangePassword(first, second).ok());
        auto teacher = FFixture.NewStore();
        QVERIFY(teacher->LogOn(FNames[kTeacher], FPasswords[kTeacher]).ok());
        QVERIFY(teacher->ResetPassword(name, third).ok());
        QVERIFY(store->LogOn(name, third).ok());
        FPasswordsSent << first << second << third << FFixture.Settings().RegistrationPassword;

        const QString log = serverLog();
        // serverLog gives an empty text when the file cannot be opened, and an empty text would
        // pass the search below; this check rules that out.
        QVERIFY(log.contains(QStringLiteral("hotaru.reset_password"))); // the log does hold the statements
        for (const QString& password : FPasswordsSent)
            QVERIFY2(!log.contains(password), qPrintable(password));
        const TPgRows rows = FFixture.Admin()->Exec(
            "SELECT count(*), count(*) FILTER (WHERE rolpassword LIKE 'SCRAM-SHA-256$%') FROM pg_authid"
            " WHERE rolname LIKE $1",
            {PgText(FFixture.Database() + QStringLiteral("/%"))}, 5000);
        // The lower bound keeps the next comparison from passing as 0 = 0, should the pattern
        // match no role.
        QVERIFY(rows.integer(0, 0) >= 3);
        QCOMPARE(rows.integer(0, 1), rows.integer(0, 0));
    }

private:
    // Connections are opened at first use and kept per person. The reference is to the map's own
    // entry, so a broken connection is replaced in place and the next row finds the new one.
    TPgConnection& connection(const QString& who)
    {
        std::unique_ptr<TPgConnection>& c = FConnections[who];
        if (!c || c->broken()) {
            if (who == kRegistrar)
                c = FFixture.ConnectAs(FFixture.Settings().RegistrationRole, FFixture.Settings().RegistrationPassword);
            else
                c = FFixture.ConnectAs(FFixture.RoleOf(FNames[who]), FPasswords[who]);
        }
        return *c;
    }

    // "{a}" gives the learner's database role, as the tables' learner column holds it, while
    // "{aname}" gives the user name that register and reset_password take. A text that is no token
    // is passed on as it stands.
    QString param(const QString& token, TPgConnection& c)
    {
        if (token == u"{a}" || token == u"{b}")
            return FFixture.RoleOf(FNames[token.mid(1, 1)]);
        if (token == u"{aname}")
            return FNames[kA];
        if (token == u"{tname}")
            return FNames[kTeacher];
        if (token == u"{bname}")
            return FNames[kB];
        if (token == u"{new}")
            return UniqueName(QStringLiteral("new"));
        if (token == u"{teachers}")
            return FFixture.Database() + QStringLiteral(":teachers");
        // The password behind the verifier is random and not kept, since the rows need only its
        // form.
        if (token == u"{v}")
            return QString::fromUtf8(c.PasswordVerifier(RandomPassword(), QStringLiteral("x")));
        return token;
    }

    QString serverLog()
    {
        QFile log(FFixture.Cluster().SocketFolder() + QStringLiteral("/server.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    TServerFixture FFixture;
    QHash<QString, QString> FNames;
    QHash<QString, QString> FPasswords;
    // A std::map because its values may be move-only, as unique_ptr is; QHash needs values it can
    // copy.
    std::map<QString, std::unique_ptr<TPgConnection>> FConnections;
    // A test that sends a new password adds it here, or noPasswordInTheClear does not look for it.
    QStringList FPasswordsSent;
};

QTEST_GUILESS_MAIN(TstServerAccess)
#include "tst_serveraccess.moc"
