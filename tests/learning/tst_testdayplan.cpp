// SPDX-License-Identifier: GPL-3.0-or-later
// 「検定日」: the sets planned for the day of the test, the forecast of the
// share of the level right on the day, and a kanji's recall at a moment.
#include "WeakFirstFixtures.h"
#include "common/TextFile.h"
#include "learning/TestDayNote.h"
#include "learning/TestDayPlan.h"
#include <QDir>
#include <QFile>

namespace {

TTestDay TestIn(double days)
{
    return {Now + qint64(days * Day), 2};
}

QStringList Drawn(const TMondai& rows, const THistoryAnswers& history, int count, const TTestDay& test,
                  std::uint32_t seed = 4)
{
    MondaiRandom rng;
    rng.seed(seed);
    return Kanzi(DrawTestDaySet(rows, MakeLearnerModel(history), count, Now, test, rng).Set);
}

} // namespace

class TstTestDayPlan : public QObject {
    Q_OBJECT

private slots:
    void theTestIsAtNineOnItsDay()
    {
        const QDate day(2027, 6, 20);
        QCOMPARE(TestMoment(day), QDateTime(day, QTime(9, 0)).toSecsSinceEpoch());
        QCOMPARE(TestMoment(QDate()), 0);
        QVERIFY(TestIn(1).Ahead(Now));
        QVERIFY(!TestIn(0).Ahead(Now));
        QVERIFY(!TTestDay{}.Ahead(Now));
    }

    // What a set holds and in which order. "*": a kanji never asked.
    void planOrder_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("size"); // the rows, then kanji never asked up to this many
        QTest::addColumn<QString>("history");
        QTest::addColumn<double>("daysLeft");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");

        // 20 kanji due, 40 never asked, the test far away: half the set new.
        QStringList due, dueRows;
        for (int i = 0; i < 20; ++i) {
            dueRows << QString(QChar(0x4E00 + i)) + QStringLiteral(":9");
            due << QString(QChar(0x4E00 + i)) + QStringLiteral("-10a");
        }
        QTest::newRow("the test far away: kanji never asked take half the set")
            << dueRows.join(u' ') << 60 << due.join(u' ') << 60.0 << 10 << QStringLiteral("new=5");
        QTest::newRow("200 never asked, ten days left: every place, so that all are asked in time")
            << QStringLiteral("A:9") << 201 << QStringLiteral("A-3g") << 10.0 << 10 << QStringLiteral("new=10");
        QTest::newRow("a kanji studied minutes ago comes after one studied days ago")
            << QStringLiteral("A:9 B:30") << 2 << QStringLiteral("A-40g A-4g B-40g B-10mg") << 20.0 << 1
            << QStringLiteral("A");
        QTest::newRow("two days before the test: the kanji weakest on the day first, not the strong one")
            << QStringLiteral("S:9 W:30") << 2 << QStringLiteral("S-90g S-60g S-30g S-15g S-6g W-2g") << 2.0 << 1
            << QStringLiteral("W");
        QTest::newRow("no kanji twice, the set as long as the level")
            << QStringLiteral("A:9 A:9 B:30") << 2 << QStringLiteral("A-3g") << 30.0 << 10 << QStringLiteral("A B");
    }
    void planOrder()
    {
        QFETCH(QString, rows);
        QFETCH(int, size);
        QFETCH(QString, history);
        QFETCH(double, daysLeft);
        QFETCH(int, count);
        QFETCH(QString, expected);
        const TMondai r = LevelRows(rows, size);
        const THistoryAnswers h = History(history, r);
        const QStringList drawn = Drawn(r, h, count, TestIn(daysLeft));
        QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size());
        if (expected.startsWith(QStringLiteral("new="))) {
            QCOMPARE(drawn.size(), count);
            const int fresh = int(std::count_if(drawn.begin(), drawn.end(), [&](const QString& k) {
                return std::none_of(h.begin(), h.end(), [&](const THistoryAnswer& a) { return a.Kanzi == k; });
            }));
            QCOMPARE(fresh, expected.mid(4).toInt());
            return;
        }
        QCOMPARE(drawn.join(u' '), expected);
    }

    // The kinds a planned set holds, for the line above 正解をみる.
    void plannedSetCountsItsKinds()
    {
        const TMondai r = LevelRows(QStringLiteral("A:9 B:30"), 12);
        MondaiRandom rng;
        const TWeakFirstSet set =
            DrawTestDaySet(r, MakeLearnerModel(History(QStringLiteral("A-5g B-5a"), r)), 10, Now, TestIn(30), rng);
        QCOMPARE(set.Set.size(), size_t(10));
        QCOMPARE(set.Review, 1);
        QCOMPARE(set.Weak, 1);
        QCOMPARE(set.New, 8);
    }

    // With the test ahead, weak-first sets are the plan's in its last week
    // and for a learner whose reviews do not show mostly right answers; the
    // usual sets otherwise, and with no test, or one gone by.
    void weakFirstSetsFollowThePlan_data()
    {
        QTest::addColumn<double>("daysLeft");
        QTest::addColumn<QString>("week"); // how the last week's reviews went: "g", "a" or none
        QTest::addColumn<bool>("planned");
        QTest::newRow("no test") << 0.0 << QStringLiteral("g") << false;
        QTest::newRow("the test yesterday") << -1.0 << QStringLiteral("g") << false;
        QTest::newRow("in its last week") << 5.0 << QStringLiteral("g") << true;
        QTest::newRow("a month ahead, reviews mostly right: the usual sets") << 30.0 << QStringLiteral("g") << false;
        QTest::newRow("a month ahead, reviews mostly wrong") << 30.0 << QStringLiteral("a") << true;
        QTest::newRow("a month ahead, no reviews yet") << 30.0 << QString() << true;
    }
    void weakFirstSetsFollowThePlan()
    {
        QFETCH(double, daysLeft);
        QFETCH(QString, week);
        QFETCH(bool, planned);
        QStringList rows, history;
        for (int i = 0; i < 40; ++i) {
            const QString kanzi(QChar(0x4E00 + i));
            rows << kanzi + QStringLiteral(":") + QString::number(9 + i % 7);
            history << kanzi + QStringLiteral("-") + QString::number(20 + i % 9) + (i % 3 ? u'g' : u'a');
            if (!week.isEmpty() && i < 30)
                history << kanzi + QStringLiteral("-") + QString::number(1 + i % 6) + week;
        }
        const TMondai r = LevelRows(rows.join(u' '), 60);
        const THistoryAnswers h = History(history.join(u' '), r);
        const TLearnerModel model = MakeLearnerModel(h);
        const qint64 testAt = daysLeft == 0 ? 0 : Now + qint64(daysLeft * Day);
        MondaiRandom a, b, c;
        for (MondaiRandom* rng : {&a, &b, &c})
            rng->seed(6);
        const TMondai drawn = DrawWeakFirstSet(r, model, h, 10, Now, a, testAt).Set;
        const TMondai plan = DrawTestDaySet(r, model, 10, Now, {testAt, DailyGoalSets()}, b).Set;
        const TMondai usual = DrawWeakFirstSet(r, model, h, 10, Now, c).Set;
        QVERIFY(plan != usual);
        QCOMPARE(drawn, planned ? plan : usual);
    }

    // A kanji's chance of a fully right answer at a moment, as the map of
    // the level colours it: falls with time, 0 for a kanji never asked.
    void recallAtAMoment()
    {
        const TMondai r = Rows(QStringLiteral("A:9 B:30"));
        const TLearnerModel model = MakeLearnerModel(History(QStringLiteral("A-2g A-1g"), r));
        const TKanziMemory a = model.Kanzi.value(QStringLiteral("A"));
        QCOMPARE(PredictedRecall(model, QStringLiteral("A"), Now), ChanceRight(RecallAt(a, Now), TMemoryRates{}));
        QVERIFY(PredictedRecall(model, QStringLiteral("A"), Now + 30 * Day)
                < PredictedRecall(model, QStringLiteral("A"), Now + 3 * Day));
        QCOMPARE(PredictedRecall(model, QStringLiteral("B"), Now), 0.0);
    }

    // The forecast for the day: every kanji's chance then, kanji never
    // asked at the share of first answers fully right; keeping the daily
    // goal raises it, and more days to go raise it more.
    void forecastForTheDay()
    {
        const TMondai r = LevelRows(QStringLiteral("A:9 B:30 C:60 D:85"), 40);
        const THistoryAnswers h = History(QStringLiteral("A-9g A-3g B-9g B-3a C-3g D-3a"), r);
        const TLearnerModel model = MakeLearnerModel(h);
        const TTestDayForecast near = ForecastTestDay(r, model, Now, TestIn(3), 10);
        const TTestDayForecast far = ForecastTestDay(r, model, Now, TestIn(23), 10);
        QCOMPARE(near.DaysLeft, 3);
        QCOMPARE(far.DaysLeft, 23);
        double stopped = 0;
        for (const QString& k : Kanzi(Rows(QStringLiteral("A:9 B:30 C:60 D:85"))))
            stopped += PredictedRecall(model, k, TestIn(23).At);
        // Three of four first answers were right, counted with ten more at 0.1.
        const double known = (3 + 1.0) / (4 + 10);
        QVERIFY(qAbs(far.IfStopped - (stopped + 36 * known) / 40) < 1e-9);
        QVERIFY(near.IfStopped > far.IfStopped);
        QVERIFY2(far.IfGoalKept > near.IfGoalKept && near.IfGoalKept > near.IfStopped,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(far.IfGoalKept).arg(near.IfGoalKept).arg(near.IfStopped)));
        QVERIFY(far.IfGoalKept <= 1);
        const TTestDayForecast past = ForecastTestDay(r, model, Now, TestIn(-1), 10);
        QCOMPARE(past.DaysLeft, 0);
        QCOMPARE(past.IfStopped, 0.0);
    }

    // What the level screen says: the days left to the test of the
    // settings, and the forecast for the level of the last answer, read
    // from its problem file; on the day, that it is the day; nothing for no
    // day or one gone by.
    void levelScreenNote_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("level"); // of the history's last answer; empty: no history
        QTest::addColumn<bool>("levelFile");
        QTest::addColumn<QString>("expected"); // "…": the forecast's line follows
        QTest::newRow("no test day") << QString() << QStringLiteral("6") << true << QString();
        QTest::newRow("a date that is no date") << QStringLiteral("someday") << QStringLiteral("6") << true
                                                << QString();
        QTest::newRow("gone by") << QStringLiteral("2026-12-10") << QStringLiteral("6") << true << QString();
        QTest::newRow("today") << QStringLiteral("2026-12-11") << QStringLiteral("6") << true
                               << QStringLiteral("今日は検定日（けんていび）です");
        QTest::newRow("no answers yet: the days alone") << QStringLiteral("2027-01-03") << QString() << true
                                                        << QStringLiteral("検定日（けんていび）まで あと 23日");
        QTest::newRow("the level's file gone: the days alone")
            << QStringLiteral("2027-01-03") << QStringLiteral("6") << false << QStringLiteral("検定日（けんていび）まで あと 23日");
        QTest::newRow("with the forecast") << QStringLiteral("2027-01-03") << QStringLiteral("6") << true
                                           << QStringLiteral("検定日（けんていび）まで あと 23日\n６級の漢字で その日に答えられそうなのは…");
    }
    void levelScreenNote()
    {
        QFETCH(QString, date);
        QFETCH(QString, level);
        QFETCH(bool, levelFile);
        QFETCH(QString, expected);
        ScratchFolder folder;
        Settings.MondaiPath = folder.path() + QStringLiteral("mondai/");
        QVERIFY(QDir().mkpath(Settings.MondaiPath));
        if (levelFile) {
            QFile f(Settings.MondaiPath + QStringLiteral("6.dat"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(EncodeFileText(QStringLiteral("休,9,30,85,,9\r\n池,85,9,30,,85\r\n海,85,9,30,,85\r\n"),
                                   TextEncoding::Utf8Bom));
        }
        Settings.KenteiDate = date;
        const THistoryAnswers history = level.isEmpty()
            ? THistoryAnswers()
            : THistoryAnswers{Ans(Now - 2 * Day, QStringLiteral("休"), 9, 9, true, level)};
        TWeakFirstSession session(TWeakFirstSession::Fitting::Never);
        session.LogOn(history);
        const QString note = TestDayNote(Settings, history, session, Now);
        if (!expected.endsWith(u'…')) {
            QCOMPARE(note, expected);
            return;
        }
        QVERIFY2(note.startsWith(expected.chopped(1)), qPrintable(note));
        const TTestDayForecast f =
            session.Forecast(Rows(QStringLiteral("休:9 池:85 海:85")), history, Now, {TestDayOf(Settings), 2}, 10);
        QCOMPARE(note.section(u'\n', 1), QStringLiteral("６級の漢字で その日に答えられそうなのは　今やめると %1 %　毎日 2 回やると %2 %")
                                              .arg(std::lround(100 * f.IfStopped))
                                              .arg(std::lround(100 * f.IfGoalKept)));
        QVERIFY(f.IfGoalKept > f.IfStopped);
    }
};

QTEST_GUILESS_MAIN(TstTestDayPlan)
#include "tst_testdayplan.moc"
