// SPDX-License-Identifier: GPL-3.0-or-later
// A test day: simulated learners (the families of bench_efficiency) study
// for a test BenchTestDays days away with two sets of 10 a day, drawn at
// random (the program's own random drawing), weak first, or weak first
// with the test day set (「検定日」); the score is the learner's expected
// share of the level answered fully right at the test.
//   bench_testday [LEARNERS] [FILE] [FAMILY]
//   (default 30 learners, file 6 = ６級, every family; FAMILY 1..7 runs one)
#include "BenchData.h"
#include "BenchProcess.h"
#include "LearnerRun.h"
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

namespace {

// For the power-law learners: sets of the ten kanji whose study now adds
// the most to their recall at the test, read off each learner's hidden
// memory (PowerLawLearner::GainAt); what no program can know, to show how
// far sets can take these learners by the day.
DrawSet ReferenceSets()
{
    return [](const SimulatedLearner& learner, const THistoryAnswers&, qint64 now, MondaiRandom&) {
        const auto& power = dynamic_cast<const PowerLawLearner&>(learner);
        const double day = double(now - BenchFirstSet) / BenchDay, at = double(BenchTestAt - BenchFirstSet) / BenchDay;
        std::vector<std::pair<double, int>> order;
        for (int i = 0; i < power.KanziCount(); ++i)
            order.push_back({-power.GainAt(i, day, at), i});
        std::sort(order.begin(), order.end());
        TMondai set;
        for (int k = 0; k < BenchSetSize && k < int(order.size()); ++k)
            set.push_back(power.RowOf(order[size_t(k)].second));
        return set;
    };
}

struct Scores {
    std::vector<double> random, weak, planned;
    int weakBelow = 0, plannedBelow = 0;
};

Scores RunFamily(const TMondai& rows, const QString& text, Family family, int learners)
{
    const DrawSet random = RandomSets(text);
    Scores scores;
    for (int l = 0; l < learners; ++l) {
        const std::uint32_t seed = 1000 + std::uint32_t(l);
        TWeakFirstSession weak(TWeakFirstSession::Fitting::InDraw);
        TWeakFirstSession planned(TWeakFirstSession::Fitting::InDraw);
        const double a = SimulateTestDay(rows, family, seed, random);
        const double b = SimulateTestDay(rows, family, seed, WeakFirstSets(weak, rows));
        const double c = SimulateTestDay(rows, family, seed, WeakFirstSets(planned, rows, BenchTestAt));
        scores.random.push_back(a);
        scores.weak.push_back(b);
        scores.planned.push_back(c);
        scores.weakBelow += b < a;
        scores.plannedBelow += c < a;
    }
    return scores;
}

} // namespace

int main(int argc, char* argv[])
{
    const BenchArgs args = StartLearnerBench(argc, argv);
    QCoreApplication app(argc, argv);
    const int learners = args.learners, file = args.file;
    const int only = args.Number(1, 0);
    const TMondai rows = ShippedRows(file);
    const QString text = LevelText(rows);
    std::printf("level file %d.dat: %zu questions; %d simulated learners per family; the test %d days after the "
                "first set, two sets of %d a day\n",
                file, rows.size(), learners, BenchTestDays, BenchSetSize);
    std::printf("score: expected share of the level answered fully right at the test (medians; change in points "
                "against random; \"below\": learners who scored lower than with random sets)\n\n");
    std::printf("| family | random | weak first | change | below | with 検定日 | change | below |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (size_t f = 0; f < Families().size(); ++f) {
        if (only > 0 && size_t(only - 1) != f)
            continue;
        const Scores s = RunFamily(rows, text, Families()[f], learners);
        const double rnd = 100 * Median(s.random), weak = 100 * Median(s.weak), planned = 100 * Median(s.planned);
        std::printf("| %s | %.1f %% | %.1f %% | %+.1f | %d | %.1f %% | %+.1f | %d |\n", FamilyName(Families()[f]), rnd,
                    weak, weak - rnd, s.weakBelow, planned, planned - rnd, s.plannedBelow);
        std::fflush(stdout);
    }
    if (only == 0 || Families()[size_t(only - 1)] == Family::PowerLaw) {
        std::vector<double> reference;
        for (int l = 0; l < learners; ++l)
            reference.push_back(SimulateTestDay(rows, Family::PowerLaw, 1000 + std::uint32_t(l), ReferenceSets()));
        std::printf("\npower law + transfer, sets by what a study adds at the test, read off the learner's hidden "
                    "memory: %.1f %%\n", 100 * Median(reference));
    }
    return 0;
}
