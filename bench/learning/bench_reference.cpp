// SPDX-License-Identifier: GPL-3.0-or-later
// How far weak-first sets are from sets drawn by a reference that knows the
// learner's hidden memory, for the power-law learners (SimulatedLearner):
// the answers to the goal of bench_efficiency with random sets, weak-first
// sets, and sets of the ten kanji whose study the learner's own memory says
// adds the most recall over the next two weeks (PowerLawLearner::OwnGain,
// and RadicalGain for the transfer), in five variants: with the weak-first sets' weekly cap (a kanji answered
// in the last seven days comes only when nothing else is left) or without;
// knowing what each unseen kanji is worth or only what an unseen kanji is
// worth on average (as a program must, having never asked it); counting
// what the other kanji of a radical gain from a study of one or not.
//   bench_reference [LEARNERS] [FILE] [CONDITION]
//   (default 30 learners, file 6 = ６級, condition 5 = much known before)
#include "BenchData.h"
#include "BenchProcess.h"
#include "LearnerRun.h"
#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cstdio>

namespace {

constexpr double kGainDays = 14;
constexpr qint64 kWeek = 7 * BenchDay;

struct Reference {
    const char* name;
    bool weeklyCap;
    bool knowsUnseen;
    bool transfer;
};

const Reference kReferences[] = {
    {"reference: knows each kanji's memory, weekly cap", true, true, false},
    {"reference: the same without the cap", false, true, false},
    {"reference: an unseen kanji worth the unseen ones' mean, weekly cap", true, false, false},
    {"reference: knows each kanji's memory and the radical's transfer, weekly cap", true, true, true},
    {"reference: unseen at their mean, with the transfer, weekly cap", true, false, true},
};

// The ten kanji of the largest gain; those answered in the last week after
// every other when the cap holds.
DrawSet ReferenceSets(const Reference& ref)
{
    return [ref](const SimulatedLearner& learner, const THistoryAnswers& history, qint64 now, MondaiRandom&) {
        const auto& power = dynamic_cast<const PowerLawLearner&>(learner);
        const double day = double(now - BenchFirstSet) / BenchDay;
        QSet<QString> answeredThisWeek;
        for (auto a = history.rbegin(); a != history.rend() && a->When >= now - kWeek; ++a)
            answeredThisWeek.insert(a->Kanzi);
        double unseenSum = 0;
        int unseen = 0;
        for (int i = 0; i < power.KanziCount(); ++i)
            if (!power.Studied(i)) {
                unseenSum += power.OwnGain(i, day, kGainDays);
                ++unseen;
            }
        std::vector<std::pair<double, int>> order; // (held, -gain) sorts best first
        for (int i = 0; i < power.KanziCount(); ++i) {
            double gain = ref.knowsUnseen || power.Studied(i) ? power.OwnGain(i, day, kGainDays) : unseenSum / unseen;
            if (ref.transfer)
                gain += power.RadicalGain(i, day, kGainDays);
            const bool held = ref.weeklyCap && answeredThisWeek.contains(power.RowOf(i)[0]);
            order.push_back({(held ? 1e9 : 0) - gain, i});
        }
        std::sort(order.begin(), order.end());
        TMondai set;
        for (int k = 0; k < BenchSetSize && k < int(order.size()); ++k)
            set.push_back(power.RowOf(order[size_t(k)].second));
        return set;
    };
}

} // namespace

int main(int argc, char* argv[])
{
    const BenchArgs args = StartLearnerBench(argc, argv);
    QCoreApplication app(argc, argv);
    const int learners = args.learners, file = args.file;
    const int conditionNumber = std::clamp(args.Number(1, 5), 1, int(Conditions().size()));
    const Condition& condition = Conditions()[size_t(conditionNumber - 1)];
    const TMondai rows = ShippedRows(file);
    std::printf("level file %d.dat: %zu questions; power law + transfer, %s; %d simulated learners; sets of %d\n",
                file, rows.size(), condition.name, learners, BenchSetSize);
    std::printf("answers until the expected recall over the level is >= %.0f %% and stays so for %d days "
                "(medians; \"worse\": learners who needed more answers than with random sets)\n\n",
                BenchTargetRecall * 100, BenchStaysDays);

    std::vector<std::pair<const char*, DrawSet>> ways{{"random", RandomSets(LevelText(rows))}};
    TWeakFirstSession session(TWeakFirstSession::Fitting::InDraw);
    ways.push_back({"weak first (rates fitted)", WeakFirstSets(session, rows)});
    for (const Reference& ref : kReferences)
        ways.push_back({ref.name, ReferenceSets(ref)});

    std::printf("| sets | answers | change | worse |\n|---|---:|---:|---:|\n");
    std::vector<double> random;
    for (const auto& [name, draw] : ways) {
        std::vector<double> answers;
        int worse = 0;
        for (int l = 0; l < learners; ++l) {
            session.LogOn({}, {});
            const double n = AnswersOf(Simulate(rows, Family::PowerLaw, condition, 1000 + std::uint32_t(l), draw));
            answers.push_back(n);
            if (!random.empty())
                worse += n > random[size_t(l)];
        }
        if (random.empty())
            random = answers;
        std::printf("| %s | %.0f | %+.0f %% | %d |\n", name, Median(answers), 100 * (Median(answers) / Median(random) - 1),
                    worse);
        std::fflush(stdout);
    }
    return 0;
}
