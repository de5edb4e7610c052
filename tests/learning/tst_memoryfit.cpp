// SPDX-License-Identifier: GPL-3.0-or-later
// The memory model's rates fitted to a learner: on answers made by the
// model itself with known rates, the fit finds rates near them (also what a
// review minutes after a miss does) and predicts later answers better than
// the fixed rates; a short history keeps the fixed ones.
#include "LearningFixtures.h"
#include "learning/MemoryFit.h"
#include <QtTest>
#include <cmath>
#include <random>

Q_DECLARE_METATYPE(TMemoryRates)

namespace {

// A learner whose memory is the model's own with `truth`: 150 kanji, 20
// answers a day for `days` days; each day the kanji answered longest ago
// come first, with a few new ones, and each answer is fully right with the
// model's chance, else half the time with the radical right. With
// `reviews`, every other miss is answered again three minutes after the
// day's set, as in 「間違えた問題をもう一度」.
THistoryAnswers ModelLearner(const TMemoryRates& truth, int days, std::uint32_t seed, bool reviews = false)
{
    constexpr int kKanzi = 150;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    struct Kanzi {
        TMemoryState state;
        double last = -1;
    };
    std::vector<Kanzi> kanzi(kKanzi);
    THistoryAnswers answers;
    int introduced = 0, misses = 0;
    const auto answer = [&](int i, double now, bool review) {
        Kanzi& k = kanzi[size_t(i)];
        const bool first = k.last < 0;
        TGrade g = TGrade::Again;
        if (!first && uniform(rng) < ChanceRight(RecallAfter(k.state.Stability, now - k.last, truth), truth))
            g = TGrade::Good;
        else if (first ? uniform(rng) < 0.3 : false)
            g = TGrade::Good;
        else if (uniform(rng) < 0.5)
            g = TGrade::Hard;
        k.state = NextMemoryState(k.state, first, first ? 0 : now - k.last, g, truth);
        k.last = now;
        const int seikai = 1 + i % 40;
        THistoryAnswer a = Ans(T0 + qint64(now * Day), QString(QChar(0x4E00 + i)), seikai,
                               g == TGrade::Again ? seikai + 1 : seikai, g == TGrade::Good);
        a.Review = review;
        answers.push_back(a);
        return g;
    };
    for (int day = 0; day < days; ++day) {
        std::vector<int> order;
        for (int i = 0; i < introduced; ++i)
            order.push_back(i);
        std::shuffle(order.begin(), order.end(), rng);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return kanzi[a].last < kanzi[b].last; });
        order.resize(std::min<size_t>(order.size(), 15));
        while (order.size() < 20 && introduced < kKanzi)
            order.push_back(introduced++);
        std::vector<int> again;
        for (size_t q = 0; q < order.size(); ++q)
            if (answer(order[q], day + q * 30.0 / Day, false) != TGrade::Good && reviews && misses++ % 2 == 0)
                again.push_back(order[q]);
        for (size_t q = 0; q < again.size(); ++q)
            answer(again[q], day + (order.size() * 30.0 + 180 + q * 30.0) / Day, true);
    }
    return answers;
}

double distance(double a, double b)
{
    return std::abs(std::log(a / b));
}

} // namespace

class TstMemoryFit : public QObject {
    Q_OBJECT

private slots:
    // Learners unlike the fixed rates in one way each: the fit moves that
    // rate a good way towards the truth (growth is the hardest to tell from
    // the other rates, and gets about half way), and the fitted rates
    // predict the last 30 % of the answers (fitted on the first 70 %) better
    // than the fixed ones.
    void recoversTheRatesItWasMadeWith_data()
    {
        QTest::addColumn<TMemoryRates>("truth");
        QTest::addColumn<QString>("rate");
        TMemoryRates r;
        r.Growth = 2.0;
        QTest::newRow("learns fast") << r << "Growth";
        r = {};
        r.LapseShare = 0.08;
        QTest::newRow("forgets much on a miss") << r << "LapseShare";
        r = {};
        r.Decay = 3.0;
        QTest::newRow("forgets like an exponential") << r << "Decay";
        r = {};
        r.Slip = 0.2;
        QTest::newRow("slips often") << r << "Slip";
        r = {};
        r.Massed = 1.5;
        QTest::newRow("a review minutes after a miss helps") << r << "Massed";
        r.Massed = -2.5;
        QTest::newRow("a review minutes after a miss speeds forgetting") << r << "Massed";
    }
    void recoversTheRatesItWasMadeWith()
    {
        QFETCH(TMemoryRates, truth);
        QFETCH(QString, rate);
        const THistoryAnswers answers = ModelLearner(truth, 150, 11, rate == "Massed");
        const size_t split = answers.size() * 7 / 10;
        const TMemoryFit fit = FitMemoryRates(THistoryAnswers(answers.begin(), answers.begin() + split));
        QVERIFY(fit.Fitted);
        const auto value = [&](const TMemoryRates& r) {
            return rate == "Growth" ? std::exp(r.Growth) : rate == "LapseShare" ? r.LapseShare
                : rate == "Decay"   ? r.Decay
                : rate == "Massed"  ? std::exp(r.Massed)
                                    : r.Slip;
        };
        const TMemoryRates fixed;
        QVERIFY2(distance(value(fit.Rates), value(truth)) < distance(value(fixed), value(truth)) * 3 / 4,
                 qPrintable(QString("fitted %1, true %2, fixed %3").arg(value(fit.Rates)).arg(value(truth))
                                .arg(value(fixed))));
        const double fixedLoss = PredictionLogLoss(answers, split, fixed);
        const double fittedLoss = PredictionLogLoss(answers, split, fit.Rates);
        QVERIFY2(fittedLoss < fixedLoss, qPrintable(QString("%1 >= %2").arg(fittedLoss).arg(fixedLoss)));
    }

    // Answers made with the fixed rates leave the fit near them; with no
    // looks soon after another, nothing says what such looks do, and the fit
    // keeps the fixed rates' none, also when a miss is reviewed minutes
    // later by a learner to whom that does nothing.
    void fixedRatesStayNearlyFixed_data()
    {
        QTest::addColumn<bool>("reviews");
        QTest::newRow("no reviews") << false;
        QTest::newRow("misses reviewed minutes later") << true;
    }
    void fixedRatesStayNearlyFixed()
    {
        QFETCH(bool, reviews);
        const TMemoryFit fit = FitMemoryRates(ModelLearner(TMemoryRates{}, 120, 5, reviews));
        QVERIFY(fit.Fitted);
        const TMemoryRates fixed;
        QVERIFY(std::abs(fit.Rates.Growth - fixed.Growth) < 0.4);
        QVERIFY(distance(fit.Rates.LapseShare, fixed.LapseShare) < 0.5);
        QVERIFY(distance(fit.Rates.Decay, fixed.Decay) < 0.5);
        QVERIFY2(MassedFactor(10.0 / 60 / 24, fit.Rates) < 1.25 && MassedFactor(10.0 / 60 / 24, fit.Rates) > 0.8,
                 qPrintable(QString::number(fit.Rates.Massed)));
        if (!reviews)
            QCOMPARE(fit.Rates.Massed, 0.0);
    }

    // A fit that has too little to go on, or is told to stop, keeps the
    // fixed rates and says it fitted nothing; the same answers, all of them
    // and not stopped, are fitted (so it is the shortness or the stop that
    // kept the rates).
    void fitKeepsTheFixedRates_data()
    {
        QTest::addColumn<int>("answers"); // of the learner's history, from its start
        QTest::addColumn<bool>("stop");
        QTest::newRow("no answers") << 0 << false;
        QTest::newRow("200 answers, too few") << 200 << false;
        QTest::newRow("told to stop") << -1 << true;
    }
    void fitKeepsTheFixedRates()
    {
        QFETCH(int, answers);
        QFETCH(bool, stop);
        TMemoryRates truth;
        truth.Growth = 2.0;
        const THistoryAnswers all = ModelLearner(truth, 150, 3);
        const THistoryAnswers some = answers < 0 ? all : THistoryAnswers(all.begin(), all.begin() + answers);
        const std::atomic<bool> stopped{stop};
        const TMemoryFit fit = FitMemoryRates(some, &stopped);
        QVERIFY(!fit.Fitted);
        QCOMPARE(fit.Rates, TMemoryRates{});
        if (!stop)
            QVERIFY(fit.Reviews < MinReviewsToFit);
        const TMemoryFit whole = FitMemoryRates(all);
        QVERIFY(whole.Fitted);
        QVERIFY(whole.Reviews >= MinReviewsToFit);
        QVERIFY(!(whole.Rates == TMemoryRates{}));
    }

    // The log-loss counts each kanji's first answer out, and answers before `from`.
    void logLossCountsWhatTheModelPredicts()
    {
        const THistoryAnswers one{Ans(T0, QStringLiteral("休"), 9, 9, true)};
        QVERIFY(std::isnan(PredictionLogLoss(one, 0, TMemoryRates{})));
        const THistoryAnswers two{Ans(T0, QStringLiteral("休"), 9, 9, true),
                                  Ans(T0 + 3 * Day, QStringLiteral("休"), 9, 9, true)};
        // Three days after a first right answer, at its stability, R = 0.9.
        const TMemoryRates rates;
        QVERIFY(qAbs(PredictionLogLoss(two, 0, rates) + std::log(0.9 * (1 - rates.Slip))) < 1e-9);
        QVERIFY(std::isnan(PredictionLogLoss(two, 2, rates)));
    }
};

QTEST_GUILESS_MAIN(TstMemoryFit)
#include "tst_memoryfit.moc"
