// SPDX-License-Identifier: GPL-3.0-or-later
// The weak-first sets of a whole day, and those of a session: the model
// kept from set to set and the rates fitted in the background.
#include "WeakFirstFixtures.h"
#include "learning/WeakFirstSession.h"

class TstWeakFirstSession : public QObject {
    Q_OBJECT

private slots:
    // Sets of ten, one after the other, by a learner who misses the kanji
    // that `missEvery` picks the first time they are asked (and, when
    // `missAgain`, again when they come back), and whom a look soon after a
    // miss helps as much as `massed` says (the rates the sets are drawn
    // by). Before each set the test works out which misses may come back:
    // missed today, ten minutes before the set or earlier, not come back
    // yet, and while a look then still makes the memory at least 1.5 times
    // as stable (never, for the fixed rates and a learner whom such looks
    // make forget faster). The set starts with the earliest missed of them,
    // as many as there are but at most half the set, and holds no other
    // kanji asked before, that day or earlier. (Too few answers here for a
    // kanji to come twice a week otherwise.)
    void setsOfOneDay_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("minutesApart");
        QTest::addColumn<int>("missEvery");
        QTest::addColumn<bool>("missAgain");
        QTest::addColumn<double>("massed");
        QTest::newRow("six minutes apart, every third kanji missed") << QTime(9, 0) << 6 << 3 << false << 2.0;
        QTest::newRow("two minutes apart: a miss waits ten minutes") << QTime(9, 0) << 2 << 3 << false << 2.0;
        QTest::newRow("an hour apart: the misses of some hours before no longer")
            << QTime(9, 0) << 60 << 3 << false << 2.0;
        QTest::newRow("every kanji missed: half of each set comes back") << QTime(9, 0) << 6 << 1 << false << 2.0;
        QTest::newRow("missed again on coming back: not a third time") << QTime(9, 0) << 6 << 2 << true << 2.0;
        QTest::newRow("yesterday's misses do not come back after midnight")
            << QTime(23, 20) << 6 << 2 << false << 2.0;
        QTest::newRow("the fixed rates: no miss comes back the same day") << QTime(9, 0) << 6 << 3 << false << 0.0;
        QTest::newRow("looks minutes apart speed forgetting: none either")
            << QTime(9, 0) << 20 << 1 << false << -1.0;
    }
    void setsOfOneDay()
    {
        QFETCH(QTime, start);
        QFETCH(int, minutesApart);
        QFETCH(int, missEvery);
        QFETCH(bool, missAgain);
        QFETCH(double, massed);
        constexpr int kSets = 12, kCount = 10;
        const TMondai rows = LevelRows(QString(), 193);
        THistoryAnswers history;
        TMemoryRates rates;
        rates.Massed = massed;
        MondaiRandom rng;
        rng.seed(9);
        const qint64 first = QDateTime(QDate(2026, 12, 11), start).toSecsSinceEpoch();
        QHash<QString, QList<qint64>> asked;
        QList<std::pair<qint64, QString>> misses; // first answers missed, oldest first, not come back yet
        int cameBack = 0;
        const qint64 between = std::min<qint64>(30, minutesApart * Minute / kCount); // answers, each set ends before the next
        for (int s = 0; s < kSets; ++s) {
            const qint64 setStart = first + s * minutesApart * Minute;
            const qint64 today = QDateTime::fromSecsSinceEpoch(setStart).date().startOfDay().toSecsSinceEpoch();
            QStringList due;
            for (const auto& [when, kanzi] : misses)
                if (when >= today && when <= setStart - 10 * Minute
                    && MassedFactor(double(setStart - when) / Day, rates) >= 1.5)
                    due.append(kanzi);
            due = due.mid(0, kCount / 2);
            const QStringList drawn =
                Kanzi(DrawWeakFirstSet(rows, MakeLearnerModel(history, rates), history, kCount, setStart, rng).Set);
            QCOMPARE(drawn.size(), kCount);
            QCOMPARE(drawn.mid(0, due.size()), due);
            for (const QString& kanzi : drawn.mid(due.size()))
                QVERIFY2(!asked.contains(kanzi), qPrintable(QString("set %1: %2").arg(s).arg(kanzi)));
            cameBack += int(due.size());
            misses.removeIf([&](const auto& m) { return due.contains(m.second); });
            for (int q = 0; q < kCount; ++q) {
                const QString& kanzi = drawn[q];
                const qint64 when = setStart + q * between;
                const bool firstTime = !asked.contains(kanzi);
                const bool miss = kanzi.front().unicode() % missEvery == 0 && (firstTime || missAgain);
                if (firstTime && miss)
                    misses.append({when, kanzi});
                asked[kanzi].append(when);
                const int seikai = SeikaiOf(rows, kanzi);
                history.push_back(Ans(when, kanzi, seikai, miss ? seikai + 1 : seikai, !miss));
            }
        }
        if (massed > 0)
            QVERIFY2(cameBack >= 3, qPrintable(QString::number(cameBack)));
        else
            QVERIFY(misses.size() >= 10); // missed, and none came back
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
