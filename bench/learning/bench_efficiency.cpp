// SPDX-License-Identifier: GPL-3.0-or-later
// How many answers simulated learners need until their expected recall
// over a whole level stays at 90 % or above, with sets of 10 drawn at
// random (the program's own random drawing) or weak first, for seven
// families of learners (SimulatedLearner, LearnerFamilies, SpacingLearners)
// under seven conditions; then how well the memory model fitted to each
// family's histories predicts answers held out, against the fixed rates.
//   bench_efficiency [LEARNERS] [FILE] [FAMILY] [CONDITION]
//   (default 30 learners, file 6 = ６級, every family and condition;
//   FAMILY 1..7 and CONDITION 1..7 run one cell, without the log-loss;
//   CONDITION "logloss" runs only the log-loss)
#include "BenchData.h"
#include "BenchProcess.h"
#include "LearnerRun.h"
#include "learning/MemoryFit.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

struct Cell {
    std::vector<double> random, weak, fixedWeak;
    int worse = 0, fixedWorse = 0, unreached = 0;
};

Cell RunCell(const TMondai& rows, const QString& text, Family family, const Condition& condition, int learners)
{
    const DrawSet random = RandomSets(text);
    Cell cell;
    for (int l = 0; l < learners; ++l) {
        const std::uint32_t seed = 1000 + std::uint32_t(l);
        TWeakFirstSession fitted(TWeakFirstSession::Fitting::InDraw);
        TWeakFirstSession fixed(TWeakFirstSession::Fitting::Never);
        const LearnerRun a = Simulate(rows, family, condition, seed, random);
        const LearnerRun b = Simulate(rows, family, condition, seed, WeakFirstSets(fitted, rows));
        const LearnerRun c = Simulate(rows, family, condition, seed, WeakFirstSets(fixed, rows));
        cell.random.push_back(AnswersOf(a));
        cell.weak.push_back(AnswersOf(b));
        cell.fixedWeak.push_back(AnswersOf(c));
        cell.worse += AnswersOf(b) > AnswersOf(a);
        cell.fixedWorse += AnswersOf(c) > AnswersOf(a);
        cell.unreached += (a.answers < 0) + (b.answers < 0);
    }
    return cell;
}

double Change(double weak, double random)
{
    return 100 * (weak / random - 1);
}

// Each learner's history of kHistoryDays days of weak-first sets, one a
// day; the rates fitted to its first 70 % and the fixed ones predicting
// the last 30 %.
constexpr int kHistoryDays = 200;

void PrintLogLoss(const TMondai& rows, Family family, int learners)
{
    std::vector<double> fixed, fitted;
    int better = 0;
    for (int l = 0; l < learners; ++l) {
        TWeakFirstSession session(TWeakFirstSession::Fitting::InDraw);
        const DrawSet draw = WeakFirstSets(session, rows);
        const THistoryAnswers h =
            Simulate(rows, family, Conditions().front(), 5000 + std::uint32_t(l), draw, kHistoryDays).history;
        const size_t split = h.size() * 7 / 10;
        const TMemoryFit fit = FitMemoryRates(THistoryAnswers(h.begin(), h.begin() + qsizetype(split)));
        const double a = PredictionLogLoss(h, split, TMemoryRates{});
        const double b = PredictionLogLoss(h, split, fit.Rates);
        fixed.push_back(a);
        fitted.push_back(b);
        better += b < a;
    }
    std::printf("| %s | %d | %.4f | %.4f | %+.1f %% | %d of %d |\n", FamilyName(family), learners, Median(fixed),
                Median(fitted), 100 * (Median(fitted) / Median(fixed) - 1), better, learners);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    const BenchArgs args = StartLearnerBench(argc, argv);
    QCoreApplication app(argc, argv);
    const int learners = args.learners, file = args.file;
    const int only = args.Number(1, 0);
    const bool logLossOnly = args.own.size() > 1 && args.own[1] == "logloss";
    const int onlyCondition = args.Number(2, 0);
    const auto wanted = [&](Family family) { return only == 0 || family == Families()[size_t(only - 1)]; };
    const TMondai rows = ShippedRows(file);
    const QString text = LevelText(rows);

    QElapsedTimer clock;
    clock.start();
    std::printf("level file %d.dat: %zu questions; %d simulated learners per cell; sets of %d\n", file, rows.size(),
                learners, BenchSetSize);
    std::printf("goal: expected recall over the level >= %.0f %% and staying so for %d days; answers until then "
                "(medians; \"worse\": learners who needed more answers than with random sets)\n",
                BenchTargetRecall * 100, BenchStaysDays);
    std::printf("\n| family | condition | random | weak first | change | worse | fixed rates | change | worse |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Family family : Families()) {
        if (!wanted(family) || logLossOnly)
            continue;
        for (const Condition& condition : Conditions()) {
            if (onlyCondition > 0 && &condition != &Conditions()[size_t(onlyCondition - 1)])
                continue;
            const Cell cell = RunCell(rows, text, family, condition, learners);
            const double rnd = Median(cell.random), weak = Median(cell.weak), fixed = Median(cell.fixedWeak);
            std::printf("| %s | %s | %.0f | %.0f | %+.0f %% | %d | %.0f | %+.0f %% | %d |%s\n", FamilyName(family),
                        condition.name, rnd, weak, Change(weak, rnd), cell.worse, fixed, Change(fixed, rnd),
                        cell.fixedWorse, cell.unreached ? " (some not reached)" : "");
            std::fflush(stdout);
        }
    }
    if (onlyCondition > 0)
        return 0;
    std::printf("\nthe memory model fitted to the first 70 %% of each learner's %d days of weak-first sets (one a "
                "day), predicting the last 30 %%: mean log-loss per answer (medians over the learners)\n\n",
                kHistoryDays);
    std::printf("| family | learners | fixed | fitted | change | fitted better |\n|---|---:|---:|---:|---:|---:|\n");
    for (const Family family : Families())
        if (wanted(family))
            PrintLogLoss(rows, family, learners);
    std::printf("\nrun time %.0f s (processor %.0f s)\n", clock.elapsed() / 1000.0, double(std::clock()) / CLOCKS_PER_SEC);
    return 0;
}
