// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreCases.h"
#include <QDateTime>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

namespace {

// Defines the store's test cases as scripts, lists of small steps that run in order against one
// TStoreWorld. The functions below do no store work when called: they return closures that act
// once the script runs. The world turns short labels such as "a" into a store per seat and a name
// per user, and holds the password and sets expected for that user. Steps that change the store
// change these expectations too, and later steps compare the store with them. AddStoreCases
// registers the scripts as data rows and RunStoreScript plays one against a given back end.
const TStoreOutcome Done = TStoreOutcome::Done;

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The number is drawn when the row is built, not when its step runs. The stem is inserted before
// the number, so it must not hold a marker of its own such as "%1", which the second arg() would
// fill instead; "%I" has no digit and stays as it is.
QString unique(const QString& stem)
{
    return QStringLiteral("%1-%2").arg(stem).arg(QRandomGenerator::global()->bounded(100000000));
}

QString randomPassword()
{
    return QStringLiteral("pw%1-%2").arg(QRandomGenerator::global()->bounded(1000000)).arg(QRandomGenerator::global()->bounded(1000));
}

// Returns the verdict instead of failing by itself, so that the caller's QVERIFY reports the
// caller's own line. The warning adds the two outcomes as numbers and the store's reason, which
// QVERIFY could not show.
template <class T>
bool outcomeIs(const TStoreReply<T>& r, TStoreOutcome expected, const char* what)
{
    if (r.Outcome == expected)
        return true;
    qWarning("%s: outcome %d, expected %d (%s)", what, int(r.Outcome), int(expected), qPrintable(r.Reason));
    return false;
}

// ---- the steps ----------------------------------------------------------------

TStoreStep create(const QString& seat, const QString& user, TStoreOutcome expected = Done)
{
    // Captures by value, as the other steps do: the closure runs long after the strings it was
    // built from are gone. QVERIFY returns from the closure alone, so a failed check ends this
    // step and RunStoreScript has to stop the rest.
    return [=](TStoreWorld& w) {
        const QString password = randomPassword();
        const TStoreReply<TLogonInfo> r = w.Seat(seat).CreateUser(w.Name(user), password);
        QVERIFY(outcomeIs(r, expected, "CreateUser"));
        // The password is noted only on success. After a refused second registration the first
        // password still stands, and a later logOn with Right tries that one.
        if (r.ok()) {
            w.Password(user) = password;
            QVERIFY(!r.Value.MustChangePassword);
        }
    };
}

// Registers a name given as it stands (not one of the script's).
TStoreStep createNamed(const QString& name, TStoreOutcome expected, const QString& password = randomPassword())
{
    // The default password is an argument evaluated at each call of createNamed, so it is fixed
    // per row, unlike in create, where it is drawn when the step runs.
    return [=](TStoreWorld& w) {
        QVERIFY(outcomeIs(w.Seat(QStringLiteral("1")).CreateUser(name, password), expected, "CreateUser"));
        // An accepted name must also work from a second seat, which shows that it was stored and
        // is found again exactly as typed. This name bypasses w.Name, so the world keeps no
        // password or sets for it.
        if (expected == Done) {
            w.Seat(QStringLiteral("1")).LogOff();
            QVERIFY(outcomeIs(w.Seat(QStringLiteral("2")).LogOn(name, password), Done, "LogOn"));
            QVERIFY(outcomeIs(w.Seat(QStringLiteral("2")).UserExists(name), Done, "UserExists"));
        }
    };
}

TStoreStep createTooLong()
{
    // The name is asked for when the step runs, because what is too long depends on the back end.
    return [=](TStoreWorld& w) {
        QVERIFY(outcomeIs(w.Seat(QStringLiteral("1")).CreateUser(w.BackEnd().TooLongName(), randomPassword()),
                          TStoreOutcome::NameInvalid, "CreateUser"));
    };
}

TStoreStep teacher(const QString& user)
{
    return [=](TStoreWorld& w) {
        w.Password(user) = randomPassword();
        w.BackEnd().MakeTeacher(w.Name(user), w.Password(user));
    };
}

enum class TPasswordKind { Right, Wrong, Empty };

TStoreStep logOn(const QString& seat, const QString& user, TPasswordKind kind, TStoreOutcome expected)
{
    return [=](TStoreWorld& w) {
        // Adding a letter to the known password gives one that is sure to differ from it, whatever
        // was drawn at random.
        const QString password = kind == TPasswordKind::Right ? w.Password(user)
            : kind == TPasswordKind::Wrong                    ? w.Password(user) + QStringLiteral("x")
                                                              : QString();
        QVERIFY(outcomeIs(w.Seat(seat).LogOn(w.Name(user), password), expected, "LogOn"));
    };
}

TStoreStep logOff(const QString& seat)
{
    return [=](TStoreWorld& w) { w.Seat(seat).LogOff(); };
}

TStoreStep exists(const QString& seat, const QString& user, bool expected)
{
    return [=](TStoreWorld& w) {
        const TStoreReply<bool> r = w.Seat(seat).UserExists(w.Name(user));
        QVERIFY(outcomeIs(r, Done, "UserExists"));
        QCOMPARE(r.Value, expected);
    };
}

// Saves `count` sets of `user` (logged on at `seat`).
TStoreStep save(const QString& seat, const QString& user, int count, bool record = true, qint64 age = 60,
                TStoreOutcome expected = Done)
{
    return [=](TStoreWorld& w) {
        for (int i = 0; i < count; ++i) {
            // The age shrinks with i, so later sets are newer: with count 3 and age 60 the ages
            // are 63, 62 and 61 seconds. The order of saving is thus also the order of finishing.
            const TStoreSet set = MakeStoreSet(QStringLiteral("4"), 3, record, age + count - i);
            const TStoreReply<TSaveOutcome> r = w.Seat(seat).SaveSet(set);
            QVERIFY(outcomeIs(r, expected, "SaveSet"));
            // A set that was refused, as expected, is not noted, so a later holds fails if the
            // store kept it after all.
            if (r.ok()) {
                QCOMPARE(r.Value, TSaveOutcome::Sent);
                w.SetsOf(user).push_back(set);
            }
        }
    };
}

// Saves the last set again, and a set of its answers under a new set id:
// nothing is added twice.
TStoreStep saveAgain(const QString& seat, const QString& user)
{
    return [=](TStoreWorld& w) {
        // Needs a set saved before, since back() on an empty list is undefined. It is a copy, so
        // the changes below leave the expectations alone.
        const TStoreSet last = w.SetsOf(user).back();
        QVERIFY(outcomeIs(w.Seat(seat).SaveSet(last), Done, "SaveSet"));
        TStoreSet answersOnly = last;
        // With a new set id and the old answer ids, the store can recognise the repeats only by
        // the answers themselves. Nothing is added to SetsOf, so the following holds expects a
        // single copy.
        answersOnly.Id = QUuid::createUuid();
        answersOnly.Record.reset();
        QVERIFY(outcomeIs(w.Seat(seat).SaveSet(answersOnly), Done, "SaveSet"));
    };
}

std::vector<TStoreRecord> recordsOf(const std::vector<TStoreSet>& sets)
{
    std::vector<TStoreRecord> records;
    // Keeps the order of saving and passes over sets without a record, whether saved that way or
    // emptied by deleteRecords.
    for (const TStoreSet& s : sets)
        if (s.Record)
            records.push_back(*s.Record);
    return records;
}

TStoreAnswers answersOf(const std::vector<TStoreSet>& sets)
{
    TStoreAnswers answers;
    for (const TStoreSet& s : sets)
        answers.insert(answers.end(), s.Answers.begin(), s.Answers.end());
    // Answers of neighbouring sets overlap in time: sets of three answers aged 63 and 62 seconds
    // cover ages 66 to 64 and 65 to 63. The sort must be stable so that answers of the same second
    // stay in the order they were saved.
    std::stable_sort(answers.begin(), answers.end(),
                     [](const TStoreAnswer& a, const TStoreAnswer& b) { return a.When < b.When; });
    return answers;
}

// `user`'s records and answers, read at `seat`, are those the script saved.
TStoreStep holds(const QString& seat, const QString& user)
{
    // Reads by name, so `seat` may be another one than the user's own: the last step of the
    // password reset case reads a learner from the teacher's seat.
    return [=](TStoreWorld& w) {
        const TStoreReply<std::vector<TStoreRecord>> records = w.Seat(seat).LoadSeiseki(w.Name(user));
        QVERIFY(outcomeIs(records, Done, "LoadSeiseki"));
        std::vector<TStoreRecord> expectedRecords;
        // Kept turns a saved value into the form this back end is expected to give back, so that
        // the lists can be compared whole, order included.
        for (const TStoreRecord& r : recordsOf(w.SetsOf(user)))
            expectedRecords.push_back(w.BackEnd().Kept(r));
        QCOMPARE(records.Value, expectedRecords);
        const TStoreReply<TStoreHistory> history = w.Seat(seat).ReadAnswers(w.Name(user));
        QVERIFY(outcomeIs(history, Done, "ReadAnswers"));
        TStoreAnswers expectedAnswers;
        for (const TStoreAnswer& a : answersOf(w.SetsOf(user)))
            expectedAnswers.push_back(w.BackEnd().Kept(a));
        QCOMPARE(history.Value.Answers, expectedAnswers);
    };
}

TStoreStep readRefused(const QString& seat, const QString& user)
{
    return [=](TStoreWorld& w) {
        QVERIFY(outcomeIs(w.Seat(seat).LoadSeiseki(w.Name(user)), TStoreOutcome::NotAllowed, "LoadSeiseki"));
        QVERIFY(outcomeIs(w.Seat(seat).ReadAnswers(w.Name(user)), TStoreOutcome::NotAllowed, "ReadAnswers"));
    };
}

TStoreStep deleteRecords(const QString& seat, const QString& user)
{
    return [=](TStoreWorld& w) {
        // The call names no user: it acts on whoever is logged on at `seat`. `user` only selects
        // the expectations and must be that same person.
        const TStoreReply<int> r = w.Seat(seat).DeleteSeiseki();
        QVERIFY(outcomeIs(r, Done, "DeleteSeiseki"));
        QCOMPARE(r.Value, int(recordsOf(w.SetsOf(user)).size()));
        // The sets stay in the list without their records, so holds goes on expecting their
        // answers.
        for (TStoreSet& s : w.SetsOf(user))
            s.Record.reset();
    };
}

TStoreStep deleteAnswers(const QString& seat, const QString& user)
{
    return [=](TStoreWorld& w) {
        const TStoreReply<int> r = w.Seat(seat).DeleteAnswers();
        QVERIFY(outcomeIs(r, Done, "DeleteAnswers"));
        // The store must report the number of answers, not of sets: three sets of three answers
        // make 9.
        QCOMPARE(r.Value, int(answersOf(w.SetsOf(user)).size()));
        for (TStoreSet& s : w.SetsOf(user))
            s.Answers.clear();
    };
}

TStoreStep changePassword(const QString& seat, const QString& user, bool rightCurrent, TStoreOutcome expected)
{
    return [=](TStoreWorld& w) {
        const QString next = randomPassword();
        const QString current = rightCurrent ? w.Password(user) : w.Password(user) + QStringLiteral("x");
        QVERIFY(outcomeIs(w.Seat(seat).ChangePassword(current, next), expected, "ChangePassword"));
        // After a refusal the old password stays noted, so the next logOn with Right also checks
        // that the refused change had no effect.
        if (expected == Done)
            w.Password(user) = next;
    };
}

TStoreStep resetPassword(const QString& seat, const QString& user, TStoreOutcome expected)
{
    return [=](TStoreWorld& w) {
        const QString next = randomPassword();
        QVERIFY(outcomeIs(w.Seat(seat).ResetPassword(w.Name(user), next), expected, "ResetPassword"));
        // Noted under the learner whose password was reset, not under the one who reset it; that
        // learner's next logOn with Right uses the new password.
        if (expected == Done)
            w.Password(user) = next;
    };
}

TStoreStep writeSettings(const QString& seat, const QString& fullName, std::vector<TStoreSetting> values,
                         TStoreSettings expected)
{
    return [=](TStoreWorld& w) {
        QVERIFY(outcomeIs(w.Seat(seat).WriteSettings({fullName, values}), Done, "WriteSettings"));
        // Reads everything back, so `expected` must also list the values of earlier writes in the
        // same script, not just those of this one.
        const TStoreReply<TStoreSettings> read = w.Seat(seat).ReadSettings();
        QVERIFY(outcomeIs(read, Done, "ReadSettings"));
        QCOMPARE(read.Value, expected);
    };
}

TAssignment assignment(const QString& learner, int sets, QList<int> radicals = {})
{
    // SetBy, Number and Made are left unset here; the assignments step fills them in before it
    // compares.
    TAssignment a;
    a.Id = QUuid::createUuid();
    a.Learner = learner;
    a.Level = QStringLiteral("5");
    a.Radicals = radicals;
    a.Sets = sets;
    a.Due = QDate::currentDate().addDays(7);
    return a;
}

// The teacher at seat "t" sets one assignment for the class and one for
// learner "a"; `a` sees both, `b` the class's only, and neither may set one.
TStoreStep assignments()
{
    return [=](TStoreWorld& w) {
        TAssignment forClass = assignment(QString(), 3, {9, 30, 64});
        TAssignment forA = assignment(w.Name(QStringLiteral("a")), 2);
        QVERIFY(outcomeIs(w.Seat(QStringLiteral("t")).WriteAssignment(forClass), Done, "WriteAssignment"));
        QVERIFY(outcomeIs(w.Seat(QStringLiteral("t")).WriteAssignment(forA), Done, "WriteAssignment"));
        // Set after both writes: the teacher's name is what the store is expected to add by
        // itself.
        forClass.SetBy = forA.SetBy = w.Name(QStringLiteral("t"));
        // Keeps the two assignments of this step by their ids, since the store may hold others
        // from earlier cases, and leaves them in the order the store returned them.
        const auto mine = [&](const QString& seat) {
            std::vector<TAssignment> found;
            for (const TAssignment& a : w.Seat(seat).ReadAssignments().Value)
                if (a.Id == forClass.Id || a.Id == forA.Id)
                    found.push_back(a);
            return found;
        };
        // The store numbers them in the order they were given, and says when.
        const std::vector<TAssignment> given = mine(QStringLiteral("t"));
        QCOMPARE(given.size(), size_t(2));
        QVERIFY(given[0].Number > 0);
        QVERIFY(given[1].Number > given[0].Number);
        for (const TAssignment& a : given)
            QVERIFY(std::abs(a.Made - QDateTime::currentSecsSinceEpoch()) < 120);
        // Number and time are the store's choice, so they are taken over from the teacher's
        // reading. The learners' readings can then be compared in full, with the number and time
        // required to be the same at each seat.
        forClass.Number = given[0].Number;
        forClass.Made = given[0].Made;
        forA.Number = given[1].Number;
        forA.Made = given[1].Made;
        QCOMPARE(mine(QStringLiteral("1")), (std::vector<TAssignment>{forClass, forA}));
        QCOMPARE(mine(QStringLiteral("2")), (std::vector<TAssignment>{forClass}));
        QVERIFY(outcomeIs(w.Seat(QStringLiteral("1")).WriteAssignment(assignment(QString(), 1)),
                          TStoreOutcome::NotAllowed, "WriteAssignment"));
        // Has the id of an existing assignment, so this tries to overwrite one, where the attempt
        // before tried to add one. The comparisons further down would show 100 sets if it had gone
        // through.
        TAssignment taken = forClass;
        taken.Sets = 100;
        QVERIFY(outcomeIs(w.Seat(QStringLiteral("1")).WriteAssignment(taken), TStoreOutcome::NotAllowed,
                          "WriteAssignment"));
        // The teacher changes one and takes the other back.
        forClass.Sets = 5;
        forClass.Radicals = {};
        QVERIFY(outcomeIs(w.Seat(QStringLiteral("t")).WriteAssignment(forClass), Done, "WriteAssignment"));
        QVERIFY(outcomeIs(w.Seat(QStringLiteral("t")).DeleteAssignment(forA.Id), Done, "DeleteAssignment"));
        // forClass still has its first Number and Made, so changing an assignment must keep both.
        QCOMPARE(mine(QStringLiteral("1")), (std::vector<TAssignment>{forClass}));
        QCOMPARE(mine(QStringLiteral("t")), (std::vector<TAssignment>{forClass}));
    };
}

// Answers of one kanji at three ages: a day (this week), ten days (this
// month) and a hundred days (the whole time); the class counts them per
// period, apart by what was right.
TStoreStep classAnswers(const QString& seat, const QString& user)
{
    return [=](TStoreWorld& w) {
        // Starts without answers, so that the four added below are the only ones readClass has to
        // count.
        TStoreSet set = MakeStoreSet(QStringLiteral("3"), 0);
        const auto answer = [&](qint64 age, bool busyuRight, bool nameRight) {
            TStoreAnswer a;
            a.Id = QUuid::createUuid();
            a.When = now() - age;
            a.Level = QStringLiteral("3");
            a.Kanzi = QStringLiteral("休");
            a.Seikai = 9;
            // The expected value is 9, so picking 9 counts as right and 30 as wrong.
            a.Picked = busyuRight ? 9 : 30;
            a.NameRight = nameRight;
            set.Answers.push_back(a);
        };
        answer(86400, true, true);
        answer(10 * 86400, true, true);
        answer(100 * 86400, true, true);
        answer(10 * 86400, false, true);
        QVERIFY(outcomeIs(w.Seat(seat).SaveSet(set), Done, "SaveSet"));
        w.SetsOf(user).push_back(set);
    };
}

TStoreStep readClass(const QString& seat, TStoreOutcome expected)
{
    return [=](TStoreWorld& w) {
        TClassPeriods periods;
        // Bounds of 7 and 30 days put the answers of classAnswers clearly inside or outside: one
        // day is in the week, ten days in the month only, a hundred in neither.
        periods.WeekStart = now() - 7 * 86400;
        periods.MonthStart = now() - 30 * 86400;
        const TStoreReply<std::vector<TClassMember>> r = w.Seat(seat).ReadClass(periods);
        QVERIFY(outcomeIs(r, expected, "ReadClass"));
        if (!r.ok())
            return;
        // Looks members up by name, because the class may include learners of other cases. The
        // pointer leads into r.Value and is valid as long as r is.
        const auto member = [&](const QString& user) -> const TClassMember* {
            for (const TClassMember& m : r.Value)
                if (m.UserName == w.Name(user))
                    return &m;
            return nullptr;
        };
        const TClassMember* a = member(QStringLiteral("a"));
        const TClassMember* b = member(QStringLiteral("b"));
        QVERIFY(a && b);
        QCOMPARE(a->Records, recordsOf(w.SetsOf(QStringLiteral("a"))));
        QCOMPARE(b->Records, recordsOf(w.SetsOf(QStringLiteral("b"))));
        // Holds because the script deletes b's answers before this step, while b's record stays.
        QVERIFY(b->Answers.empty());
        // The counts are for week, month and whole time, each including the shorter ones. Right
        // answers aged 1, 10 and 100 days give 1, 2, 3; the wrong one aged 10 days gives 0, 1, 1.
        // The time is that of the newest answer in the group.
        TClassAnswerGroup right{QStringLiteral("休"), 9, true, true, false, {1, 2, 3}, now() - 86400};
        TClassAnswerGroup wrong{QStringLiteral("休"), 9, false, true, false, {0, 1, 1}, now() - 10 * 86400};
        QCOMPARE(a->Answers.size(), size_t(2));
        // Times may have moved on by a second between the set and the check.
        for (TClassAnswerGroup* g : {&right, &wrong})
            for (const TClassAnswerGroup& got : a->Answers)
                if (got.BusyuRight == g->BusyuRight && qAbs(got.Latest - g->Latest) <= 2)
                    g->Latest = got.Latest;
        // The order is part of the check: the group with the wrong answer comes first.
        QCOMPARE(a->Answers, (std::vector<TClassAnswerGroup>{wrong, right}));
    };
}

} // namespace

// Makes the store at the first use of a seat and returns the same one afterwards, so a logon made
// by one step still holds in the next. Two seats are two separate stores on one back end.
TStore& TStoreWorld::Seat(const QString& seat)
{
    std::shared_ptr<TStore>& store = FSeats[seat];
    if (!store)
        store = FBackEnd.NewStore(QStringLiteral("seat-") + seat);
    return *store;
}

// Draws a name at the first use of a label, such as "a-4821907" for "a", and returns it from then
// on. The random part keeps cases apart that share a database. A label that was not registered,
// such as "nobody", gets a name too, one the store does not know.
QString TStoreWorld::Name(const QString& user)
{
    QString& name = FNames[user];
    if (name.isEmpty())
        name = QStringLiteral("%1-%2").arg(user).arg(QRandomGenerator::global()->bounded(100000000));
    return name;
}

TStoreSet MakeStoreSet(const QString& level, int answers, bool record, qint64 age)
{
    // The last character lies outside the Basic Multilingual Plane and takes two UTF-16 units in a
    // QString. It is reached from the fifth answer on.
    static const QString kanzi[] = {QStringLiteral("休"), QStringLiteral("花"), QStringLiteral("海"),
                                    QStringLiteral("語"), QStringLiteral("𠮷")};
    TStoreSet set;
    set.Id = QUuid::createUuid();
    const qint64 when = now() - age;
    for (int i = 0; i < answers; ++i) {
        TStoreAnswer a;
        a.Id = QUuid::createUuid();
        // Places the answers one second apart, ending just before the set does: three answers fall
        // on when - 3, when - 2 and when - 1.
        a.When = when - answers + i;
        a.Level = level;
        a.Kanzi = kanzi[i % 5];
        a.Seikai = 9 + i;
        // Goes through three cases in turn: i = 0 picks 9 where 9 is right, i = 1 picks 11 where
        // 10 is right, and i = 2 leaves Picked empty.
        if (i % 3 != 2)
            a.Picked = 9 + i + (i % 3);
        a.NameRight = i % 2 == 0;
        a.Review = i % 4 == 3;
        set.Answers.push_back(a);
    }
    if (record) {
        TStoreRecord r;
        r.Id = QUuid::createUuid();
        // Derived from the number of answers, not from their content: three answers give 1 of 3
        // and a rate of 33. The max keeps a set without answers from dividing by zero.
        r.SeikaiCount = answers / 2;
        r.MondaiKazu = std::max(1, answers);
        r.Rate = r.SeikaiCount * 100 / r.MondaiKazu;
        r.Hindo = QStringLiteral("-");
        r.Level = level;
        r.Date = QDateTime::fromSecsSinceEpoch(when).toString(QStringLiteral("yyyy/MM/dd"));
        r.FinishedAt = when;
        r.Seat = QStringLiteral("PC-07");
        set.Record = r;
    }
    return set;
}

void AddStoreCases(bool withTeachers)
{
    using P = TPasswordKind;
    const QString s1 = QStringLiteral("1"), s2 = QStringLiteral("2"), st = QStringLiteral("t");
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), t = QStringLiteral("t");
    // Qt Test needs the column before the first row, so this function belongs in a test's data
    // function.
    QTest::addColumn<TStoreScript>("script");

    // b is not registered, yet logging on as b must end in the same outcome as a wrong password
    // for a.
    QTest::newRow("register, log off, log on with the password only")
        << TStoreScript{create(s1, a), exists(s2, a, true), exists(s2, b, false), logOff(s1),
                        logOn(s1, a, P::Wrong, TStoreOutcome::WrongPassword),
                        logOn(s1, a, P::Empty, TStoreOutcome::WrongPassword),
                        logOn(s1, b, P::Wrong, TStoreOutcome::WrongPassword), logOn(s2, a, P::Right, Done)};
    QTest::newRow("a name taken is refused, its password stays")
        << TStoreScript{create(s1, a), create(s2, a, TStoreOutcome::NameTaken), logOn(s2, a, P::Right, Done)};
    QTest::newRow("names the store cannot take")
        << TStoreScript{createNamed(QString(), TStoreOutcome::NameInvalid),
                        createTooLong(),
                        createNamed(unique(QStringLiteral("ok")), TStoreOutcome::PasswordInvalid, QString())};
    // The stems hold quotes, a comment sign, format() markers and a parameter sign, so a name
    // pasted into a statement or used as a format string would not come back as typed.
    QTest::newRow("names as typed, quotes and kanji too")
        << TStoreScript{createNamed(unique(QStringLiteral("山田 花子")), Done),
                        createNamed(unique(QStringLiteral("o'neil\"; DROP TABLE hotaru.results; --")), Done),
                        createNamed(unique(QStringLiteral("%I %L $1 \\")), Done),
                        createNamed(unique(QStringLiteral("tab\there")), Done)};
    // The fourth set is saved with age 61 like the third, so their answers can fall on the same
    // seconds, and then the order of saving decides.
    QTest::newRow("sets come back in order, records and answers")
        << TStoreScript{create(s1, a), save(s1, a, 3), save(s1, a, 1, false), holds(s1, a)};
    QTest::newRow("a set sent twice is kept once")
        << TStoreScript{create(s1, a), save(s1, a, 2), saveAgain(s1, a), holds(s1, a)};
    QTest::newRow("two seats of one learner")
        << TStoreScript{create(s1, a), logOn(s2, a, P::Right, Done), save(s1, a, 2), save(s2, a, 2), save(s1, a, 1),
                        holds(s2, a), holds(s1, a)};
    QTest::newRow("deleting records keeps the answers, then the answers go")
        << TStoreScript{create(s1, a), save(s1, a, 3), deleteRecords(s1, a), holds(s1, a), deleteAnswers(s1, a),
                        holds(s1, a), save(s1, a, 1), holds(s1, a)};
    QTest::newRow("a learner reads no other learner")
        << TStoreScript{create(s1, a), save(s1, a, 2), create(s2, b), readRefused(s2, a), holds(s1, a)};
    // Neither refused set is in the expectations, so the last step demands an empty history: a
    // refused set must not turn up after the next logon.
    QTest::newRow("nothing is saved for nobody")
        << TStoreScript{save(s1, a, 1, true, 60, TStoreOutcome::NotAllowed), create(s1, a), logOff(s1),
                        save(s1, a, 1, true, 60, TStoreOutcome::NotAllowed), logOn(s1, a, P::Right, Done),
                        holds(s1, a)};
    // Seat 2 logs on with the old password before the change and again with the new one after it.
    // Seat 1 stays logged on throughout and must still be able to save.
    QTest::newRow("password change checks the current one, keeps the data")
        << TStoreScript{create(s1, a), save(s1, a, 2), changePassword(s1, a, false, TStoreOutcome::WrongPassword),
                        logOn(s2, a, P::Right, Done), changePassword(s1, a, true, Done), logOff(s2),
                        logOn(s2, a, P::Right, Done), holds(s2, a), save(s1, a, 1), holds(s2, a)};
    // The second write changes MondaiKazu, adds LoadIniFile and does not mention the font, which
    // must stay. The full name is replaced even by an empty one. The expected values are sorted by
    // section, then by key, not in the order written.
    QTest::newRow("settings: the full name and the values, others kept")
        << TStoreScript{create(s1, a),
                        writeSettings(s1, QStringLiteral("山田 花子"),
                                      {{QStringLiteral("Option"), QStringLiteral("MondaiKazu"), QStringLiteral("20")},
                                       {QStringLiteral("Option"), QStringLiteral("KanziFontName"),
                                        QStringLiteral("ＭＳ 明朝")}},
                                      {QStringLiteral("山田 花子"),
                                       {{QStringLiteral("Option"), QStringLiteral("KanziFontName"),
                                         QStringLiteral("ＭＳ 明朝")},
                                        {QStringLiteral("Option"), QStringLiteral("MondaiKazu"), QStringLiteral("20")}}}),
                        writeSettings(s1, QString(),
                                      {{QStringLiteral("Option"), QStringLiteral("MondaiKazu"), QStringLiteral("5")},
                                       {QStringLiteral("IniFile"), QStringLiteral("LoadIniFile"), QStringLiteral("1")}},
                                      {QString(),
                                       {{QStringLiteral("IniFile"), QStringLiteral("LoadIniFile"), QStringLiteral("1")},
                                        {QStringLiteral("Option"), QStringLiteral("KanziFontName"),
                                         QStringLiteral("ＭＳ 明朝")},
                                        {QStringLiteral("Option"), QStringLiteral("MondaiKazu"), QStringLiteral("5")}}})};
    // The rows from here on use MakeTeacher, so a back end without teachers stops before them.
    if (!withTeachers)
        return;
    // The teacher's own name gets the same NotFound as an unknown one: this reset is for learners.
    // Seat 1 logs off first, so that its new logon tries the password the teacher set.
    QTest::newRow("the teacher resets a password, nobody else does")
        << TStoreScript{create(s1, a), save(s1, a, 1), create(s2, b), teacher(t), logOn(st, t, P::Right, Done),
                        resetPassword(s2, a, TStoreOutcome::NotAllowed), resetPassword(st, a, Done),
                        resetPassword(st, t, TStoreOutcome::NotFound),
                        resetPassword(st, QStringLiteral("nobody"), TStoreOutcome::NotFound), logOff(s1),
                        logOn(s1, a, P::Right, Done), holds(s1, a), holds(st, a)};
    QTest::newRow("assignments: set by the teacher, read by the learners")
        << TStoreScript{create(s1, a), create(s2, b), teacher(t), logOn(st, t, P::Right, Done), assignments()};
    // The steps before readClass produce exactly what it checks: a has the four answers of
    // classAnswers, b a record and no answers. Changing one side means changing the other.
    QTest::newRow("the class: records and answers counted per period, for the teacher only")
        << TStoreScript{create(s1, a), classAnswers(s1, a), create(s2, b), save(s2, b, 1, true),
                        deleteAnswers(s2, b), teacher(t), logOn(st, t, P::Right, Done),
                        readClass(s1, TStoreOutcome::NotAllowed), readClass(st, Done)};
}

void RunStoreScript(TStoreBackEnd& backEnd, const TStoreScript& script)
{
    // A new world for each script: seats, names and expectations start empty, while what earlier
    // scripts stored remains in the back end.
    TStoreWorld world(backEnd);
    for (size_t i = 0; i < script.size(); ++i) {
        script[i](world);
        // A failed check leaves only its own step, and going on would pile up failures that follow
        // from the first. Steps are reported counting from 1.
        if (QTest::currentTestFailed()) {
            qWarning("step %d of the script failed", int(i) + 1);
            return;
        }
    }
}
