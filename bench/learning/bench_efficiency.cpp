// SPDX-License-Identifier: GPL-3.0-or-later
// How many answers simulated learners need until their expected recall
// over a whole level stays at 90 % or above, with daily sets of 10 drawn at
// random (the program's own random drawing) or weak first. The learners'
// memory is modelled in SimulatedLearner, apart from the scheduler.
//   bench_efficiency [LEARNERS] [FILE]     (default 30 learners, file 6 = ６級)
#include "BenchData.h"
#include "BenchProcess.h"
#include "SimulatedLearner.h"
#include "common/TextFile.h"
#include "learning/WeakFirst.h"
#include "settings/Settings.h"
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kSetSize = 10;
constexpr double kTarget = 0.9;
constexpr int kStaysDays = 30;    // the recall must hold this long
constexpr int kMaxDays = 3000;
constexpr qint64 kStart = 1798743600; // 2027-01-01 19:00 JST, a set every evening
constexpr qint64 kDay = 24 * 60 * 60;

using DrawSet = std::function<TMondai(const THistoryAnswers& history, qint64 now, MondaiRandom& rng)>;

struct Run {
    int answers = -1; // answers before the first day from which recall held; -1: not within kMaxDays
    double recallAfter100Days = 0;
};

Run Simulate(const TMondai& rows, const LearnerParams& params, std::uint32_t seed, const DrawSet& draw)
{
    SimulatedLearner learner(rows, params, seed);
    MondaiRandom rng;
    rng.seed(seed);
    THistoryAnswers history;
    Run run;
    int heldSince = -1;
    for (int day = 0; day < kMaxDays; ++day) {
        const double recall = learner.MeanRecall(day);
        if (day == 100)
            run.recallAfter100Days = recall;
        if (recall < kTarget)
            heldSince = -1;
        else if (heldSince < 0)
            heldSince = day;
        if (heldSince >= 0 && day - heldSince >= kStaysDays) {
            run.answers = int(history.size()) - (day - heldSince) * kSetSize;
            return run;
        }
        const qint64 now = kStart + day * kDay;
        const TMondai set = draw(history, now, rng);
        for (size_t q = 0; q < set.size(); ++q) {
            const TMondaiRow& row = set[q];
            const qint64 when = now + qint64(q) * 30;
            const SimulatedLearner::Answer a = learner.Ask(row, double(when - kStart) / kDay);
            THistoryAnswer answer;
            answer.When = when;
            answer.Level = QStringLiteral("6");
            answer.Kanzi = row[0];
            answer.Seikai = row[5].toInt();
            answer.Picked = a.picked;
            answer.NameRight = a.nameRight;
            history.push_back(answer);
        }
    }
    return run;
}

double Mean(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

struct Variant {
    const char* name;
    LearnerParams params;
};

std::vector<Variant> Variants()
{
    std::vector<Variant> v{{"the learner as modelled", LearnerParams{}}};
    LearnerParams p;
    p.decay = 0.8;
    v.push_back({"forgets faster (decay 0.8)", p});
    p = LearnerParams{};
    p.transfer = 0;
    v.push_back({"no transfer between kanji of a radical", p});
    p = LearnerParams{};
    p.priorMax = 0.7;
    v.push_back({"knows more before studying (prior 0.7)", p});
    p = LearnerParams{};
    p.difficultySpread = 0.9;
    v.push_back({"kanji differ more (sigma 0.9)", p});
    return v;
}

void PrintParams(const LearnerParams& p)
{
    std::printf("learner: difficulty log-normal sigma %.2f, prior recall %.2f/d, power-law decay %.2f, "
                "first strength %.2f d/d, growth %.1f (1-p)^0.8/d, setback %.2f, transfer %.2f, name guessed %.2f\n",
                p.difficultySpread, p.priorMax, p.decay, p.firstStrength, p.growth, p.setback, p.transfer,
                p.nameGuess);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int learners = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 30;
    const int file = argc > 2 ? QByteArray(argv[2]).toInt() : 6;
    const TMondai rows = ShippedRows(file);
    QString text;
    for (const TMondaiRow& r : rows)
        text += QStringList(r.begin(), r.end()).join(u',') + QStringLiteral("\r\n");
    TSettings settings;
    settings.MondaiKazu = kSetSize;
    settings.RandomMondai = true;

    const DrawSet random = [&](const THistoryAnswers&, qint64, MondaiRandom& rng) {
        TMondai set;
        MakeMondaiSet(set, text, settings, rng);
        return set;
    };
    const DrawSet weakFirst = [&](const THistoryAnswers& history, qint64 now, MondaiRandom& rng) {
        return MakeWeakFirstSet(rows, history, kSetSize, now, rng);
    };

    std::printf("level file %d.dat: %zu questions; %d simulated learners per variant; a set of %d every day\n",
                file, rows.size(), learners, kSetSize);
    PrintParams(LearnerParams{});
    std::printf("goal: expected recall over the level >= %.0f %% and staying so for %d days\n", kTarget * 100,
                kStaysDays);
    for (const Variant& variant : Variants()) {
        std::vector<double> rnd, weak, ratio, rnd100, weak100;
        int rndMissed = 0, weakMissed = 0;
        for (int l = 0; l < learners; ++l) {
            const std::uint32_t seed = 1000 + std::uint32_t(l);
            const Run a = Simulate(rows, variant.params, seed, random);
            const Run b = Simulate(rows, variant.params, seed, weakFirst);
            rndMissed += a.answers < 0;
            weakMissed += b.answers < 0;
            const double ra = a.answers < 0 ? kMaxDays * kSetSize : a.answers;
            const double rb = b.answers < 0 ? kMaxDays * kSetSize : b.answers;
            rnd.push_back(ra);
            weak.push_back(rb);
            ratio.push_back(rb / ra);
            rnd100.push_back(a.recallAfter100Days);
            weak100.push_back(b.recallAfter100Days);
        }
        std::printf("\n%s:\n", variant.name);
        std::printf("  answers needed: random median %.0f (mean %.0f), weak first median %.0f (mean %.0f)\n",
                    Median(rnd), Mean(rnd), Median(weak), Mean(weak));
        std::printf("  weak first needs %.0f %% fewer answers (median of the learners' ratios %.2f, "
                    "best %.2f, worst %.2f)\n", 100 * (1 - Median(ratio)), Median(ratio),
                    *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
        std::printf("  expected recall after 100 days: random %.3f, weak first %.3f (medians)\n", Median(rnd100),
                    Median(weak100));
        if (rndMissed + weakMissed > 0)
            std::printf("  not reached within %d days (counted as %d answers): random %d, weak first %d\n",
                        kMaxDays, kMaxDays * kSetSize, rndMissed, weakMissed);
        std::fflush(stdout);
    }
    return 0;
}
