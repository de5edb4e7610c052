// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics per radical from a fixed history, and the CSV files: the
// records, the radical table and the whole history, byte for byte.
#include "LearningFixtures.h"
#include "common/AppError.h"
#include "common/CsvFile.h"
#include "common/TextFile.h"
#include "learning/BusyuSeiseki.h"
#include "learning/LearningCsv.h"
#include "learning/LearningTexts.h"
#include "results/SeisekiCsv.h"
#include "results/SeisekiTable.h"
#include <QFile>
#include <QtTest>

namespace {

// A row as "number name asked allRight busyuRight nameRight lastAsked".
QString Describe(const TBusyuRow& r)
{
    // The counts stay raw numbers here, not percentages, and the last time is given as seconds
    // after T0, so 86460 reads as one day and one minute into the history.
    const TSeisekiCounts& c = r.Counts;
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(r.Busyu).arg(r.Name).arg(c.Asked).arg(c.AllRight).arg(c.BusyuRight).arg(c.NameRight)
        .arg(c.LastAsked - T0);
}

// Keeps the order of the rows, so comparing two of these lists checks the sorting as well as the
// counts.
QStringList Describe(const std::vector<TBusyuRow>& rows)
{
    QStringList out;
    for (const TBusyuRow& r : rows)
        out.append(Describe(r));
    return out;
}

// For tests where only the order or the choice of rows matters; the counts themselves are pinned
// by rowsPerRadical.
QList<int> Numbers(const std::vector<TBusyuRow>& rows)
{
    QList<int> out;
    for (const TBusyuRow& r : rows)
        out.append(r.Busyu);
    return out;
}

// Puts the UTF-8 byte order mark in front, as the CSV writer is expected to. The text must already
// be UTF-8 bytes, since nothing is converted here.
QByteArray Utf8(const char* text)
{
    return QByteArray("\xEF\xBB\xBF") + text;
}

} // namespace

// Nearly every test computes its statistics from the same nine answers of FixedHistory, so a
// change to that history shifts the expected values in most of them. Qt Test runs each private
// slot as a test, except init, cleanup and the _data slots, which supply the rows for the test of
// the same name.
class TstBusyuSeiseki : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so a table one
    // test loads for itself has to be undone in cleanup.
    void init() { LoadSmallTables(); }
    void cleanup()
    {
        ClearBusyuTables();
        ResetProgramState();
    }

    void rowsPerRadical()
    {
        const TBusyuSeiseki s = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString());
        // The nine answers are the asked counts of the rows below added up: 1 + 2 + 1 + 2 + 1 + 2.
        QCOMPARE(s.Answers, 9);
        // Rows come in order of radical number, with the number 0 row last. In the row of 85, two
        // answers were given and none was wholly right: one had the radical right, the other the
        // name, which makes "2 0 1 1".
        const QStringList expected{
            QStringLiteral("9 ひと 1 1 1 1 0"),
            QStringLiteral("85 さんずい 2 0 1 1 120"),
            QStringLiteral("140 くさかんむり 1 0 0 0 172920"),
            QStringLiteral("163 おおざと 2 0 0 1 86460"),
            QStringLiteral("170 こざとへん 1 0 0 1 86400"),
            QStringLiteral("0 （データにない漢字） 2 1 2 1 172860"),
        };
        QCOMPARE(Describe(s.Rows), expected);
        QVERIFY(s.Rows.back().notInData());
    }

    // Answers of 「間違えた問題をもう一度」 are not counted, only told of.
    void firstTriesOnly()
    {
        THistoryAnswers answers = FixedHistory();
        THistoryAnswer review = Ans(T0 + 600, QStringLiteral("池"), 85, 85, true);
        review.Review = true;
        // Added twice, so that Reviews is seen to count answers and not distinct kanji.
        answers.push_back(review);
        answers.push_back(review);
        const TBusyuSeiseki s = MakeBusyuSeiseki(answers, DataKanzi(), QString());
        const TBusyuSeiseki firstTries = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString());
        QCOMPARE(Describe(s.Rows), Describe(firstTries.Rows));
        QCOMPARE(s.Confusions.size(), firstTries.Confusions.size());
        QCOMPARE(s.Answers, 9);
        QCOMPARE(s.Reviews, 2);
        // The level filter applies to the reviews too: neither of the two belongs to level 5, so
        // none is reported.
        QCOMPARE(MakeBusyuSeiseki(answers, DataKanzi(), QStringLiteral("5")).Reviews, 0);
    }

    // Answers rolled over into the summary count as the answers they were.
    void summaryGroupsCountAsTheirAnswers()
    {
        const THistoryAnswers all = FixedHistory();
        THistorySummary summary;
        // The first five answers go into the summary and the other four stay single answers.
        // Together they must give the same figures as the nine given one by one.
        summary.Add(THistoryAnswers(all.begin(), all.begin() + 5));
        const THistoryAnswers rest(all.begin() + 5, all.end());
        // Checked with and without a level filter, so the summary has to keep its answers apart by
        // level. Both choices leave at least one confusion and one position, which the front()
        // calls below rely on.
        for (const QString& level : {QString(), QStringLiteral("5")}) {
            const TBusyuSeiseki split = MakeBusyuSeiseki(rest, DataKanzi(), level, summary);
            const TBusyuSeiseki whole = MakeBusyuSeiseki(all, DataKanzi(), level);
            QCOMPARE(Describe(split.Rows), Describe(whole.Rows));
            QCOMPARE(split.Answers, whole.Answers);
            QCOMPARE(split.Confusions.front().Count, whole.Confusions.front().Count);
            QCOMPARE(split.Iti.front().Counts.Asked, whole.Iti.front().Counts.Asked);
        }
    }

    void filteredByLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("５級") << QStringLiteral("5")
                            << QStringList{QStringLiteral("163 おおざと 2 0 0 1 86460"),
                                           QStringLiteral("170 こざとへん 1 0 0 1 86400")};
        QTest::newRow("４級, outside the data set")
            << QStringLiteral("4")
            << QStringList{QStringLiteral("140 くさかんむり 1 0 0 0 172920"),
                           QStringLiteral("0 （データにない漢字） 2 1 2 1 172860")};
        // A level nobody has answered gives an empty list, not the unfiltered rows.
        QTest::newRow("a level without answers") << QStringLiteral("2-") << QStringList{};
    }
    void filteredByLevel()
    {
        QFETCH(QString, level);
        QFETCH(QStringList, rows);
        QCOMPARE(Describe(MakeBusyuSeiseki(FixedHistory(), DataKanzi(), level).Rows), rows);
    }

    void withoutTheDataSetsKanjiOnlyRadicalsAreChecked()
    {
        // With no kanji data an answer is placed by its radical number alone. One of the two
        // answers in the 0 row moves to ひと, whose count goes from 1 to 2; the other has the
        // radical 999, which has no name in the table, and stays.
        const TBusyuSeiseki s = MakeBusyuSeiseki(FixedHistory(), {}, QString());
        QCOMPARE(Describe(s.Rows).first(), QStringLiteral("9 ひと 2 2 2 2 172800")); // 鬱 counts under ひと
        QCOMPARE(Describe(s.Rows).last(), QStringLiteral("0 （データにない漢字） 1 0 1 0 172860"));
    }

    void confusedPairsMostOftenFirst()
    {
        const TBusyuSeiseki s = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString());
        QStringList pairs;
        for (const TConfusion& c : s.Confusions)
            pairs.append(QStringLiteral("%1(%2)→%3(%4)×%5")
                             .arg(c.PickedName).arg(c.Picked).arg(c.SeikaiName).arg(c.Seikai).arg(c.Count));
        // Five answers had the wrong radical, but the counts add up to four: the one for 140 had
        // no radical picked, so it makes no pair. Direction matters, so 170 taken for 163 and 163
        // taken for 170 are separate entries.
        QCOMPARE(pairs, (QStringList{QStringLiteral("こざとへん(170)→おおざと(163)×2"),
                                     QStringLiteral("おおざと(163)→こざとへん(170)×1"),
                                     QStringLiteral("くち(30)→さんずい(85)×1")}));
    }

    void accuracyByPosition()
    {
        const TBusyuSeiseki s = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString());
        QStringList rows;
        for (const TItiRow& r : s.Iti)
            rows.append(QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(r.Iti).arg(r.Word).arg(r.Counts.Asked).arg(r.Counts.BusyuRight).arg(r.Counts.NameRight));
        // へん adds up the two answers of 85 and the one of 170: 3 asked, 1 + 0 radicals right, 1 +
        // 1 names right. The two answers of the 0 row belong to no position, so the counts here
        // add up to 7, not 9.
        QCOMPARE(rows, (QStringList{QStringLiteral("1 へん 3 1 2"), QStringLiteral("2 つくり 2 0 1"),
                                    QStringLiteral("3 かんむり 1 0 0"), QStringLiteral("0 （位置なし） 1 1 1")}));
    }

    void aKanjisOwnPositionCounts()
    {
        // Gives this one kanji position 2 while its radical 85 stays at position 1. One of the two
        // answers of 85 is for 池, so one moves from へん (3 to 2) to つくり (2 to 3).
        LoadKanziItiTable(QStringLiteral("池,85,2\r\n"));
        const TBusyuSeiseki s = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString());
        QStringList rows;
        for (const TItiRow& r : s.Iti)
            rows.append(QStringLiteral("%1 %2").arg(r.Word).arg(r.Counts.Asked));
        QCOMPARE(rows, (QStringList{QStringLiteral("へん 2"), QStringLiteral("つくり 3"), QStringLiteral("かんむり 1"),
                                    QStringLiteral("（位置なし） 1")}));
    }

    // The 0 row stays last whatever the column and direction, even where its value would place it
    // earlier, as with its two answers under "asked, down". Equal values are ordered by rising
    // radical number in both directions: 85 before 163, then 9, 140, 170.
    void sortedByEachColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("numbers");
        const int up = Qt::AscendingOrder, down = Qt::DescendingOrder;
        QTest::newRow("radical, down") << int(TBusyuColumn::Busyu) << down << QList<int>{170, 163, 140, 85, 9, 0};
        QTest::newRow("asked, down") << int(TBusyuColumn::Asked) << down << QList<int>{85, 163, 9, 140, 170, 0};
        QTest::newRow("all right, up") << int(TBusyuColumn::AllRate) << up << QList<int>{85, 140, 163, 170, 9, 0};
        QTest::newRow("radical right, up") << int(TBusyuColumn::BusyuRate) << up << QList<int>{140, 163, 170, 85, 9, 0};
        QTest::newRow("name right, up") << int(TBusyuColumn::NameRate) << up << QList<int>{140, 85, 163, 9, 170, 0};
        QTest::newRow("last asked, down") << int(TBusyuColumn::LastAsked) << down << QList<int>{140, 163, 170, 85, 9, 0};
    }
    void sortedByEachColumn()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QList<int>, numbers);
        // A copy is taken because SortBusyuRows reorders the vector in place.
        std::vector<TBusyuRow> rows = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString()).Rows;
        SortBusyuRows(rows, TBusyuColumn(column), Qt::SortOrder(order));
        QCOMPARE(Numbers(rows), numbers);
    }

    void weakestForTheChart()
    {
        const std::vector<TBusyuRow> rows = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString()).Rows;
        // All four candidates have no wholly right answer, so the tie is broken: those asked twice
        // come before those asked once, then the lower number first. The 0 row is left out
        // although one of its answers was wrong, and a limit above the number of candidates just
        // returns them all.
        QCOMPARE(Numbers(WeakestBusyu(rows, 3)), (QList<int>{85, 163, 140}));
        QCOMPARE(Numbers(WeakestBusyu(rows, 10)), (QList<int>{85, 163, 140, 170})); // ひと was never missed
    }

    // A radical asked fewer times than the minimum is no weak one yet,
    // however its few answers went.
    void weakestNeedEnoughAnswers_data()
    {
        QTest::addColumn<int>("minAsked");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("once") << 1 << QList<int>{85, 163, 140, 170};
        QTest::newRow("twice: 140 and 170 were asked once") << 2 << QList<int>{85, 163};
        QTest::newRow("three times: none was") << 3 << QList<int>{};
    }
    void weakestNeedEnoughAnswers()
    {
        QFETCH(int, minAsked);
        const std::vector<TBusyuRow> rows = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString()).Rows;
        // QTEST fetches the expected value from the "numbers" column itself, so only minAsked
        // needs a QFETCH.
        QTEST(Numbers(WeakestBusyu(rows, 10, minAsked)), "numbers");
    }

    void percentRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("percent");
        QTest::newRow("2 of 3") << 2 << 3 << 67;
        // 12.5 becomes 13 and, in the next row, 0.5 becomes 1; rounding halves to the even number
        // would give 12 and 0.
        QTest::newRow("1 of 8") << 1 << 8 << 13;
        QTest::newRow("1 of 200") << 1 << 200 << 1;
        // A whole of 0 must give 0 percent and not divide by zero.
        QTest::newRow("nothing asked") << 0 << 0 << 0;
    }
    void percentRoundsHalfAwayFromZero()
    {
        QFETCH(int, part);
        QFETCH(int, whole);
        QFETCH(int, percent);
        QCOMPARE(PercentOf(part, whole), percent);
    }

    // ---- CSV ----

    void csvBytes()
    {
        // One case for each reason to quote: a comma, a quote (doubled inside the field), a
        // leading space, a trailing space and a line break. The line break inside a field stays a
        // bare \n while rows end in \r\n. An empty field is written as nothing, and rows of
        // different length are not padded.
        const QList<QStringList> rows{
            {QStringLiteral("a"), QStringLiteral("b,c")},
            {QStringLiteral("say \"hi\""), QStringLiteral("  x"), QStringLiteral("y ")},
            {QStringLiteral("改行\nあり"), QString()},
        };
        QCOMPARE(CsvBytes(rows), Utf8("a,\"b,c\"\r\n"
                                      "\"say \"\"hi\"\"\",\"  x\",\"y \"\r\n"
                                      "\"\xE6\x94\xB9\xE8\xA1\x8C\n\xE3\x81\x82\xE3\x82\x8A\",\r\n"));
    }

    void csvFileIsWrittenWhole()
    {
        ScratchFolder folder;
        const QString path = folder.path() + QStringLiteral("out.csv");
        SaveCsvFile(path, {{QStringLiteral("x")}});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), Utf8("x\r\n"));
        // A missing folder is not created; the failure reaches the caller as an AppError, even
        // when there are no rows to write.
        QVERIFY_THROWS_EXCEPTION(AppError, SaveCsvFile(folder.path() + QStringLiteral("no/such/folder/x.csv"), {}));
    }

    void recordsCsv()
    {
        // The first two lines of the text give no row. The last record has a single field and must
        // come out as short as it is, with only its running number in front: "3,5".
        const QList<QStringList> records = SplitSeisekiRecords(QStringLiteral(
            "taro\r\n$argon2id$x\r\n70,7,10,-,3,2026/12/15\r\n67,2,3,3,2-,2026/12/16\r\n5\r\n"));
        QCOMPARE(CsvBytes(SeisekiCsvRows(ShowSeisekiTable(records))),
                 Utf8("\xE5\x9B\x9E,\xE6\xAD\xA3\xE8\xA7\xA3\xE7\x8E\x87,\xE6\xAD\xA3\xE8\xA7\xA3\xE6\x95\xB0,"
                      "\xE5\x87\xBA\xE9\xA1\x8C\xE6\x95\xB0,\xE7\xB4\x9A\xE3\x81\xAE\xE9\xA0\xBB\xE5\xBA\xA6,"
                      "\xE7\xB4\x9A,\xE6\x97\xA5\xE4\xBB\x98\r\n"
                      "1,70,7,10,-,3,2026/12/15\r\n"
                      "2,67,2,3,3,2-,2026/12/16\r\n"
                      "3,5\r\n"));
    }

    void busyuCsv()
    {
        const QTimeZone utc = QTimeZone::utc();
        std::vector<TBusyuRow> rows = MakeBusyuSeiseki(FixedHistory(), DataKanzi(), QString()).Rows;
        SortBusyuRows(rows, TBusyuColumn::Asked, Qt::DescendingOrder);
        // Each radical by its number, its name and its character (where the data set names it).
        LoadBusyuMojiTable(QStringLiteral("9,人\r\n85,氵\r\n163,阝\r\n170,阝\r\n"));
        // 140 is missing from the characters loaded above, so its field is empty, and the 0 row
        // shows an empty number instead of 0. The rates are rounded percentages: 85 has one of two
        // radicals right, hence 50. The rows keep the order they were sorted into.
        const QByteArray expected = (QStringLiteral("\uFEFF部首番号,部首名,部首の字,出題数,正解率,部首の正解率,部首名の正解率,最後の出題\r\n"
                                                    "85,さんずい,氵,2,0,50,50,2026/12/11\r\n"
                                                    "163,おおざと,阝,2,0,0,50,2026/12/12\r\n"
                                                    "9,ひと,人,1,100,100,100,2026/12/11\r\n"
                                                    "140,くさかんむり,,1,0,0,0,2026/12/13\r\n"
                                                    "170,こざとへん,阝,1,0,0,100,2026/12/12\r\n"
                                                    ",（データにない漢字）,,2,50,100,50,2026/12/13\r\n"))
                                         .toUtf8();
        QCOMPARE(CsvBytes(BusyuCsvRows(rows, utc)), expected);
    }

    void historyCsv()
    {
        const THistoryAnswers all = FixedHistory();
        // Two copies of one answer that differ only in level, so that any other difference between
        // their lines would be an error.
        THistoryAnswer semi2 = all[1];
        semi2.Level = QStringLiteral("2-");
        THistoryAnswer noLevel = all[1];
        noLevel.Level = QStringLiteral("7");
        // all[7] has the radical 999, which has no name, so both name fields stay empty though the
        // radical counts as right. In all[8] nothing was picked: number and name are empty and
        // both marks are ×. None of the five is a review, so the last column is empty throughout.
        const THistoryAnswers answers{all[1], all[7], all[8], semi2, noLevel};
        // Levels as the windows name them; a code of no level as it stands.
        const QByteArray expected = (QStringLiteral("\uFEFF日時,級,漢字,正しい部首番号,正しい部首名,選んだ部首番号,選んだ部首名,部首の正誤,部首名の正誤,もう一度\r\n"
                                                    "2026/12/11 14:41:00,６級,池,85,さんずい,30,くち,×,○,\r\n"
                                                    "2026/12/13 14:41:00,４級,花,999,,999,,○,×,\r\n"
                                                    "2026/12/13 14:42:00,４級,花,140,くさかんむり,,,×,×,\r\n"
                                                    "2026/12/11 14:41:00,準２級,池,85,さんずい,30,くち,×,○,\r\n"
                                                    "2026/12/11 14:41:00,7,池,85,さんずい,30,くち,×,○,\r\n"))
                                         .toUtf8();
        QCOMPARE(CsvBytes(HistoryCsvRows(answers, QTimeZone::utc())), expected);
    }

    void timesInTheGivenZone()
    {
        // T0 is 14:40 UTC, so nine hours east it is 23:40 on the same day. Ten hours later it is
        // 00:40 UTC, which moves the date on to the 12th.
        QCOMPARE(DateTimeText(T0, QTimeZone(9 * 3600)), QStringLiteral("2026/12/11 23:40:00"));
        QCOMPARE(DateText(T0 + 10 * 3600, QTimeZone(0)), QStringLiteral("2026/12/12"));
    }
};

// The guiless main starts a QCoreApplication, so the test runs without a display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstBusyuSeiseki)
#include "tst_busyuseiseki.moc"
