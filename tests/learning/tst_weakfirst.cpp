// SPDX-License-Identifier: GPL-3.0-or-later
// The memory model and 「苦手を優先」: small histories and the sets they give.
#include "LearningFixtures.h"
#include "learning/KanziMemory.h"
#include "learning/WeakFirst.h"
#include <QRegularExpression>
#include <QtTest>

namespace {

// Rows written as "A:30 B:60": kanji A with right radical 30, and so on;
// the choices are the right radical and three others.
TMondai Rows(const QString& spec)
{
    TMondai rows;
    for (const QString& item : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(u':');
        rows.push_back({kv[0], kv.value(1), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                        kv.value(1)});
    }
    return rows;
}

// A history written as "A-5g B-1a": kanji A answered 5 days before T0 with
// grade g (radical and name right), h (radical right, name wrong) or a
// (another radical picked), B one day before with a. The right radical is
// the kanji's in `rows`.
THistoryAnswers History(const QString& spec, const TMondai& rows)
{
    static const QRegularExpression item(QStringLiteral("^(.+)-(\\d+)([gha])$"));
    THistoryAnswers answers;
    for (const QString& token : spec.split(u' ', Qt::SkipEmptyParts)) {
        const auto m = item.match(token);
        Q_ASSERT(m.hasMatch());
        const QString kanzi = m.captured(1);
        int seikai = 0;
        for (const TMondaiRow& r : rows)
            if (r[MondaiField::Kanzi] == kanzi)
                seikai = r[MondaiField::Seikai].toInt();
        const QChar grade = m.captured(3).front();
        answers.push_back(Ans(T0 - m.captured(2).toLongLong() * Day, kanzi, seikai,
                              grade == u'a' ? seikai + 1 : seikai, grade == u'g'));
    }
    std::stable_sort(answers.begin(), answers.end(),
                     [](const THistoryAnswer& x, const THistoryAnswer& y) { return x.When < y.When; });
    return answers;
}

QStringList Kanzi(const TMondai& set)
{
    QStringList out;
    for (const TMondaiRow& r : set)
        out.append(r[MondaiField::Kanzi]);
    return out;
}

// Recall after `days` of a kanji whose answers were `grades`, one a day
// after the other, the last one `days` ago.
double RecallAfter(const QString& grades, double days)
{
    TKanziMemory m;
    qint64 t = T0;
    for (const QChar g : grades) {
        Review(m, Ans(t, QStringLiteral("休"), 9, g == u'a' ? 8 : 9, g == u'g'));
        t += Day;
    }
    return RecallAt(m, m.LastAsked + qint64(days * Day));
}

} // namespace

class TstWeakFirst : public QObject {
    Q_OBJECT

private slots:
    // ---- the memory model ----

    void recallFallsToNinetyPercentAtTheStability()
    {
        TKanziMemory m;
        Review(m, Ans(T0, QStringLiteral("休"), 9, 9, true));
        QCOMPARE(RecallAt(m, T0), 1.0);
        QVERIFY(qAbs(RecallAt(m, T0 + qint64(m.Stability * Day)) - 0.9) < 1e-9);
        QVERIFY(RecallAt(m, T0 + 30 * Day) < RecallAt(m, T0 + 10 * Day));
        QCOMPARE(RecallAt(TKanziMemory{}, T0), 0.0); // never asked
    }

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
        QVERIFY(RecallAfter(weaker, 7) < RecallAfter(stronger, 7));
    }

    // Reviewing a kanji as its recall runs low teaches more than reviewing
    // it again at once.
    void spacedReviewsTeachMore()
    {
        TKanziMemory massed, spaced;
        Review(massed, Ans(T0, QStringLiteral("休"), 9, 9, true));
        spaced = massed;
        Review(massed, Ans(T0 + 60, QStringLiteral("休"), 9, 9, true));
        Review(spaced, Ans(T0 + 6 * Day, QStringLiteral("休"), 9, 9, true));
        QVERIFY(qAbs(massed.Stability - 3.0) < 0.01);
        QVERIFY(spaced.Stability > 2 * massed.Stability);
    }

    // ---- the sets ----

    void drawingOrder_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("history");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected"); // "*": a kanji never asked

        QTest::newRow("the most forgotten first, then what is still known")
            << QStringLiteral("A:9 B:30 C:60 D:85") << QStringLiteral("A-5g B-1a C-1g D-20g") << 4
            << QStringLiteral("D B A C");
        QTest::newRow("recall decides, not the order of the rows")
            << QStringLiteral("C:60 B:30 A:9") << QStringLiteral("A-30g B-3g C-10g") << 3
            << QStringLiteral("A C B");
        QTest::newRow("a kanji learnt well over many days comes last")
            << QStringLiteral("A:9 B:30") << QStringLiteral("A-40g A-30g A-15g A-8g B-6g") << 2
            << QStringLiteral("B A");
        QTest::newRow("unseen kanji fill what the due ones leave free")
            << QStringLiteral("A:9 U:30 C:60") << QStringLiteral("A-5g C-1g") << 3
            << QStringLiteral("A U C");
        QTest::newRow("unseen kanji keep three tenths while reviews pile up")
            << QStringLiteral("A:1 B:2 C:3 D:4 E:5 F:6 G:7 H:8 I:9 J:10 U:11 V:12 W:13")
            << QStringLiteral("A-30g B-29g C-28g D-27g E-26g F-25g G-24g H-23g I-22g J-21g") << 10
            << QStringLiteral("A B C D E F G * * *");
        QTest::newRow("one unseen kanji among many due ones")
            << QStringLiteral("A:1 B:2 C:3 D:4 E:5 U:11")
            << QStringLiteral("A-30g B-29g C-28g D-27g E-26g") << 3 << QStringLiteral("A B U");
        QTest::newRow("a weak radical pulls in an unseen kanji of its own, at the end")
            << QStringLiteral("A:30 B:30 C:60 D:85 E:140") << QStringLiteral("A-2a C-1g D-20g E-1g") << 5
            << QStringLiteral("A D C E B");
        QTest::newRow("... or a due one, ahead of its turn")
            << QStringLiteral("A:30 B:30 C:60 X:140 Y:9") << QStringLiteral("A-2a B-10g C-1a X-1g Y-1g") << 5
            << QStringLiteral("A C X Y B");
        QTest::newRow("a kanji still well known is not pulled in")
            << QStringLiteral("A:30 B:30 C:60 D:85 E:140 F:9") << QStringLiteral("A-2a B-1g C-10g D-20g E-5g F-6g") << 5
            << QStringLiteral("A D C F E");
        QTest::newRow("a kanji missed three times in a row rests a day for each miss")
            << QStringLiteral("A:9 B:30 C:60 D:85") << QStringLiteral("A-3a A-2a A-1a B-10g C-20g D-1g") << 2
            << QStringLiteral("C B");
        QTest::newRow("... and is due again once it has rested")
            << QStringLiteral("A:9 B:30 C:60 D:85") << QStringLiteral("A-5a A-4a A-3a B-10g C-20g D-1g") << 2
            << QStringLiteral("A C");
        QTest::newRow("two misses in a row do not make it rest")
            << QStringLiteral("A:9 B:30 C:60 D:85") << QStringLiteral("A-2a A-1a B-10g C-20g D-1g") << 2
            << QStringLiteral("A C");
        QTest::newRow("a right answer ends the run of misses")
            << QStringLiteral("A:9 B:30 C:60 D:85 E:140") << QStringLiteral("A-4a A-3a A-2g A-1a B-10g C-20g D-1g E-4g")
            << 3 << QStringLiteral("C B A");
        QTest::newRow("a radical answered right is not weak")
            << QStringLiteral("A:30 B:30 C:60 D:85 E:140") << QStringLiteral("A-9g C-1g D-20g E-1g") << 5
            << QStringLiteral("D A B C E");
        QTest::newRow("a small set pulls nothing in")
            << QStringLiteral("A:30 B:30 C:60 D:85 E:140") << QStringLiteral("A-2a B-1g C-10g D-20g E-5g") << 4
            << QStringLiteral("A D C E");
        QTest::newRow("no kanji twice, so the set may be short")
            << QStringLiteral("A:9 A:9 B:30") << QStringLiteral("A-5g B-1g") << 3 << QStringLiteral("A B");
        QTest::newRow("rows without a kanji are passed over")
            << QStringLiteral(":9 A:9") << QStringLiteral("A-5g") << 2 << QStringLiteral("A");
        QTest::newRow("answers to kanji no longer in the rows are left out")
            << QStringLiteral("A:9 B:30") << QStringLiteral("Z-9a A-5g B-1g") << 2 << QStringLiteral("A B");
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
        const QStringList drawn = Kanzi(MakeWeakFirstSet(r, h, count, T0, rng));
        const QStringList want = expected.split(u' ');
        QCOMPARE(drawn.size(), want.size());
        QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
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
        const TMondai rows{{QStringLiteral("休"), QStringLiteral("9"), QStringLiteral("30"), QString(),
                            QStringLiteral("60"), QStringLiteral("9")}};
        MondaiRandom rng;
        QCOMPARE(MakeWeakFirstSet(rows, {}, 10, T0, rng), rows);
    }

    // With no history the generator alone decides which kanji come, each once.
    void unseenKanjiComeInTheGeneratorsOrder()
    {
        const TMondai rows = Rows(QStringLiteral("A:1 B:2 C:3 D:4 E:5 F:6 G:7 H:8 I:9 J:10 K:11 L:12"));
        auto draw = [&](std::uint32_t seed) {
            MondaiRandom rng;
            rng.seed(seed);
            return Kanzi(MakeWeakFirstSet(rows, {}, 10, T0, rng));
        };
        const QStringList a = draw(1);
        QCOMPARE(a, draw(1));
        QCOMPARE(QSet<QString>(a.begin(), a.end()).size(), 10);
        bool differs = false;
        for (std::uint32_t seed = 2; seed < 10; ++seed)
            differs = differs || draw(seed) != a;
        QVERIFY(differs);
    }
};

QTEST_GUILESS_MAIN(TstWeakFirst)
#include "tst_weakfirst.moc"
