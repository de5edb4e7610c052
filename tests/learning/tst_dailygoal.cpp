// SPDX-License-Identifier: GPL-3.0-or-later
// The goal of the day and the run of days, counted from the answer history
// across days off, midnights, summer time and a change of time zone.
#include "LearningFixtures.h"
#include "learning/DailyGoal.h"
#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

namespace {

// `count` answers given one a minute from a local time in a zone
// ("Asia/Tokyo 2026-12-16 07:30"); first tries unless `review`.
struct TAnswered {
    QString At;
    int Count = 0;
    bool Review = false;
};

qint64 secsAt(const QString& zoneAndTime)
{
    const QString zone = zoneAndTime.section(u' ', 0, 0);
    const QString local = zoneAndTime.section(u' ', 1);
    const QDateTime t = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm"));
    Q_ASSERT(t.isValid());
    return QDateTime(t.date(), t.time(), QTimeZone(zone.toLatin1())).toSecsSinceEpoch();
}

THistoryAnswers answersOf(const QList<TAnswered>& blocks)
{
    THistoryAnswers answers;
    for (const TAnswered& b : blocks)
        for (int i = 0; i < b.Count; ++i) {
            THistoryAnswer a = Ans(secsAt(b.At) + 60 * i, QStringLiteral("休"), 9, 9, true);
            a.Review = b.Review;
            answers.push_back(a);
        }
    std::stable_sort(answers.begin(), answers.end(),
                     [](const THistoryAnswer& x, const THistoryAnswer& y) { return x.When < y.When; });
    return answers;
}

} // namespace

Q_DECLARE_METATYPE(QList<TAnswered>)

class TstDailyGoal : public QObject {
    Q_OBJECT

private slots:
    void setsAndRun_data()
    {
        QTest::addColumn<QList<TAnswered>>("history");
        QTest::addColumn<QString>("now"); // the zone the computer is in now, and its local time
        QTest::addColumn<int>("setSize");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("sets");
        QTest::addColumn<int>("streak");
        const QString tokyoNow = QStringLiteral("Asia/Tokyo 2026-12-16 18:00");
        using L = QList<TAnswered>;

        QTest::newRow("nothing yet") << L{} << tokyoNow << 10 << 2 << 0 << 0;
        QTest::newRow("two sets today") << L{{"Asia/Tokyo 2026-12-16 16:00", 20}} << tokyoNow << 10 << 2 << 2 << 1;
        QTest::newRow("one short of the goal")
            << L{{"Asia/Tokyo 2026-12-16 16:00", 19}} << tokyoNow << 10 << 2 << 1 << 0;
        QTest::newRow("more than the goal")
            << L{{"Asia/Tokyo 2026-12-16 16:00", 35}} << tokyoNow << 10 << 2 << 3 << 1;
        QTest::newRow("reviews count for nothing")
            << L{{"Asia/Tokyo 2026-12-16 16:00", 10}, {"Asia/Tokyo 2026-12-16 16:20", 10, true}} << tokyoNow << 10
            << 2 << 1 << 0;
        QTest::newRow("a set of five questions")
            << L{{"Asia/Tokyo 2026-12-16 16:00", 10}} << tokyoNow << 5 << 2 << 2 << 1;
        QTest::newRow("three days in a row")
            << L{{"Asia/Tokyo 2026-12-14 17:00", 20}, {"Asia/Tokyo 2026-12-15 07:00", 20},
                 {"Asia/Tokyo 2026-12-16 08:00", 20}}
            << tokyoNow << 10 << 2 << 2 << 3;
        // Today's goal not met yet: the run up to yesterday still stands.
        QTest::newRow("run stands while today is not done")
            << L{{"Asia/Tokyo 2026-12-14 17:00", 20}, {"Asia/Tokyo 2026-12-15 17:00", 20},
                 {"Asia/Tokyo 2026-12-16 08:00", 10}}
            << tokyoNow << 10 << 2 << 1 << 2;
        QTest::newRow("a day off ends the run")
            << L{{"Asia/Tokyo 2026-12-12 17:00", 20}, {"Asia/Tokyo 2026-12-13 17:00", 20},
                 {"Asia/Tokyo 2026-12-15 17:00", 20}, {"Asia/Tokyo 2026-12-16 17:00", 20}}
            << tokyoNow << 10 << 2 << 2 << 2;
        QTest::newRow("a day short of the goal ends the run")
            << L{{"Asia/Tokyo 2026-12-14 17:00", 20}, {"Asia/Tokyo 2026-12-15 17:00", 15},
                 {"Asia/Tokyo 2026-12-16 17:00", 20}}
            << tokyoNow << 10 << 2 << 2 << 1;
        QTest::newRow("two days off: no run")
            << L{{"Asia/Tokyo 2026-12-13 17:00", 20}} << tokyoNow << 10 << 2 << 0 << 0;
        QTest::newRow("a goal raised today judges the days before by it")
            << L{{"Asia/Tokyo 2026-12-15 17:00", 20}, {"Asia/Tokyo 2026-12-16 17:00", 30}} << tokyoNow << 10 << 3
            << 3 << 1;

        // Midnight: each answer counts for the day it was given.
        QTest::newRow("a set over midnight is split between the days")
            << L{{"Asia/Tokyo 2026-12-15 20:00", 15}, {"Asia/Tokyo 2026-12-15 23:55", 10}}
            << QStringLiteral("Asia/Tokyo 2026-12-16 00:30") << 10 << 2 << 0 << 1;
        QTest::newRow("the same set short of yesterday's goal")
            << L{{"Asia/Tokyo 2026-12-15 20:00", 10}, {"Asia/Tokyo 2026-12-15 23:55", 10}}
            << QStringLiteral("Asia/Tokyo 2026-12-16 00:30") << 10 << 2 << 0 << 0;
        QTest::newRow("a minute after midnight the day starts at nothing")
            << L{{"Asia/Tokyo 2026-12-15 20:00", 20}} << QStringLiteral("Asia/Tokyo 2026-12-16 00:01") << 10 << 2
            << 0 << 1;
        QTest::newRow("the last minute before midnight is still today")
            << L{{"Asia/Tokyo 2026-12-15 23:40", 20}} << QStringLiteral("Asia/Tokyo 2026-12-15 23:59") << 10 << 2
            << 2 << 1;

        // Summer time: the 25-hour day that ends it in Berlin is one day.
        QTest::newRow("the day summer time ends")
            << L{{"Europe/Berlin 2026-10-25 00:30", 10}, {"Europe/Berlin 2026-10-25 23:30", 10}}
            << QStringLiteral("Europe/Berlin 2026-10-25 23:59") << 10 << 2 << 2 << 1;
        QTest::newRow("the day summer time begins")
            << L{{"Europe/Berlin 2026-03-28 23:30", 20}, {"Europe/Berlin 2026-03-29 00:10", 10},
                 {"Europe/Berlin 2026-03-29 23:40", 10}}
            << QStringLiteral("Europe/Berlin 2026-03-29 23:59") << 10 << 2 << 2 << 2;

        // A journey: the answers given in Tokyo count by Berlin's days.
        // 07:30 in Tokyo on the 16th is 23:30 on the 15th in Berlin.
        QTest::newRow("Tokyo's morning is Berlin's evening before")
            << L{{"Asia/Tokyo 2026-12-16 07:30", 20}} << QStringLiteral("Europe/Berlin 2026-12-16 12:00") << 10 << 2
            << 0 << 1;
        QTest::newRow("the same answers judged in Tokyo")
            << L{{"Asia/Tokyo 2026-12-16 07:30", 20}} << QStringLiteral("Asia/Tokyo 2026-12-16 20:00") << 10 << 2
            << 2 << 1;
        // Two days' sets in Tokyo fall on one Berlin day (the 15th, from
        // 02:00 to 23:30): the run is shorter, and today has none.
        QTest::newRow("two Tokyo days on one Berlin day")
            << L{{"Asia/Tokyo 2026-12-15 10:00", 20}, {"Asia/Tokyo 2026-12-16 07:30", 20}}
            << QStringLiteral("Europe/Berlin 2026-12-16 13:00") << 10 << 2 << 0 << 1;
        // Eastward: New York's evenings are Tokyo's next mornings, a day each.
        QTest::newRow("New York's evenings judged in Tokyo")
            << L{{"America/New_York 2026-12-14 18:00", 20}, {"America/New_York 2026-12-15 18:00", 20}}
            << QStringLiteral("Asia/Tokyo 2026-12-16 12:00") << 10 << 2 << 2 << 2;

        QTest::newRow("answers dated tomorrow count for no day before it")
            << L{{"Asia/Tokyo 2026-12-17 09:00", 20}} << tokyoNow << 10 << 2 << 0 << 0;
    }
    void setsAndRun()
    {
        QFETCH(QList<TAnswered>, history);
        QFETCH(QString, now);
        QFETCH(int, setSize);
        QFETCH(int, goal);
        QFETCH(int, sets);
        QFETCH(int, streak);
        const QTimeZone zone(now.section(u' ', 0, 0).toLatin1());
        QVERIFY(zone.isValid());
        const TDailyProgress p = CountDailyProgress(answersOf(history), setSize, goal, secsAt(now), zone);
        QCOMPARE(p.Sets, sets);
        QCOMPARE(p.Goal, goal);
        QCOMPARE(p.Streak, streak);
        QCOMPARE(p.Met(), sets >= goal);
    }

    // Answers out of time order (two copies appending in turn) count the same.
    void orderDoesNotMatter()
    {
        THistoryAnswers answers = answersOf({{"Asia/Tokyo 2026-12-15 17:00", 20}, {"Asia/Tokyo 2026-12-16 17:00", 20}});
        std::reverse(answers.begin(), answers.end());
        const TDailyProgress p = CountDailyProgress(answers, 10, 2, secsAt("Asia/Tokyo 2026-12-16 18:00"),
                                                    QTimeZone("Asia/Tokyo"));
        QCOMPARE(p, (TDailyProgress{2, 2, 2}));
    }

    // The line the level screen shows.
    void progressLine_data()
    {
        QTest::addColumn<int>("sets");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("streak");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing yet") << 0 << 2 << 0 << "きょうは 0 / 2 セット";
        QTest::newRow("on the way, with a run") << 1 << 2 << 5 << "きょうは 1 / 2 セット　れんぞく 5日";
        QTest::newRow("beyond the goal") << 3 << 2 << 1 << "きょうは 3 / 2 セット　れんぞく 1日";
    }
    void progressLine()
    {
        QFETCH(int, sets);
        QFETCH(int, goal);
        QFETCH(int, streak);
        QFETCH(QString, line);
        QCOMPARE(DailyProgressLine(TDailyProgress{sets, goal, streak}), line);
    }
};

QTEST_MAIN(TstDailyGoal)
#include "tst_dailygoal.moc"
