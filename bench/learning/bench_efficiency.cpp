// SPDX-License-Identifier: GPL-3.0-or-later
// How many answers simulated learners need until their expected recall
// over a whole level stays at 90 % or above, with sets of 10 drawn at
// random (the program's own random drawing) or weak first, for four
// families of learners (SimulatedLearner, LearnerFamilies) under five
// conditions; then how well the memory model fitted to each family's
// histories predicts answers held out, against the fixed rates.
//   bench_efficiency [LEARNERS] [FILE] [FAMILY]
//   (default 30 learners, file 6 = ６級, every family; FAMILY 1..4 runs one)
#include "BenchData.h"
#include "BenchProcess.h"
#include "LearnerFamilies.h"
#include "learning/MemoryFit.h"
#include "learning/WeakFirstSession.h"
#include "settings/Settings.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kSetSize = 10;
constexpr double kTarget = 0.9;
constexpr int kStaysDays = 30;   // the recall must hold this long
constexpr int kMaxDays = 3000;
constexpr qint64 kStart = 1798743600; // 2027-01-01 19:00 JST, the evening's first set
constexpr qint64 kDay = 24 * 60 * 60;
constexpr qint64 kBetweenSets = 6 * 60; // sets of the same evening, one after the other
constexpr qint64 kBetweenAnswers = 30;

struct Condition {
    const char* name;
    int setsPerDay = 1;
    bool weekendsOff = false;
    LearnerTraits traits;
};

const std::vector<Condition>& Conditions()
{
    static const std::vector<Condition> list{
        {"one set a day", 1, false, {}},
        {"three sets an evening", 3, false, {}},
        {"weekends off", 1, true, {}},
        {"kanji differ widely", 1, false, {1.8, 0}},
        {"much known before", 1, false, {1, 1}},
    };
    return list;
}

const Family kFamilies[] = {Family::PowerLaw, Family::HalfLife, Family::Activation, Family::Confusion};

// Draws one set for the learner's history so far.
using DrawSet = std::function<TMondai(const THistoryAnswers& history, qint64 now, MondaiRandom& rng)>;

struct Run {
    int answers = -1; // answers before the first day from which recall held; -1: not within kMaxDays
    THistoryAnswers history;
};

THistoryAnswer Answered(const TMondaiRow& row, qint64 when, const SimulatedLearner::Answer& a)
{
    THistoryAnswer answer;
    answer.When = when;
    answer.Level = QStringLiteral("6");
    answer.Kanzi = row[0];
    answer.Seikai = row[5].toInt();
    answer.Picked = a.picked;
    answer.NameRight = a.nameRight;
    return answer;
}

// Sets for a learner until the goal is reached, or for `days` days when
// given (a history for the fit).
Run Simulate(const TMondai& rows, Family family, const Condition& condition, std::uint32_t seed, const DrawSet& draw,
             int days = 0)
{
    const std::unique_ptr<SimulatedLearner> learner = MakeLearner(family, condition.traits, rows, seed);
    MondaiRandom rng;
    rng.seed(seed);
    Run run;
    int heldSince = -1;
    std::vector<int> answersAtDay;
    for (int day = 0; day < (days > 0 ? days : kMaxDays); ++day) {
        answersAtDay.push_back(int(run.history.size()));
        if (days == 0) {
            if (learner->MeanRecall(day) < kTarget)
                heldSince = -1;
            else if (heldSince < 0)
                heldSince = day;
            if (heldSince >= 0 && day - heldSince >= kStaysDays) {
                run.answers = answersAtDay[size_t(heldSince)];
                return run;
            }
        }
        if (condition.weekendsOff && day % 7 >= 5)
            continue;
        for (int s = 0; s < condition.setsPerDay; ++s) {
            const qint64 setStart = kStart + day * kDay + s * kBetweenSets;
            const TMondai set = draw(run.history, setStart, rng);
            for (size_t q = 0; q < set.size(); ++q) {
                const qint64 when = setStart + qint64(q) * kBetweenAnswers;
                run.history.push_back(Answered(set[q], when, learner->Ask(set[q], double(when - kStart) / kDay)));
            }
        }
    }
    return run;
}

struct Cell {
    std::vector<double> random, weak, fixedWeak;
    int worse = 0, fixedWorse = 0, unreached = 0;
};

double Answers(const Run& r)
{
    return r.answers < 0 ? double(kMaxDays) * kSetSize : double(r.answers);
}

Cell RunCell(const TMondai& rows, const QString& text, Family family, const Condition& condition, int learners)
{
    TSettings settings;
    settings.MondaiKazu = kSetSize;
    settings.RandomMondai = true;
    const DrawSet random = [&](const THistoryAnswers&, qint64, MondaiRandom& rng) {
        TMondai set;
        MakeMondaiSet(set, text, settings, rng);
        return set;
    };
    Cell cell;
    for (int l = 0; l < learners; ++l) {
        const std::uint32_t seed = 1000 + std::uint32_t(l);
        TWeakFirstSession fitted(TWeakFirstSession::Fitting::InDraw);
        TWeakFirstSession fixed(TWeakFirstSession::Fitting::Never);
        const auto weakFirst = [&](TWeakFirstSession& session) -> DrawSet {
            return [&](const THistoryAnswers& history, qint64 now, MondaiRandom& rng) {
                return session.Draw(rows, history, kSetSize, now, rng).Set;
            };
        };
        const Run a = Simulate(rows, family, condition, seed, random);
        const Run b = Simulate(rows, family, condition, seed, weakFirst(fitted));
        const Run c = Simulate(rows, family, condition, seed, weakFirst(fixed));
        cell.random.push_back(Answers(a));
        cell.weak.push_back(Answers(b));
        cell.fixedWeak.push_back(Answers(c));
        cell.worse += Answers(b) > Answers(a);
        cell.fixedWorse += Answers(c) > Answers(a);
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
        const DrawSet draw = [&](const THistoryAnswers& history, qint64 now, MondaiRandom& rng) {
            return session.Draw(rows, history, kSetSize, now, rng).Set;
        };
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
    QCoreApplication app(argc, argv);
    const int learners = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 30;
    const int file = argc > 2 ? QByteArray(argv[2]).toInt() : 6;
    const int only = argc > 3 ? QByteArray(argv[3]).toInt() : 0;
    const int onlyCondition = argc > 4 ? QByteArray(argv[4]).toInt() : 0;
    const TMondai rows = ShippedRows(file);
    QString text;
    for (const TMondaiRow& r : rows)
        text += QStringList(r.begin(), r.end()).join(u',') + QStringLiteral("\r\n");

    QElapsedTimer clock;
    clock.start();
    std::printf("level file %d.dat: %zu questions; %d simulated learners per cell; sets of %d\n", file, rows.size(),
                learners, kSetSize);
    std::printf("goal: expected recall over the level >= %.0f %% and staying so for %d days; answers until then "
                "(medians; \"worse\": learners who needed more answers than with random sets)\n",
                kTarget * 100, kStaysDays);
    std::printf("\n| family | condition | random | weak first | change | worse | fixed rates | change | worse |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Family family : kFamilies) {
        if (only > 0 && family != kFamilies[only - 1])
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
    std::printf("\nthe memory model fitted to the first 70 %% of each learner's %d days of weak-first sets (one a "
                "day), predicting the last 30 %%: mean log-loss per answer (medians over the learners)\n\n",
                kHistoryDays);
    std::printf("| family | learners | fixed | fitted | change | fitted better |\n|---|---:|---:|---:|---:|---:|\n");
    for (const Family family : kFamilies)
        if (only == 0 || family == kFamilies[only - 1])
            PrintLogLoss(rows, family, learners);
    std::printf("\nrun time %.0f s (processor %.0f s)\n", clock.elapsed() / 1000.0, double(std::clock()) / CLOCKS_PER_SEC);
    return 0;
}
