// The weak-first sets of a session: the model kept from set to set, the
// sets of a whole day, and the rates fitted in the background.
#include "WeakFirstFixtures.h"
#include "learning/WeakFirstSession.h"

class TstWeakFirstSession : public QObject {
    Q_OBJECT

private slots:
    // Ten sets in one day, six minutes apart, by a learner who misses every
    // third kanji the first time: each kanji missed comes back once in a
    // later set of the day, at least ten minutes after the miss, never in
    // the set it was missed in, and not a third time.
    void tenSetsInOneDay()
    {
        const TMondai rows = LevelRows(QString(), 193);
        THistoryAnswers history;
        TWeakFirstSession session(TWeakFirstSession::Fitting::Never);
        MondaiRandom rng;
        rng.seed(9);
        const qint64 start = Now - 3 * 60 * Minute;
        QHash<QString, QList<qint64>> asked;
        int missed = 0, cameBack = 0;
        for (int s = 0; s < 10; ++s) {
            const qint64 setStart = start + s * 6 * Minute;
            const TWeakFirstSet set = session.Draw(rows, history, 10, setStart, rng);
            QCOMPARE(int(set.Set.size()), 10);
            for (size_t q = 0; q < set.Set.size(); ++q) {
                const QString kanzi = set.Set[q][MondaiField::Kanzi];
                const qint64 when = setStart + qint64(q) * 30;
                const bool first = !asked.contains(kanzi);
                if (!first) {
                    ++cameBack;
                    QVERIFY(when - asked[kanzi].last() >= 10 * Minute);
                }
                const bool miss = first && kanzi.front().unicode() % 3 == 0;
                missed += miss;
                asked[kanzi].append(when);
                const int seikai = SeikaiOf(rows, kanzi);
                history.push_back(Ans(when, kanzi, seikai, miss ? seikai + 1 : seikai, !miss));
            }
        }
        // Misses ten minutes or more before the last set have come back.
        const qint64 lastSet = start + 9 * 6 * Minute;
        int missedInTime = 0;
        for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
            QVERIFY(it.value().size() <= 2);
            const bool inTime = it.key().front().unicode() % 3 == 0 && it.value().first() <= lastSet - 10 * Minute;
            QCOMPARE(it.value().size() == 2, inTime);
            missedInTime += inTime;
        }
        QVERIFY(missed >= 15);
        QCOMPARE(cameBack, missedInTime);
    }

    // ---- the session ----

    // The session's model, kept from set to set, gives the sets a model
    // made afresh from the whole history gives, whether the model made at
    // logon away from the window's thread is ready for the first set or
    // not; after a logon, or when it is handed another history, it starts
    // afresh. (Too few answers here for a fit.)
    void sessionDrawsAsAFreshModel_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("made at the first set") << false;
        QTest::newRow("made at logon, on a thread") << true;
    }
    void sessionDrawsAsAFreshModel()
    {
        QFETCH(bool, background);
        const TMondai rows = LevelRows(QString(), 120);
        TWeakFirstSession session(background ? TWeakFirstSession::Fitting::Background
                                             : TWeakFirstSession::Fitting::Never);
        THistoryAnswers history = Everyone(rows, 60, QStringLiteral("40 20"));
        session.LogOn(history);
        for (int s = 0; s < 6; ++s) {
            const qint64 now = Now + s * Day;
            MondaiRandom a, b;
            a.seed(s);
            b.seed(s);
            const TWeakFirstSet kept = session.Draw(rows, history, 10, now, a);
            QCOMPARE(kept.Set, MakeWeakFirstSet(rows, history, 10, now, b));
            for (size_t q = 0; q < kept.Set.size(); ++q) {
                const QString kanzi = kept.Set[q][MondaiField::Kanzi];
                const int seikai = SeikaiOf(rows, kanzi);
                const bool miss = (kanzi.front().unicode() + s) % 4 == 0;
                history.push_back(Ans(now + qint64(q) * 30, kanzi, seikai, miss ? seikai + 1 : seikai, !miss));
            }
        }
        const THistoryAnswers other = Everyone(rows, 0, QStringLiteral("5"));
        for (bool logOn : {false, true}) {
            if (logOn)
                session.LogOn(other);
            MondaiRandom a, b;
            QCOMPARE(session.Draw(rows, other, 10, Now, a).Set, MakeWeakFirstSet(rows, other, 10, Now, b));
        }
    }

    // Fitted in the background, the rates change once the fit has finished
    // and the sets follow them; a history too short keeps the fixed rates.
    void sessionFitsTheRates()
    {
        const TMondai rows = LevelRows(QString(), 150);
        THistoryAnswers history;
        for (int day = 0; day < 60; ++day)
            for (int q = 0; q < 20; ++q) {
                const int i = (day * 20 + q) % 150;
                const QString kanzi = rows[size_t(i)][MondaiField::Kanzi];
                const int seikai = SeikaiOf(rows, kanzi);
                const bool miss = (i + day) % 3 == 0;
                history.push_back(Ans(Now - (60 - day) * Day + q * 30, kanzi, seikai, miss ? seikai + 1 : seikai, !miss));
            }
        TWeakFirstSession session;
        session.LogOn(THistoryAnswers(history.begin(), history.begin() + 100));
        session.WaitForFit();
        QVERIFY(!session.Fitted());
        session.LogOn(history);
        session.WaitForFit();
        QVERIFY(session.Fitted());
        QVERIFY(!(session.Rates() == TMemoryRates{}));
        MondaiRandom a, b;
        const TWeakFirstSet fitted = session.Draw(rows, history, 10, Now, a);
        QCOMPARE(fitted.Set, DrawWeakFirstSet(rows, MakeLearnerModel(history, session.Rates()), history, 10, Now, b).Set);
    }
};

QTEST_GUILESS_MAIN(TstWeakFirstSession)
#include "tst_weakfirstsession.moc"
