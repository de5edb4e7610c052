// SPDX-License-Identifier: GPL-3.0-or-later
// The memory model and 「苦手を優先」: histories and the sets they give, in
// small pools and in pools of a level's size.
#include "WeakFirstFixtures.h"
#include "learning/KanziMemory.h"
#include "common/TextFile.h"
#include "learning/WeakFirst.h"

namespace {

// The rows of a level file of the data set the program ships.
TMondai ShippedRows(int file)
{
    TMondai rows;
    // HOTARU_DATA_DIR is joined to the literal after it at compile time, so the build has to
    // define it as a quoted string.
    const QString path = QStringLiteral(HOTARU_DATA_DIR "/mondai/%1.dat").arg(file);
    for (const QString& line : SplitLines(LoadTextFile(path))) {
        const QStringList f = SplitFields(line);
        // Lines with fewer than six fields, such as an empty last line, are passed over, which
        // also keeps f[5] in range. Fields after the sixth are dropped.
        if (f.size() >= 6)
            rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return rows;
}

// Recall after `days` of a kanji whose answers were `grades`, one a day
// after the other, the last one `days` ago.
double RecallAfter(const QString& grades, double days, const TMemoryRates& rates = {})
{
    TKanziMemory m;
    qint64 t = T0;
    for (const QChar g : grades) {
        // The letters stand for the grades: g is radical and name right, h the radical right but
        // the name wrong, a both wrong (8 picked where 9 is right). So "gga" is two right answers
        // and then a miss, each a day after the one before.
        Review(m, Ans(t, QStringLiteral("休"), 9, g == u'a' ? 8 : 9, g == u'g'), rates);
        t += Day;
    }
    // Counted from the last answer and not from t, which the loop has already moved a day past it.
    return RecallAt(m, m.LastAsked + qint64(days * Day), rates);
}

} // namespace

class TstWeakFirst : public QObject {
    Q_OBJECT

private slots:
    // ---- the memory model ----

    void recallFallsToNinetyPercentAtTheStability_data()
    {
        // Decay bends the forgetting curve but must not change what a stability means: whatever
        // its value, recall is 0.9 when the stability has passed. Stabilities reached under
        // different fitted rates can therefore be read alike.
        QTest::addColumn<double>("decay");
        QTest::newRow("the fixed curve") << 1.0;
        QTest::newRow("a steeper one, fitted") << 4.0;
        QTest::newRow("a flatter one, fitted") << 0.3;
    }
    void recallFallsToNinetyPercentAtTheStability()
    {
        QFETCH(double, decay);
        TMemoryRates rates;
        rates.Decay = decay;
        TKanziMemory m;
        Review(m, Ans(T0, QStringLiteral("休"), 9, 9, true), rates);
        QCOMPARE(RecallAt(m, T0, rates), 1.0);
        // The time is cut to a whole number, and the tolerance is narrow enough that a stability
        // which is no whole number of such units could miss it. After one right answer the
        // stability is about 3 days.
        QVERIFY(qAbs(RecallAt(m, T0 + qint64(m.Stability * Day), rates) - 0.9) < 1e-9);
        QVERIFY(RecallAt(m, T0 + 30 * Day, rates) < RecallAt(m, T0 + 10 * Day, rates));
        QCOMPARE(RecallAt(TKanziMemory{}, T0, rates), 0.0); // never asked
    }

    // Each row names two histories in the letters of RecallAfter; the first must leave the weaker
    // memory.
    void memoryGrowsAndFallsBack_data()
    {
        QTest::addColumn<QString>("weaker");
        QTest::addColumn<QString>("stronger");
        QTest::newRow("a right answer strengthens") << QStringLiteral("g") << QStringLiteral("gg");
        QTest::newRow("a wrong one sets back") << QStringLiteral("gga") << QStringLiteral("gg");
        QTest::newRow("the name wrong grows less") << QStringLiteral("gh") << QStringLiteral("gg");
        QTest::newRow("a first miss starts lower") << QStringLiteral("a") << QStringLiteral("h");
        QTest::newRow("missed before, learnt later") << QStringLiteral("a") << QStringLiteral("agg");
    }
    void memoryGrowsAndFallsBack()
    {
        QFETCH(QString, weaker);
        QFETCH(QString, stronger);
        // Both are measured seven days after their own last answer, so a longer history gains
        // nothing from its later end. The comparison is strict: a grade that made no difference
        // would fail its row.
        QVERIFY(RecallAfter(weaker, 7) < RecallAfter(stronger, 7));
    }

    // Reviewing a kanji as its recall runs low teaches more than reviewing
    // it again at once.
    void spacedReviewsTeachMore()
    {
        TKanziMemory massed, spaced;
        // The first answer is shared and then copied, so the two memories differ only in when the
        // second answer comes.
        Review(massed, Ans(T0, QStringLiteral("休"), 9, 9, true));
        spaced = massed;
        Review(massed, Ans(T0 + 60, QStringLiteral("休"), 9, 9, true));
        Review(spaced, Ans(T0 + 6 * Day, QStringLiteral("休"), 9, 9, true));
        // A review moments after the first finds recall still near 1 and adds almost nothing: the
        // stability stays at about 3 days. After six days, twice that stability, the same answer
        // has to bring it above about 6 days.
        QVERIFY(qAbs(massed.Stability - 3.0) < 0.01);
        QVERIFY(spaced.Stability > 2 * massed.Stability);
    }

    // The rate for looks soon after another acts on a look minutes after a
    // miss, as a same-day coming back is, and on nothing else: not on a
    // look minutes after a right answer, nor on one days after a miss.
    void massedRateActsSoonAfterAMiss_data()
    {
        QTest::addColumn<QString>("first"); // the first answer: g or a
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<bool>("acts");
        QTest::newRow("a miss, fifteen minutes later") << QStringLiteral("a") << 15 << true;
        QTest::newRow("a right answer, fifteen minutes later") << QStringLiteral("g") << 15 << false;
        QTest::newRow("a miss, three days later") << QStringLiteral("a") << 3 * 24 * 60 << false;
    }
    void massedRateActsSoonAfterAMiss()
    {
        QFETCH(QString, first);
        QFETCH(int, minutesLater);
        QFETCH(bool, acts);
        const auto stability = [&](double massed) {
            TMemoryRates rates;
            rates.Massed = massed;
            TKanziMemory m;
            Review(m, Ans(T0, QStringLiteral("休"), 9, first == u'a' ? 8 : 9, first == u'g'), rates);
            Review(m, Ans(T0 + minutesLater * 60, QStringLiteral("休"), 9, 9, true), rates);
            return m.Stability;
        };
        if (acts) {
            QVERIFY(stability(1) > 2 * stability(0));
            QVERIFY(stability(-1) < stability(0) / 2);
        } else {
            QVERIFY(qAbs(stability(1) / stability(0) - 1) < 0.01);
            QVERIFY(qAbs(stability(-1) / stability(0) - 1) < 0.01);
        }
    }

    // What a review now adds to the recall of the next two weeks.
    void reviewGain_data()
    {
        QTest::addColumn<QString>("more"); // the history of a kanji whose review gains more
        QTest::addColumn<QString>("less");
        // Both kanji were last answered 20 days ago; only the earlier right answers differ. The
        // better known one has less to gain, as most of its next two weeks are remembered anyway.
        QTest::newRow("being forgotten, not still well known")
            << QStringLiteral("A-20g") << QStringLiteral("A-60g A-40g A-20g");
        // One right answer gives a stability of about 3 days, so after 5 days recall is only a
        // little below 0.9, while after 27 days much more has been lost and a review wins more
        // back.
        QTest::newRow("half forgotten, not just under 90 %")
            << QStringLiteral("A-27g") << QStringLiteral("A-5g");
        // Low recall alone does not decide the gain. The first kanji has a long stability behind
        // it, which a review builds on; the second was missed twice and has a single right answer,
        // so a review of it fades sooner.
        QTest::newRow("learnt well long ago, not barely learnt and recalled worse")
            << QStringLiteral("A-300g A-290g A-275g A-268g") << QStringLiteral("A-40a A-30a A-20g");
    }
    void reviewGain()
    {
        QFETCH(QString, more);
        QFETCH(QString, less);
        const TMondai rows = Rows(QStringLiteral("A:9"));
        // Replays a layout through the learner model with the fixed rates. A kanji missing from
        // the model would come back from value() as a default memory, one never asked.
        const auto memory = [&](const QString& layout) {
            return MakeLearnerModel(History(layout, rows)).Kanzi.value(QStringLiteral("A"));
        };
        const TKanziMemory a = memory(more), b = memory(less);
        // The smaller gain must be above zero too. As a kanji never asked gains exactly 0, this
        // also shows that the layout was really read into the model.
        QVERIFY(ReviewGain(b, Now, 14) > 0);
        QVERIFY2(ReviewGain(a, Now, 14) > ReviewGain(b, Now, 14),
                 qPrintable(QStringLiteral("%1 %2").arg(ReviewGain(a, Now, 14)).arg(ReviewGain(b, Now, 14))));
        QCOMPARE(ReviewGain(TKanziMemory{}, Now, 14), 0.0); // never asked
    }

    // Rates fitted to a learner change what the model remembers: a learner
    // who learns faster keeps a kanji longer.
    void ratesChangeTheMemory()
    {
        TMemoryRates fast;
        fast.Growth = 2.0;
        // The same three right answers are measured after the same 20 days, so the rates are the
        // only difference.
        QVERIFY(RecallAfter(QStringLiteral("ggg"), 20, fast) > RecallAfter(QStringLiteral("ggg"), 20));
        const THistoryAnswers h{Ans(T0, QStringLiteral("休"), 9, 9, true), Ans(T0 + Day, QStringLiteral("休"), 9, 9, true)};
        const TLearnerModel model = MakeLearnerModel(h, fast);
        QCOMPARE(model.Rates, fast);
        QVERIFY(model.Kanzi[QStringLiteral("休")].Stability > MakeLearnerModel(h).Kanzi[QStringLiteral("休")].Stability);
    }

    // ---- small pools ----

    void drawingOrder_data()
    {
        // A row of the pool is written kanji:radical, an answer kanji-days ago and grade. "B-9h"
        // is B answered nine days ago with the radical right and the name wrong. The expected list
        // fixes the length of the set as well as its order.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("history");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected"); // "*": a kanji never asked

        // Answers more than a week old, so that none is held back; "C-60g
        // C-40g C-20g" is a kanji still well known.
        QTest::newRow("a kanji last missed first, then the most forgotten, then what is still known")
            << QStringLiteral("A:9 B:30 C:60 D:85") << QStringLiteral("A-15g B-9h C-60g C-40g C-20g D-40g") << 4
            << QStringLiteral("B D A C");
        // These are the two histories of the last reviewGain row. Y is recalled worse, yet X comes
        // first because its review gains more.
        QTest::newRow("of kanji last answered right, the one a review helps most first, not the most forgotten")
            << QStringLiteral("Y:30 X:9") << QStringLiteral("X-300g X-290g X-275g X-268g Y-40a Y-30a Y-20g") << 2
            << QStringLiteral("X Y");
        // With one right answer each the stabilities are equal, so the time since then decides: A
        // at 30 days, C at 10, B at 8. The rows stand in another order so that keeping theirs
        // would fail.
        QTest::newRow("recall decides, not the order of the rows")
            << QStringLiteral("C:60 B:30 A:9") << QStringLiteral("A-30g B-8g C-10g") << 3
            << QStringLiteral("A C B");
        // A was last answered before B, 28 days ago against 26, but its four right answers over a
        // month make it the better remembered.
        QTest::newRow("a kanji learnt well over many days comes last")
            << QStringLiteral("A:9 B:30") << QStringLiteral("A-60g A-50g A-35g A-28g B-26g") << 2
            << QStringLiteral("B A");
        QTest::newRow("unseen kanji fill what the due ones leave free")
            << QStringLiteral("A:9 U:30 C:60") << QStringLiteral("A-15g C-60g C-40g C-20g") << 3
            << QStringLiteral("A U C");
        // Ten kanji are due and six unseen for ten places: the due ones get five, longest
        // unanswered first, and five of the six unseen get the rest. Which five is up to the
        // generator, hence the stars.
        QTest::newRow("unseen kanji keep half the set while reviews pile up")
            << QStringLiteral("A:1 B:2 C:3 D:4 E:5 F:6 G:7 H:8 I:9 J:10 U:11 V:12 W:13 X:14 Y:15 Z:16")
            << QStringLiteral("A-30g B-29g C-28g D-27g E-26g F-25g G-24g H-23g I-22g J-21g") << 10
            << QStringLiteral("A B C D E * * * * *");
        // With just one unseen kanji to place, the due ones take the other two places of three.
        QTest::newRow("one unseen kanji among many due ones")
            << QStringLiteral("A:1 B:2 C:3 D:4 E:5 U:11")
            << QStringLiteral("A-30g B-29g C-28g D-27g E-26g") << 3 << QStringLiteral("A B U");
        // A was missed and shares radical 30 with B, which was never asked. B stands at the very
        // end, behind even the well-known C and E, instead of in the place unseen kanji have
        // otherwise.
        QTest::newRow("a weak radical pulls in an unseen kanji of its own, at the end")
            << QStringLiteral("A:30 B:30 C:60 D:85 E:140")
            << QStringLiteral("A-9a C-60g C-40g C-20g D-40g E-60g E-40g E-20g") << 5 << QStringLiteral("A D C E B");
        QTest::newRow("... or a due one, ahead of its turn")
            << QStringLiteral("A:30 B:30 C:60 X:140 Y:9") << QStringLiteral("A-9a B-20g C-8a X-8g Y-8g") << 5
            << QStringLiteral("A C X Y B");
        // B shares the missed radical, but three right answers keep it well known, so it is the
        // one of the six left out.
        QTest::newRow("a kanji still well known is not pulled in")
            << QStringLiteral("A:30 B:30 C:60 D:85 E:140 F:9")
            << QStringLiteral("A-9a B-60g B-40g B-20g C-20g D-40g E-12g F-13g") << 5 << QStringLiteral("A D C F E");
        // The counterpart of the pulled-in unseen kanji: here A was answered right, so B takes the
        // usual place of an unseen kanji, after the due ones and before the well-known.
        QTest::newRow("a radical answered right is not weak")
            << QStringLiteral("A:30 B:30 C:60 D:85 E:140")
            << QStringLiteral("A-16g C-60g C-40g C-20g D-40g E-60g E-40g E-20g") << 5 << QStringLiteral("D A B C E");
        // B shares radical 30 with the missed A, but in a set of four it is not pulled in. The
        // places go by need: the miss, then 40, 20 and 12 days, which leaves B with its 8 days
        // out.
        QTest::newRow("a small set pulls nothing in")
            << QStringLiteral("A:30 B:30 C:60 D:85 E:140") << QStringLiteral("A-9a B-8g C-20g D-40g E-12g") << 4
            << QStringLiteral("A D C E");
        // Two rows hold the same kanji, so three places asked for give a set of two.
        QTest::newRow("no kanji twice, so the set may be short")
            << QStringLiteral("A:9 A:9 B:30") << QStringLiteral("A-15g B-8g") << 3 << QStringLiteral("A B");
        QTest::newRow("rows without a kanji are passed over")
            << QStringLiteral(":9 A:9") << QStringLiteral("A-15g") << 2 << QStringLiteral("A");
        // Z was missed and would come first if it counted, but the pool has no row to draw for it.
        QTest::newRow("answers to kanji no longer in the rows are left out")
            << QStringLiteral("A:9 B:30") << QStringLiteral("Z-9a A-15g B-8g") << 2 << QStringLiteral("A B");
    }
    void drawingOrder()
    {
        QFETCH(QString, rows);
        QFETCH(QString, history);
        QFETCH(int, count);
        QFETCH(QString, expected);
        const TMondai r = Rows(rows);
        const THistoryAnswers h = History(history, r);
        MondaiRandom rng;
        rng.seed(7);
        const QStringList drawn = Kanzi(MakeWeakFirstSet(r, h, count, Now, rng));
        const QStringList want = expected.split(u' ');
        // The length is checked first because the loop below reads drawn by the index of want.
        QCOMPARE(drawn.size(), want.size());
        QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            // A star accepts whatever kanji has no answer in the history. The history must not be
            // empty, since none_of is true of an empty list and the check would then prove
            // nothing.
            if (want[i] == u'*')
                QVERIFY2(!h.empty() && std::none_of(h.begin(), h.end(),
                                                   [&](const THistoryAnswer& a) { return a.Kanzi == drawn[i]; }),
                         qPrintable(drawn.join(u' ')));
            else
                QVERIFY2(drawn[i] == want[i], qPrintable(drawn.join(u' ')));
        }
    }

    void theRowsComeWhole()
    {
        // The fourth field is empty on purpose: it has to come through as it is. Asking for ten
        // from a pool of one gives that one row.
        const TMondai rows{{QStringLiteral("休"), QStringLiteral("9"), QStringLiteral("30"), QString(),
                            QStringLiteral("60"), QStringLiteral("9")}};
        MondaiRandom rng;
        QCOMPARE(MakeWeakFirstSet(rows, {}, 10, Now, rng), rows);
    }

    // With no history the generator alone decides which kanji come, each once.
    void unseenKanjiComeInTheGeneratorsOrder()
    {
        const TMondai rows = Rows(QStringLiteral("A:1 B:2 C:3 D:4 E:5 F:6 G:7 H:8 I:9 J:10 K:11 L:12"));
        // Each call makes and seeds its own generator, so the result depends on the seed and not
        // on earlier draws.
        auto draw = [&](std::uint32_t seed) {
            MondaiRandom rng;
            rng.seed(seed);
            return Kanzi(MakeWeakFirstSet(rows, {}, 10, Now, rng));
        };
        const QStringList a = draw(1);
        QCOMPARE(a, draw(1));
        QCOMPARE(QSet<QString>(a.begin(), a.end()).size(), 10);
        // Two seeds may happen to give the same set in the same order, so it is enough that one of
        // the seeds 2 to 9 differs from seed 1.
        bool differs = false;
        for (std::uint32_t seed = 2; seed < 10; ++seed)
            differs = differs || draw(seed) != a;
        QVERIFY(differs);
    }

    // ---- pools of a level's size ----

    // ４級 has 313 kanji: the rows named, then made-up kanji up to 313, or
    // "４級", the level file the program ships (丈 is its first row). Here
    // those not named (for the shipped file: not in the history) were
    // answered right 60, 30 and 3 days ago ("60 30 3"): a learner who answers every kanji of the
    // level in a week, whose kanji may come twice a week; or 60, 30 and 10
    // days ago, by a learner who did not practise this week, whose kanji
    // come once a week. Few kanji are due either way, and the set is
    // filled from what is left.
    void levelSizedPool_data()
    {
        // Expected places are written kanji@place: a number is the place counted from 1, $ the
        // last place, + anywhere in the set and - not in it.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("others");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");

        QTest::newRow("missed on each of the last five days: not in the set")
            << QStringLiteral("丈:1") << QStringLiteral("丈-5a 丈-4a 丈-3a 丈-2a 丈-1a") << QStringLiteral("60 30 3") << 10
            << QStringLiteral("丈@-");
        QTest::newRow("... even where nothing is due")
            << QStringLiteral("丈:1") << QStringLiteral("丈-5a 丈-4a 丈-3a 丈-2a 丈-1a") << QStringLiteral("60 30 10")
            << 10 << QStringLiteral("丈@-");
        // When the whole level is asked for, a resting kanji cannot be left out, so it goes to the
        // end.
        QTest::newRow("... and last when nothing else is left")
            << QStringLiteral("丈:1") << QStringLiteral("丈-5a 丈-4a 丈-3a 丈-2a 丈-1a") << QStringLiteral("60 30 3")
            << 313 << QStringLiteral("丈@$");
        QTest::newRow("the shipped ４級, 丈 missed on each of the last five days: not in the set")
            << QStringLiteral("４級") << QStringLiteral("丈-5a 丈-4a 丈-3a 丈-2a 丈-1a") << QStringLiteral("60 30 3")
            << 10 << QStringLiteral("丈@-");
        QTest::newRow("... and last of the whole level")
            << QStringLiteral("４級") << QStringLiteral("丈-5a 丈-4a 丈-3a 丈-2a 丈-1a") << QStringLiteral("60 30 3")
            << 313 << QStringLiteral("丈@$");
        // This row and the next differ only in the last miss: two days after it the kanji still
        // rests, four days after it no longer does.
        QTest::newRow("missed three times running, the last two days ago: rests")
            << QStringLiteral("丈:1") << QStringLiteral("丈-20a 丈-15a 丈-2a") << QStringLiteral("60 30 3") << 10
            << QStringLiteral("丈@-");
        QTest::newRow("... and is first again once it has rested")
            << QStringLiteral("丈:1") << QStringLiteral("丈-20a 丈-15a 丈-4a") << QStringLiteral("60 30 3") << 10
            << QStringLiteral("丈@1");
        QTest::newRow("two misses running do not make it rest")
            << QStringLiteral("丈:1") << QStringLiteral("丈-15a 丈-2a") << QStringLiteral("60 30 3") << 10
            << QStringLiteral("丈@1");
        // Three misses in all, but the right answer 15 days ago splits them, so the run at the end
        // is one long.
        QTest::newRow("a right answer ends the run of misses")
            << QStringLiteral("丈:1") << QStringLiteral("丈-30a 丈-20a 丈-15g 丈-2a") << QStringLiteral("60 30 3") << 10
            << QStringLiteral("丈@1");
        // Three due and two unseen kanji fill half the set; the other five come from those
        // answered 60, 30 and 3 days ago. U and V need only be somewhere in it, as their order is
        // the generator's.
        QTest::newRow("due and unseen kanji fewer than the set: the rest from what is known")
            << QStringLiteral("A:1 B:2 C:3 U:4 V:5") << QStringLiteral("A-40g B-40g C-40g")
            << QStringLiteral("60 30 3") << 10 << QStringLiteral("A@1 B@2 C@3 U@+ V@+");
        // Two misses running are too few for a rest, as the row above them shows, so it is the
        // limit of twice a week that keeps K out.
        QTest::newRow("answered twice this week, a kanji waits")
            << QStringLiteral("K:1") << QStringLiteral("K-2a K-1a") << QStringLiteral("60 30 3") << 10
            << QStringLiteral("K@-");
        QTest::newRow("... answered once, it is due")
            << QStringLiteral("K:1") << QStringLiteral("K-1a") << QStringLiteral("60 30 3") << 10
            << QStringLiteral("K@1");
        // The same single miss as in the row before. Only the other kanji's answers changed, from
        // 3 days ago to 10, and with them the limit falls to once a week.
        QTest::newRow("a learner who answers less: once a week")
            << QStringLiteral("K:1") << QStringLiteral("K-1a") << QStringLiteral("60 30 10") << 10
            << QStringLiteral("K@-");
        QTest::newRow("... and again after the week")
            << QStringLiteral("K:1") << QStringLiteral("K-8a") << QStringLiteral("60 30 10") << 10
            << QStringLiteral("K@1");
        // K has had its one answer of the week and 丈 has three misses running. With the whole
        // level drawn both must appear, which shows their order at the end: places 312 and 313 of
        // 313.
        QTest::newRow("held back, it still comes before the resting")
            << QStringLiteral("K:1 丈:2") << QStringLiteral("K-1a 丈-3a 丈-2a 丈-1a") << QStringLiteral("60 30 10")
            << 313 << QStringLiteral("K@312 丈@313");
    }
    void levelSizedPool()
    {
        QFETCH(QString, rows);
        QFETCH(QString, history);
        QFETCH(QString, others);
        QFETCH(int, count);
        QFETCH(QString, expected);
        const bool shipped = rows == QStringLiteral("４級");
        const TMondai r = shipped ? ShippedRows(4) : LevelRows(rows, 313);
        // The places 312 and 313 in the rows mean the end of the set only if the pool has this
        // size, the shipped file included.
        QCOMPARE(int(r.size()), 313);
        THistoryAnswers h = History(history, r);
        QSet<QString> named;
        // Rows named in the layout get no answers from `others`, so that U and V stay unseen. The
        // shipped level has no layout to read; there the kanji of the history are the ones named.
        for (const TMondaiRow& row : shipped ? TMondai() : Rows(rows))
            named.insert(row[MondaiField::Kanzi]);
        for (const THistoryAnswer& a : h)
            named.insert(a.Kanzi);
        for (const THistoryAnswer& a : Everyone(r, 0, others))
            if (!named.contains(a.Kanzi))
                h.push_back(a);
        MondaiRandom rng;
        rng.seed(3);
        // The others' answers were appended behind those of the named kanji, so the history is put
        // in order before the draw.
        const QStringList drawn = Kanzi(MakeWeakFirstSet(r, Sorted(h), count, Now, rng));
        QCOMPARE(drawn.size(), count);
        CheckPlaces(drawn, expected);
    }

    // A kanji missed earlier today comes back once, in a later set, some
    // minutes after the miss, for a learner whom a look that soon after a
    // miss helps: by the rates fitted to their answers, it makes their
    // memory several times as stable (Massed 2: 5.8 times ten minutes
    // after, 1.6 times three hours after). For one whom it helps less (1:
    // 2.3 times at ten minutes, below 1.5 from about 110 minutes on),
    // only while it still helps that much; for the fixed rates, and a
    // learner whom it makes forget faster, never the same day. Every kanji
    // was answered right 60, 30 and 3 days ago.
    void relearningTheSameDay_data()
    {
        QTest::addColumn<double>("massed");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missed a quarter of an hour ago") << 2.0 << QStringLiteral("M-15ma") << QStringLiteral("M@1");
        QTest::newRow("the name missed") << 2.0 << QStringLiteral("M-15mh") << QStringLiteral("M@1");
        QTest::newRow("missed five minutes ago: not yet") << 2.0 << QStringLiteral("M-5ma") << QStringLiteral("M@-");
        QTest::newRow("missed, then asked again") << 2.0 << QStringLiteral("M-40ma M-20mg") << QStringLiteral("M@-");
        QTest::newRow("missed again on coming back") << 2.0 << QStringLiteral("M-40ma M-20ma") << QStringLiteral("M@-");
        QTest::newRow("the review right after the set is no coming back")
            << 2.0 << QStringLiteral("M-40ma M-39mg") << QStringLiteral("M@1");
        QTest::newRow("answered right today") << 2.0 << QStringLiteral("M-15mg") << QStringLiteral("M@-");
        QTest::newRow("missed yesterday is not today's") << 2.0 << QStringLiteral("M-1a") << QStringLiteral("M@-");
        QTest::newRow("resting, missed today") << 2.0 << QStringLiteral("M-2a M-1a M-15ma") << QStringLiteral("M@1");
        QTest::newRow("eight missed: half the set, in the order they were missed")
            << 2.0 << QStringLiteral("E-150ma A-180ma G-100ma C-170ma H-90ma B-175ma D-160ma F-120ma")
            << QStringLiteral("A@1 B@2 C@3 D@4 E@5 F@- G@- H@-");
        QTest::newRow("helped less: an hour after the miss, back")
            << 1.0 << QStringLiteral("M-60ma") << QStringLiteral("M@1");
        QTest::newRow("helped less: two hours after the miss, no longer")
            << 1.0 << QStringLiteral("M-120ma") << QStringLiteral("M@-");
        QTest::newRow("the fixed rates: a miss minutes ago waits for another day")
            << 0.0 << QStringLiteral("M-15ma") << QStringLiteral("M@-");
        QTest::newRow("... also when the review right after the set was right")
            << 0.0 << QStringLiteral("M-40ma M-39mg") << QStringLiteral("M@-");
        QTest::newRow("forgets faster after looks minutes apart: not the same day")
            << -1.0 << QStringLiteral("M-15ma") << QStringLiteral("M@-");
        QTest::newRow("... nor any of eight misses")
            << -1.0 << QStringLiteral("E-150ma A-180ma G-100ma C-170ma H-90ma B-175ma D-160ma F-120ma")
            << QStringLiteral("A@- B@- C@- D@- E@- F@- G@- H@-");
    }
    void relearningTheSameDay()
    {
        QFETCH(double, massed);
        QFETCH(QString, history);
        QFETCH(QString, expected);
        const TMondai r = LevelRows(QStringLiteral("M:1 A:2 B:3 C:4 D:5 E:6 F:7 G:8 H:9"), 313);
        THistoryAnswers h = Everyone(r, 0, QStringLiteral("60 30 3"));
        const THistoryAnswers today = History(history, r);
        h.insert(h.end(), today.begin(), today.end());
        h = Sorted(h);
        TMemoryRates rates;
        rates.Massed = massed;
        MondaiRandom rng;
        rng.seed(5);
        CheckPlaces(Kanzi(DrawWeakFirstSet(r, MakeLearnerModel(h, rates), h, 10, Now, rng).Set), expected);
    }

    // What a learner's answers of the last week to kanji asked before show
    // decides the order of the due kanji. A was missed twice, the last time
    // ten days ago; B answered right once, 20 days ago, so that a review
    // does more for B. 25 more kanji were answered 20 days ago and once in
    // the last week (which holds them back): right or wrong.
    void dueOrderFollowsTheReviews_data()
    {
        QTest::addColumn<QString>("week"); // how the 25 were answered in the last week
        QTest::addColumn<int>("answeredThisWeek");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mostly right: the one missed first") << QStringLiteral("g") << 25 << QStringLiteral("A B");
        QTest::newRow("mostly wrong: the one a review helps most first")
            << QStringLiteral("a") << 25 << QStringLiteral("B A");
        QTest::newRow("too few answers to tell: the one missed first")
            << QStringLiteral("a") << 15 << QStringLiteral("A B");
    }
    void dueOrderFollowsTheReviews()
    {
        QFETCH(QString, week);
        QFETCH(int, answeredThisWeek);
        QFETCH(QString, expected);
        QStringList rows{QStringLiteral("A:9"), QStringLiteral("B:30")}, history{QStringLiteral("A-30a A-10a"),
                                                                                   QStringLiteral("B-20g")};
        for (int i = 0; i < 25; ++i) {
            const QString kanzi(QChar(0x5000 + i));
            rows << kanzi + QStringLiteral(":60");
            history << kanzi + QStringLiteral("-20g");
            if (i < answeredThisWeek)
                history << kanzi + u'-' + QString::number(1 + i % 5) + week;
        }
        const TMondai r = Rows(rows.join(u' '));
        const THistoryAnswers h = History(history.join(u' '), r);
        const TLearnerModel model = MakeLearnerModel(h);
        const TKanziMemory a = model.Kanzi.value(QStringLiteral("A")), b = model.Kanzi.value(QStringLiteral("B"));
        QVERIFY(RecallAt(a, Now) < 0.9 && RecallAt(b, Now) < 0.9);
        QVERIFY(ReviewGain(b, Now, 14) > ReviewGain(a, Now, 14));
        MondaiRandom rng;
        QCOMPARE(Kanzi(DrawWeakFirstSet(r, model, h, 2, Now, rng).Set).join(u' '), expected);
    }

    // ---- what a set holds ----

    void noteSaysWhatTheSetHolds_data()
    {
        QTest::addColumn<int>("review");
        QTest::addColumn<int>("weak");
        // These are the new kanji, kept in the set's New; `new` itself is a C++ keyword and cannot
        // name a variable.
        QTest::addColumn<int>("fresh");
        QTest::addColumn<QString>("note");
        QTest::newRow("all kinds") << 3 << 2 << 5 << QStringLiteral("復習 3・苦手 2・新しい漢字 5");
        QTest::newRow("the first set") << 0 << 0 << 10 << QStringLiteral("新しい漢字 10");
        QTest::newRow("no new kanji left") << 7 << 3 << 0 << QStringLiteral("復習 7・苦手 3");
        QTest::newRow("only weak ones") << 0 << 4 << 0 << QStringLiteral("苦手 4");
    }
    // Only the counts are filled in and the set itself stays empty, so the note has to come from
    // the counts alone. A kind with none is left out together with its separator.
    void noteSaysWhatTheSetHolds()
    {
        QFETCH(int, review);
        QFETCH(int, weak);
        QFETCH(int, fresh);
        QFETCH(QString, note);
        TWeakFirstSet set;
        set.Review = review;
        set.Weak = weak;
        set.New = fresh;
        QCOMPARE(WeakFirstNote(set), note);
    }

    // Each kanji of a set is counted once: never asked, last answered wrong
    // (in part or whole), or last answered right. The level holds A, B, C
    // and D, then kanji never asked up to `size`.
    void setCountsItsKinds_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("review");
        QTest::addColumn<int>("weak");
        QTest::addColumn<int>("fresh");
        const QString mixed = QStringLiteral("A-20g B-20a C-30g C-20h D-30a D-20g");
        QTest::newRow("every kind") << mixed << 20 << 2 << 2 << 6; // review A, D; weak B, C
        QTest::newRow("no new kanji left") << mixed << 4 << 2 << 2 << 0;
        QTest::newRow("the first set") << QString() << 20 << 0 << 0 << 10;
        QTest::newRow("the name missed is weak, a miss made good is not")
            << QStringLiteral("A-30a A-20g B-30g B-20h C-20h D-20h") << 4 << 1 << 3 << 0;
        QTest::newRow("missed earlier today, by a learner whom coming back that day helps")
            << QStringLiteral("A-15ma") << 20 << 0 << 1 << 9;
    }
    void setCountsItsKinds()
    {
        QFETCH(QString, history);
        QFETCH(int, size);
        QFETCH(int, review);
        QFETCH(int, weak);
        QFETCH(int, fresh);
        const TMondai r = LevelRows(QStringLiteral("A:1 B:2 C:3 D:4"), size);
        const THistoryAnswers h = History(history, r);
        TMemoryRates rates;
        rates.Massed = 2;
        MondaiRandom rng;
        const TWeakFirstSet set = DrawWeakFirstSet(r, MakeLearnerModel(h, rates), h, 10, Now, rng);
        QCOMPARE(int(set.Set.size()), std::min(size, 10));
        QCOMPARE(set.Review, review);
        QCOMPARE(set.Weak, weak);
        QCOMPARE(set.New, fresh);
        // What the counts say of each kanji asked before.
        for (const THistoryAnswer& a : h)
            CheckPlaces(Kanzi(set.Set), a.Kanzi + QStringLiteral("@+"));
    }
};

// The test class is declared in this source file, so the moc output has to be included after it;
// without that the class's meta-object would be missing at link time.
QTEST_GUILESS_MAIN(TstWeakFirst)
#include "tst_weakfirst.moc"
